// Kills during a save: a process that dies at any moment of a save leaves the old file or the new one
// whole, by each way a save goes (through a temporary and a rename, rewritten in place beside a second
// hard link or in a write-protected folder, updated through "r+"). First a kill before every step the
// file layer takes, one step at a time; then kills at random moments of a loop of saves. Each saving
// process is a child of the test, ended with SIGKILL, so nothing of its own runs after the kill.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "support/scratch.h"

namespace {

using support::read_file;
using support::write_file;

// Ends the process before its step-th step (counted from 0), the step itself not taken.
class KillAtStep final : public plat::FileHook {
public:
    explicit KillAtStep(int step) : step_(step) {}
    int open(Open, const std::string&) override { return next(); }
    int allocate(long, long) override { return next(); }
    int write(long, std::size_t*, long) override { return next(); }
    void resized(long, long) override { next(); }
    int sync() override { return next(); }
    int rename() override { return next(); }

private:
    int next() {
        if (taken_++ == step_) kill(getpid(), SIGKILL);
        return 0;
    }
    int step_;
    int taken_ = 0;
};

// The bytes of a file rewritten in place with contents over old: what they leave of its old length
// blanked with blank lines (a blank first for an odd count).
std::string Blanked(const std::string& contents, const std::string& old) {
    if (contents.size() >= old.size()) return contents;
    std::size_t rest = old.size() - contents.size();
    std::string bytes = contents + std::string(rest % 2, ' ');
    for (std::size_t k = 0; k < rest / 2; ++k) bytes += "\r\n";
    return bytes;
}

struct Route {
    const char* what;
    void (*arm)();  // after the old file is written
    bool in_place;  // a rewrite in place (the new contents blank what they leave of the old)
    bool update;    // an update through "r+" rather than a save
};
const Route kRoutes[] = {
    {"replaced through a temporary", [] {}, false, false},
    {"rewritten in place beside a second hard link", [] { ASSERT_EQ(link("quendar.cfg", "other.cfg"), 0); }, true,
     false},
    {"rewritten in place in a write-protected folder", [] { ASSERT_EQ(chmod(".", 0555), 0); }, true, false},
    {"updated through r+", [] {}, false, true},
};

// The file's text as the save writes it: "\n" goes to disk as CR LF.
std::string OnDisk(const std::string& text) {
    std::string bytes;
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

// One save of text into quendar.cfg by the route: a whole replacement, or for "r+" the text written
// at offset 3 over what is there.
bool SaveBy(const Route& route, const std::string& text) {
    plat::File* f = plat::file_open("quendar.cfg", route.update ? "r+" : "w");
    if (f == nullptr) return false;
    if (route.update) plat::file_seek(f, 3);
    plat::file_puts(text.c_str(), f);
    return plat::file_close(f);
}

// What the file holds after a save of text over old by the route.
std::string Saved(const Route& route, const std::string& old, const std::string& text) {
    std::string bytes = OnDisk(text);
    if (!route.update) return route.in_place ? Blanked(bytes, old) : bytes;
    std::string updated = old;
    if (updated.size() < 3 + bytes.size()) updated.resize(3 + bytes.size());
    return updated.replace(3, bytes.size(), bytes);
}

// Runs body in a child process and says how it ended: true for a kill by SIGKILL.
template <typename Body>
bool KilledIn(Body body) {
    pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    if (child < 0) {
        ADD_FAILURE() << "no child process could be made";
        return false;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(Kills, AKillBeforeAnyStepOfASaveLeavesTheOldFileOrTheNew) {
    const std::string old = "9\r\n12\r\n14\r\n2\r\n3\r\n4\r\n6\r\n";
    const char* texts[] = {"1\n2\n", "9\n12\n14\n3\n3\n4\n6\n", "10\n13\n15\n3\n15\n15\n15\n and more\n"};
    for (const Route& route : kRoutes) {
        for (const char* text : texts) {
            bool killed = true;
            for (int step = 0; killed; ++step) {
                SCOPED_TRACE(std::string(route.what) + ", new text of " + std::to_string(std::string(text).size()) +
                             " characters, killed before step " + std::to_string(step));
                support::Scratch dir;
                write_file("quendar.cfg", old);
                route.arm();
                killed = KilledIn([&] {
                    KillAtStep hook(step);
                    plat::install_file_hook(&hook);
                    if (!SaveBy(route, text)) _exit(2);
                });
                std::string after = read_file("quendar.cfg");
                const std::string saved = Saved(route, old, text);
                EXPECT_TRUE(after == old || after == saved) << "the file holds a mix: " << after;
                if (!killed) {
                    EXPECT_EQ(after, saved);
                }
                plat::file_faults();  // the faults' hook again, as the scratch folder expects
            }
        }
    }
}

// The test's figures: kills made, and how many of them found the file holding each of the two texts.
TEST(Kills, KillsAtRandomMomentsOfALoopOfSavesLeaveEveryFileWhole) {
    constexpr int kKills = 100;
    const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    const std::string shorter = "9\n12\n14\n1\n1\n8\n5\n";
    const std::string longer = "10\n13\n15\n3\n15\n15\n15\n";
    for (const Route& route : kRoutes) {
        if (route.update) continue;  // one write of a few bytes: the kill before each step covers it
        SCOPED_TRACE(route.what);
        support::Scratch dir;
        write_file("quendar.cfg", OnDisk(longer));
        route.arm();
        const std::set<std::string> whole = {OnDisk(longer), Saved(route, OnDisk(longer), shorter)};
        int found[2] = {0, 0};
        for (int k = 0; k < kKills; ++k) {
            pid_t child = fork();
            if (child == 0) {
                plat::install_file_hook(nullptr);
                for (int n = 0;; ++n) SaveBy(route, n % 2 == 0 ? shorter : longer);
            }
            ASSERT_GT(child, 0) << "no child process could be made";
            usleep(std::uniform_int_distribution<useconds_t>(200, 3000)(random));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            std::string after = read_file("quendar.cfg");
            ASSERT_EQ(whole.count(after), 1u) << "kill " << k << " left a mix: " << after;
            ++found[after == OnDisk(longer) ? 1 : 0];
        }
        std::printf("%s: %d kills, %d left the shorter text, %d the longer\n", route.what, kKills, found[0], found[1]);
        plat::file_faults();
    }
}

}  // namespace
