// Game files in a folder other players share: the one rule for links (a link in a folder others may
// write is followed only for the player or the folder's owner, by every open: read, save, update,
// lock), saves that never replace a file the player may not write (asked of the system as that
// player), the rewrite in place bounded by the longest file of its kind, and locks that only a writer
// of the file can hold, waited for within a bound. Other users are played by a child process that
// takes their uid, which needs root; without it the tests are skipped with a note (failed under CI).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/platform.h"
#include "support/harness.h"

namespace {

using support::read_file;
using support::write_file;

constexpr uid_t kOther = 65534;   // a user of the machine who is not the player
constexpr uid_t kPlayer = 64000;  // the player, where the player must not be root (no account needed)

// The tests that make files of other users' need root: skipped elsewhere, except under CI.
#define NEEDS_ROOT()                                                                      \
    do {                                                                                  \
        if (geteuid() != 0) {                                                             \
            if (std::getenv("CI") != nullptr) FAIL() << "these cases need root under CI"; \
            GTEST_SKIP() << "files of other users' can only be made as root";             \
        }                                                                                 \
    } while (0)

// Runs body in a child process as uid (group the same number, no other groups); its result.
bool as_user(uid_t uid, const std::function<bool()>& body) {
    pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(3);
        _exit(body() ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Save(const char* name, const char* text, long most = plat::kFileMost) {
    plat::File* f = plat::file_open(name, "w", most);
    if (f == nullptr) return false;
    plat::file_puts(text, f);
    return plat::file_close(f);
}

// Every way the game opens a file, through name, and whether each got through. The victim's bytes
// say whether anything was written.
struct Reach {
    bool read, saved, updated, locked, same;
};
Reach TryEverything(const char* name) {
    Reach r{};
    plat::File* f = plat::file_open(name, "r");
    r.read = f != nullptr;
    r.same = plat::file_same(f, name);
    plat::file_close(f);
    r.saved = Save(name, "1\n");
    f = plat::file_open(name, "r+");
    r.updated = f != nullptr;
    if (f != nullptr) {
        plat::file_puts("2", f);
        plat::file_close(f);
    }
    plat::FileLock* lock = plat::file_lock(name);
    r.locked = plat::file_locked(lock);
    plat::file_unlock(lock);
    return r;
}

TEST(SharedFolders, ALinkIsFollowedOnlyForThePlayerOrTheFolderOwnerWhereOthersMayWrite) {
    NEEDS_ROOT();
    struct Case {
        const char* what;
        mode_t folder_mode;
        uid_t folder_owner;
        uid_t link_owner;
        const char* name;  // opened from the game's folder
        bool follows;
    };
    const Case cases[] = {
        {"another user's link, folder its group may write (not sticky)", 02775, 0, kOther, "shared/quendar.cfg", false},
        {"the same, world-writable without the sticky bit", 0777, 0, kOther, "shared/quendar.cfg", false},
        {"the same, sticky and world-writable", 01777, 0, kOther, "shared/quendar.cfg", false},
        {"a planted link that a link of the game's folder leads to", 02775, 0, kOther, "quendar.cfg", false},
        {"the player's own link in a shared folder", 02775, 0, 0, "shared/quendar.cfg", true},
        {"the folder owner's link in a shared folder", 02775, kOther, kOther, "shared/quendar.cfg", true},
        {"another user's link in a folder only its owner may write", 0755, 0, kOther, "shared/quendar.cfg", true},
        {"the same, sticky", 01755, 0, kOther, "shared/quendar.cfg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::Harness h;
        ASSERT_TRUE(support::plant_link(c.folder_mode, c.folder_owner, c.link_owner));
        ASSERT_EQ(symlink("shared/quendar.cfg", "quendar.cfg"), 0);
        const Reach r = TryEverything(c.name);
        EXPECT_EQ(r.read, c.follows);
        EXPECT_EQ(r.same, c.follows);
        EXPECT_EQ(r.saved, c.follows);
        EXPECT_EQ(r.updated, c.follows);
        EXPECT_EQ(r.locked, c.follows);
        if (c.follows) {
            EXPECT_EQ(read_file("victim"), "2\r\n");  // saved, then updated in place
        } else {
            EXPECT_TRUE(plat::file_refused_link());
            EXPECT_EQ(read_file("victim"), "the victim's own bytes");
        }
        EXPECT_EQ(support::entries("shared"), std::set<std::string>{"quendar.cfg"});  // no temporary left
    }
}

// A planted link to a folder on the way to the file is met as any other: the file behind it is not
// reached, and nothing is made in the folder it leads to.
TEST(SharedFolders, APlantedLinkToAFolderOnTheWayIsNotFollowed) {
    NEEDS_ROOT();
    support::Harness h;
    ASSERT_EQ(mkdir("private", 0700), 0);
    write_file("private/highsco1.sav", "private text");
    ASSERT_EQ(mkdir("shared", 02775), 0);
    ASSERT_EQ(chmod("shared", 02775), 0);
    ASSERT_EQ(symlink("../private", "shared/games"), 0);
    ASSERT_EQ(lchown("shared/games", kOther, 0), 0);
    const Reach r = TryEverything("shared/games/highsco1.sav");
    EXPECT_FALSE(r.read || r.saved || r.updated || r.locked || r.same);
    EXPECT_TRUE(plat::file_refused_link());
    EXPECT_EQ(read_file("private/highsco1.sav"), "private text");
    EXPECT_EQ(support::entries("private"), std::set<std::string>{"highsco1.sav"});
}

// A save asks the system, as the player, whether the file may be written: a file of another user's
// that the player may only read is neither replaced (though the folder lets the player rename over
// it) nor rewritten in place, and the lock of a file only its writers may take.
TEST(SharedFolders, ASaveNeverReplacesAFileThePlayerMayNotWrite) {
    NEEDS_ROOT();
    support::Harness h;
    ASSERT_EQ(chmod(".", 0777), 0);  // the player may rename over anything in it
    struct Case {
        const char* what;
        bool second_link;  // the file has a second name, so that a save would rewrite it in place
    };
    for (const Case c : {Case{"a file with one name", false}, Case{"a file with a second name", true}}) {
        SCOPED_TRACE(c.what);
        write_file("highsco1.sav", "root's table");
        ASSERT_EQ(chmod("highsco1.sav", 0644), 0);
        if (c.second_link) {
            ASSERT_EQ(link("highsco1.sav", "copy.sav"), 0);
        }
        struct stat before {};
        ASSERT_EQ(stat("highsco1.sav", &before), 0);
        EXPECT_FALSE(as_user(kPlayer, [] { return Save("highsco1.sav", "the player's\n"); }));
        EXPECT_FALSE(as_user(kPlayer, [] { return plat::file_locked(plat::file_lock("highsco1.sav")); }));
        EXPECT_FALSE(as_user(kPlayer, [] { return plat::file_open("highsco1.sav", "r+") != nullptr; }));
        EXPECT_TRUE(as_user(kPlayer, [] { return plat::file_open("highsco1.sav", "r") != nullptr; }));
        struct stat after {};
        ASSERT_EQ(stat("highsco1.sav", &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, 0u);
        EXPECT_EQ(read_file("highsco1.sav"), "root's table");
        const std::set<std::string> names = c.second_link ? std::set<std::string>{"copy.sav", "highsco1.sav"}
                                                          : std::set<std::string>{"highsco1.sav"};
        EXPECT_EQ(support::entries(), names);
        unlink("copy.sav");
    }
    // The same file made writable for the player is saved.
    ASSERT_EQ(chmod("highsco1.sav", 0666), 0);
    EXPECT_TRUE(as_user(kPlayer, [] { return Save("highsco1.sav", "the player's\n"); }));
    EXPECT_EQ(read_file("highsco1.sav"), "the player's\r\n");
}

// The rewrite in place reads no more of the old file than the longest file of its kind: a longer old
// file goes by a temporary where one can be made (a second name keeps the old bytes), and is left as
// it is where not, the save reported as failed; either way at once, and no hole of it is filled.
TEST(SharedFolders, TheRewriteInPlaceIsBoundedByTheFormat) {
    support::Harness h;
    constexpr long kMost = 4096;
    constexpr off_t kHuge = 256L << 20;  // sparse: a read of it whole would take its size in memory
    write_file("highsco1.sav", "old");
    ASSERT_EQ(truncate("highsco1.sav", kHuge), 0);
    ASSERT_EQ(link("highsco1.sav", "other.sav"), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Save("highsco1.sav", "new\n", kMost));
    EXPECT_EQ(read_file("highsco1.sav"), "new\r\n");
    struct stat other {};
    ASSERT_EQ(stat("other.sav", &other), 0);
    EXPECT_EQ(other.st_size, kHuge);

    // In a folder that takes no temporary: the old file stays as it was, unread.
    write_file("board.brd", "old");
    ASSERT_EQ(truncate("board.brd", kHuge), 0);
    struct stat before {};
    ASSERT_EQ(stat("board.brd", &before), 0);
    ASSERT_EQ(chmod(".", 0555), 0);
    EXPECT_FALSE(Save("board.brd", "new\n", kMost));
    ASSERT_EQ(chmod(".", 0755), 0);
    struct stat after {};
    ASSERT_EQ(stat("board.brd", &after), 0);
    EXPECT_EQ(after.st_size, kHuge);
    EXPECT_EQ(after.st_blocks, before.st_blocks);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    // One no longer than the bound is rewritten in place as before.
    write_file("small.sav", "old bytes");
    ASSERT_EQ(link("small.sav", "small2.sav"), 0);
    EXPECT_TRUE(Save("small.sav", "new\n", kMost));
    EXPECT_EQ(read_file("small2.sav"), "new\r\n\r\n\r\n");  // the old length kept, blanked
}

// Only a writer's lock is waited for: a reader's flock or read lock keeps no save waiting, and a
// game's write lock is waited for, with a word after the short wait, until it is let go or the bound
// runs out.
TEST(SharedFolders, LocksWaitOnlyForWritersAndWithinTheirBound) {
    support::Harness h;
    write_file("highsco1.sav", "table");
    static int told = 0;
    told = 0;
    auto waiting = [] { ++told; };
    using Clock = std::chrono::steady_clock;
    plat::set_lock_waits(50, 400);
    struct Restore {
        ~Restore() { plat::set_lock_waits(500, 30000); }
    } restore;

    int reader = open("highsco1.sav", O_RDONLY);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(flock(reader, LOCK_EX), 0);
    auto start = Clock::now();
    plat::FileLock* lock = plat::file_lock("highsco1.sav", waiting);
    EXPECT_TRUE(plat::file_locked(lock)) << "a reader's flock is no game's lock";
    plat::file_unlock(lock);
    struct flock shared {};
    shared.l_type = F_RDLCK;
    shared.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(reader, F_OFD_SETLK, &shared), 0);
    lock = plat::file_lock("highsco1.sav", waiting);
    EXPECT_FALSE(plat::file_locked(lock));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200)) << "a reader's lock was waited for";
    EXPECT_EQ(told, 0);
    plat::file_unlock(lock);
    close(reader);

    // Another game's write lock: waited for, said so once, given up at the bound.
    int game = open("highsco1.sav", O_RDWR);
    struct flock exclusive {};
    exclusive.l_type = F_WRLCK;
    exclusive.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(game, F_OFD_SETLK, &exclusive), 0);
    start = Clock::now();
    lock = plat::file_lock("highsco1.sav", waiting);
    EXPECT_FALSE(plat::file_locked(lock));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(400));
    EXPECT_EQ(told, 1);
    plat::file_unlock(lock);

    // Let go during the wait: had then.
    told = 0;
    std::thread holder([game] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        close(game);
    });
    lock = plat::file_lock("highsco1.sav", waiting);
    holder.join();
    EXPECT_TRUE(plat::file_locked(lock));
    EXPECT_EQ(told, 1);
    plat::file_unlock(lock);
}

// A read of bytes held in memory reads as the file written with them would.
TEST(SharedFolders, AHandleOfTextReadsAsTheFileWouldHoldIt) {
    support::Harness h;
    plat::File* f = plat::file_of_text("Cross\n12AB 100\n");
    char line[16];
    EXPECT_STREQ(plat::file_gets(line, sizeof line, f), "Cross\n");
    EXPECT_EQ(plat::file_tell(f), 7);
    EXPECT_EQ(plat::file_getc(f), '1');
    EXPECT_TRUE(plat::file_seek(f, 0));
    EXPECT_EQ(plat::file_getc(f), 'C');
    EXPECT_FALSE(plat::file_same(f, "Cross.brd"));
    plat::file_puts("nothing", f);  // a handle for reading takes no writes
    EXPECT_TRUE(plat::file_close(f));
    EXPECT_TRUE(support::entries().empty());
}

}  // namespace
