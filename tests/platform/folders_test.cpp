// Where the game keeps its files and finds its instructions, on the headless back end: the game's
// folder entered (given, or the player's data folder made when missing), the files the game writes
// landing there, the instructions read from the game's folder first and the installed copy second, and
// the silent switch that keeps every tone from the back end while every wait keeps its length.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/console.h"
#include "platform/platform.h"
#include "store/instructions.h"
#include "store/settings.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using support::Harness;

std::string Here() { return fs::current_path().string(); }

TEST(GameFolder, AGivenFolderBecomesWhereTheGameKeepsItsFiles) {
    Harness h;
    fs::create_directories("games");
    EXPECT_EQ(plat::enter_folder("games", false), "");
    EXPECT_EQ(Here(), (fs::path(h.directory()) / "games").string());
    GetSettings();  // a first start writes the defaults
    EXPECT_TRUE(fs::is_regular_file(fs::path(h.directory()) / "games" / "quendar.cfg"));
    EXPECT_FALSE(fs::exists(fs::path(h.directory()) / "quendar.cfg"));
}

TEST(GameFolder, AFolderThatCannotBeUsedLeavesTheCurrentOneAndSaysWhy) {
    Harness h;
    support::write_file("plain", "x");
    struct Row {
        const char* folder;
        bool make;
        const char* why;
    };
    const Row table[] = {
        {"missing", false, "No such file or directory"},
        {"a/b", false, "No such file or directory"},
        {"plain", false, "Not a directory"},
        {"plain", true, "Not a directory"},
        {"plain/below", true, "Not a directory"},
        {"", false, "No such file or directory"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(std::string("'") + row.folder + "' make " + (row.make ? "yes" : "no"));
        EXPECT_EQ(plat::enter_folder(row.folder, row.make), row.why);
        EXPECT_EQ(Here(), h.directory());
    }
    EXPECT_FALSE(fs::exists("missing"));
    EXPECT_FALSE(fs::exists("a"));
}

TEST(GameFolder, MakingTheFolderMakesEveryMissingFolderAboveItPrivate) {
    Harness h;
    fs::create_directories("data");
    std::string folder = h.directory() + "/data/share/quendar";
    EXPECT_EQ(plat::enter_folder(folder.c_str(), true), "");
    EXPECT_EQ(Here(), folder);
    for (const char* made : {"data/share", "data/share/quendar"}) {
        struct stat info {};
        ASSERT_EQ(stat((h.directory() + "/" + made).c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_mode & 0077, 0u) << made << " is open to others";
    }
    // Made once, it is entered again as it is.
    ASSERT_EQ(chdir(h.directory().c_str()), 0);
    EXPECT_EQ(plat::enter_folder(folder.c_str(), true), "");
    EXPECT_EQ(Here(), folder);
}

// Sets or unsets environment variables for as long as it lives.
class Environment {
public:
    ~Environment() {
        for (auto& [name, old] : saved_) {
            if (old) {
                setenv(name.c_str(), old->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    void set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(GameFolder, ThePlayersDataFolderFollowsXdgDataHomeElseHome) {
    struct Row {
        const char* xdg;  // null: unset
        const char* home;
        std::string folder;
    };
    const Row table[] = {
        {"/data", "/home/p", "/data/quendar"},
        {nullptr, "/home/p", "/home/p/.local/share/quendar"},
        {"", "/home/p", "/home/p/.local/share/quendar"},
        {"relative/data", "/home/p", "/home/p/.local/share/quendar"},  // not a base folder at all
    };
    for (const Row& row : table) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (row.xdg ? row.xdg : "(unset)"));
        Environment env;
        env.set("XDG_DATA_HOME", row.xdg);
        env.set("HOME", row.home);
        EXPECT_EQ(plat::user_folder(), row.folder);
    }
}

// ---- The instructions: the game's folder, then the installed copy ----

constexpr const char* kMissing = "The instructions file cannot be found.  Check installation.";

// Row 1 of the first page of the instructions, or the message row when there are none.
std::string FirstRowShown(Harness& h) {
    h.keys("\r");
    h.run([] { Instructions(); });
    return h.row(1).substr(0, h.row(1).find_last_not_of(' ') + 1);
}

TEST(InstalledRules, TheGamesFolderFirstThenTheInstalledCopyThenTheMessage) {
    struct Row {
        bool own;        // a rules.txt in the game's folder
        bool installed;  // one in the installed folder
        std::string shown;
    };
    const Row table[] = {
        {true, true, "own rules"},
        {false, true, "installed rules"},
        {true, false, "own rules"},
        {false, false, ""},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(std::string(row.own ? "own" : "no own") + ", " + (row.installed ? "installed" : "none installed"));
        Harness h;
        fs::create_directories("share/quendar");
        h.set_installed_folder(h.directory() + "/share/quendar");
        fs::create_directories("game");
        if (row.installed) support::write_file("share/quendar/rules.txt", "installed rules\r\n");
        ASSERT_EQ(plat::enter_folder("game", false), "");
        if (row.own) support::write_file("RULES.TXT", "own rules\r\n");  // found whatever its case
        EXPECT_EQ(FirstRowShown(h), row.shown);
        EXPECT_EQ(h.row(22).find(kMissing) == 0, !row.own && !row.installed) << h.row(22);
        EXPECT_TRUE(h.text(49, 25, 29) == "Press ENTER to continue . . .");
    }
}

TEST(InstalledRules, AFolderNamedLikeTheInstalledFileIsNoCopy) {
    Harness h;
    fs::create_directories("share/quendar/rules.txt");
    h.set_installed_folder(h.directory() + "/share/quendar");
    EXPECT_EQ(plat::installed_file("rules.txt"), "");
    EXPECT_EQ(FirstRowShown(h), "");
    EXPECT_EQ(h.row(22).find(kMissing), 0u);
}

// ---- Silence ----

class Silenced {
public:
    Silenced() { plat::set_silent(true); }
    ~Silenced() { plat::set_silent(false); }
};

TEST(Silent, NoToneReachesTheBackEndAndEveryWaitKeepsItsLength) {
    auto play = [](Harness& h) {
        h.keys("\r");
        h.run([] {
            Tune(kCueClick);
            Tune(kCueAccept);
            Tune(kCueLoss);
            Hold();
            Pause();
        });
    };
    long loud_ms = 0;
    {
        Harness loud;
        play(loud);
        ASSERT_FALSE(loud.tone_log().empty());
        loud_ms = loud.now_ms();
    }
    {
        Silenced quiet;
        Harness h;
        play(h);
        EXPECT_TRUE(h.tone_log().empty());
        EXPECT_EQ(h.now_ms(), loud_ms);
        EXPECT_GT(h.now_ms(), 1500);
    }
}

}  // namespace
