// Saving under faults, through the game itself: for every file the game writes, each way a write can
// fail (the write stops after k bytes, the disk is full, the file cannot be created, the file is
// read-only, the rename fails, the flush to disk fails, each also while the file is rewritten in place
// in a write-protected folder) leaves the old file byte for byte and no temporary file behind, the
// game goes on to the menu and ends normally, and the player is told where the screen that saves says
// so; where the save can get round the fault (in place, in the old file's own room) it does. Every
// save keeps the file's mode, link and other names, and a pipe under a game file's name holds no
// screen. Each case is one whole session from the title screen to the farewell.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/boardfile.h"
#include "core/state.h"
#include "platform/faults.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "shell/menu.h"
#include "store/scores.h"
#include "store/settings.h"
#include "support/harness.h"
#include "support/tables.h"

namespace {

using support::entries;
using support::read_file;
using support::write_file;

// What the player saw: the message rows and the prompt row at every moment the game waits (for a key
// or for time).
class Witness {
public:
    explicit Witness(headless::Backend& b) : b_(b) {
        b.on_key([this] { look(); });
        b.on_wait([this](int) { look(); });
    }

    bool saw(const std::string& text) const {
        return std::any_of(seen_.begin(), seen_.end(),
                           [&](const std::string& rows) { return rows.find(text) != std::string::npos; });
    }

private:
    void look() {
        std::string rows;
        for (int row = 21; row <= 25; ++row) rows += b_.row(row) + "|";
        if (seen_.empty() || seen_.back() != rows) seen_.push_back(rows);
    }

    headless::Backend& b_;
    std::vector<std::string> seen_;
};

const char kDefaultSettings[] = "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n";
const char kTwoColours[] = "9\r\n12\r\n14\r\n2\r\n1\r\n8\r\n5\r\n";
const char kThreeColours[] = "9\r\n12\r\n14\r\n3\r\n1\r\n8\r\n5\r\n";

// A high-score table as the file holds it: levels 10 down to 1, the scores given by score(k).
std::string Table(const std::vector<std::string>& names, const std::function<int(int)>& score) {
    return support::TableFile(support::Ranked(names, score));
}
// The players' table: 90 down to 10, and a last entry that a game quit at once (score 0) beats.
std::string Players(const std::vector<std::string>& names, int last) {
    return Table(names, [last](int k) { return k == 9 ? last : 90 - 10 * k; });
}
const std::vector<std::string> kChamps(10, "The Champ");
const std::vector<std::string> kOldNames = {"Ann", "Bea", "Cid", "Dot", "Eve", "Fay", "Gus", "Hal", "Ida", "Jan"};
const std::vector<std::string> kNewNames = {"Ann", "Bea", "Cid", "Dot", "Eve", "Fay", "Gus", "Hal", "Ida", "Zed"};

// One file the game writes, and the session that writes it.
struct Target {
    const char* what;
    const char* file;                // the file written
    std::optional<std::string> old;  // what it holds before (none: it does not exist)
    const char* settings;            // the quendar.cfg there too, which start-up only reads (null: none)
    std::string keys;                // the whole session, title to farewell
    std::string saved;               // the file after a session without faults
    long written;                    // bytes the save writes (for the fault after k bytes)
    const char* told;                // what the player reads when the save fails (null: nothing)
    bool in_place;                   // updated in place through "r+" rather than replaced
    // When the file cannot be opened for updating at all (an in-place update only): the session and
    // what the player reads then.
    std::string refused_keys = {};
    const char* refused_told = nullptr;
};

const std::vector<Target>& Targets() {
    // clang-format off
    static const std::vector<Target> targets = {
        {"settings written at start-up", "quendar.cfg", std::nullopt, nullptr,
         "\r0\r", kDefaultSettings, 23, nullptr, false},
        {"settings screen", "quendar.cfg", "9\r\n12\r\n14\r\n2\r\n3\r\n4\r\n6\r\n", nullptr,
         "\r8 \r\r\r\r\r\r\r\r0\r", "9\r\n12\r\n14\r\n3\r\n3\r\n4\r\n6\r\n", 23,
         "The settings could not be saved to quendar.cfg; they hold until you quit.", false},
        {"top-ten screen creating its table", "highsco1.sav", std::nullopt, kDefaultSettings,
         "\r7\r0\r", Table(kChamps, [](int k) { return (9 - k) * 5; }), 179, nullptr, false},
        {"top-ten screen creating the table of three colours", "highsco3.sav", std::nullopt, kThreeColours,
         "\r7\r0\r", Table(kChamps, [](int k) { return (9 - k) * 15; }), 183, nullptr, false},
        {"game over saving the table", "highsco1.sav", Players(kOldNames, -1), kDefaultSettings,
         "\r1.Zed\r\r0\r", Players(kNewNames, 0), static_cast<long>(Players(kNewNames, 0).size()),
         "The top ten list could not be saved . . .", false},
        {"game over saving the table of two colours", "highsco2.sav", Players(kOldNames, -1), kTwoColours,
         "\r1.Zed\r\r0\r", Players(kNewNames, 0), static_cast<long>(Players(kNewNames, 0).size()),
         "The top ten list could not be saved . . .", false},
        {"designer writing a new board over an old one", "cross.brd", std::string("Old\r\n11B 100\r\n\r\n"), kDefaultSettings,
         "\r3cross\rCross\ra0a.\r0\r", "Cross\r\n11A[A 100\r\n\r\n", 20,
         "The board was NOT saved: cross.brd could not be written.", false},
        {"saved-board play writing its record in place", "cross.brd", std::string("Cross\r\n11A[A 100\r\n\r\n"), kDefaultSettings,
         "\r5cross\ra0aBob\r\r0\r", "Cross\r\n11A[A 3    Bob                 ", 25,
         "Your record could NOT be saved: cross.brd could not be written.", true,
         "\r5cross\rn\r0\r", "That is not a valid filename.  Try Again? (y/n)"},
    };
    // clang-format on
    return targets;
}

// What a save that cannot go through a temporary leaves: the new contents over the old bytes, and
// what they leave of the old length blanked with blank lines (a blank first for an odd count), which
// the game's readers pass over. An update through "r+" writes its fields and nothing else.
std::string InPlace(const Target& t) {
    if (t.in_place || !t.old || t.old->size() <= t.saved.size()) return t.saved;
    std::size_t rest = t.old->size() - t.saved.size();
    std::string bytes = t.saved + std::string(rest % 2, ' ');
    for (std::size_t k = 0; k < rest / 2; ++k) bytes += "\r\n";
    return bytes;
}

// One way for the save to fail, set up against a target.
struct Fault {
    std::string what;
    std::function<bool(const Target&)> applies;          // the fault can meet this target's save
    std::function<void(const Target&)> arm;              // after the fixtures are written
    bool refuses_open = false;                           // an in-place update cannot even open the file
    std::function<bool(const Target&)> saves = nullptr;  // the save gets round the fault (null: never)
};

// A full disk with room bytes left takes a replaced file's new contents in place when they fit in
// the bytes the old file gives up and that room. An update in place only ever grows its file.
bool FitsInPlace(const Target& t, long room) {
    return !t.in_place && t.old && static_cast<long>(t.saved.size()) <= static_cast<long>(t.old->size()) + room;
}

void ProtectFolder() { chmod(".", 0555); }

std::vector<Fault> Faults() {
    auto always = [](const Target&) { return true; };
    std::vector<Fault> faults;
    // Each fault of writing, both when the save goes through a temporary and when it rewrites the
    // file in place because its folder is write-protected (the old bytes are then put back).
    for (bool protect : {false, true}) {
        std::string where = protect ? ", rewriting in place in a write-protected folder" : "";
        // k bytes of the save reach the file, then writing fails; k from none to all but the last.
        const char* when[] = {"before the first byte", "after 1 byte", "halfway", "before the last byte"};
        for (int step = 0; step < 4; ++step) {
            faults.push_back({std::string("write fails ") + when[step] + where, always,
                              [step, protect](const Target& t) {
                                  long k = step == 0 ? 0 : step == 1 ? 1 : step == 2 ? t.written / 2 : t.written - 1;
                                  plat::file_faults().fail_write_after = k;
                                  if (protect) ProtectFolder();
                              }});
        }
        faults.push_back({"flush to disk fails" + where, always, [protect](const Target&) {
                              plat::file_faults().fail_sync = true;
                              if (protect) ProtectFolder();
                          }});
        // The file-size limit of ulimit -f: none at all, and one just short of what the save writes.
        faults.push_back({"file-size limit of 0" + where, always, [protect](const Target&) {
                              plat::file_faults().size_limit = 0;
                              if (protect) ProtectFolder();
                          }});
        faults.push_back({"file-size limit one byte short" + where, always, [protect](const Target& t) {
                              const std::string& whole = protect ? InPlace(t) : t.saved;
                              plat::file_faults().size_limit = static_cast<long>(whole.size()) - 1;
                              if (protect) ProtectFolder();
                          }});
        // A disk with no room, or with room for a third of the save, which the save must not pass: a
        // new file that fits in the old one's own room goes there.
        faults.push_back({"disk full" + where, always,
                          [protect](const Target&) {
                              plat::file_faults().disk_free = 0;
                              if (protect) ProtectFolder();
                          },
                          false, [](const Target& t) { return FitsInPlace(t, 0); }});
        faults.push_back({"disk fills up during the save" + where, always,
                          [protect](const Target& t) {
                              plat::file_faults().disk_free = t.written / 3;
                              if (protect) ProtectFolder();
                          },
                          false, [](const Target& t) { return FitsInPlace(t, t.written / 3); }});
    }
    faults.push_back({"file cannot be created", always, [](const Target&) { plat::file_faults().fail_create = true; },
                      true});
    faults.push_back({"no temporary file can be made", always,
                      [](const Target&) { plat::file_faults().fail_temporary = true; }, false,
                      [](const Target& t) { return t.old.has_value(); }});
    faults.push_back({"folder is write-protected", always, [](const Target&) { ProtectFolder(); }, false,
                      [](const Target& t) { return t.old.has_value(); }});
    faults.push_back({"read-only file", [](const Target& t) { return t.old.has_value(); },
                      [](const Target& t) { chmod(t.file, 0444); }, true});
    faults.push_back({"rename fails", always, [](const Target&) { plat::file_faults().fail_rename = true; }, false,
                      [](const Target& t) { return t.in_place; }});
    return faults;
}

struct Outcome {
    headless::RunResult ran;
    bool told = false;
    bool refused = false;
    std::string after;
    bool exists = false;
    std::set<std::string> files;
    std::set<std::string> expected_files;
};

// One session against one target, with an optional fault armed before the title screen, and an
// optional look at the folder after it.
Outcome Session(const Target& t, const Fault* fault, const std::function<void()>& inspect = nullptr) {
    support::Harness dir;
    std::set<std::string> fixtures;
    if (t.settings != nullptr) {
        write_file("quendar.cfg", t.settings);
        fixtures.insert("quendar.cfg");
    }
    if (t.old) {
        write_file(t.file, *t.old);
        fixtures.insert(t.file);
    }
    if (fault != nullptr) fault->arm(t);
    bool refused = fault != nullptr && fault->refuses_open && t.in_place;
    dir.keys(refused ? t.refused_keys : t.keys);
    Witness w(dir);
    Outcome o;
    o.refused = refused;
    o.ran = dir.run([] { QuendarMain(); });
    const char* told = refused ? t.refused_told : t.told;
    o.told = told != nullptr && w.saw(told);
    o.exists = support::file_exists(t.file);
    o.after = read_file(t.file);
    o.files = entries();
    o.expected_files = fixtures;
    if (inspect) inspect();
    return o;  // the folder goes with dir, its faults cleared and its modes given back first
}

TEST(Reliability, EverySaveWithoutFaultsWritesItsFile) {
    for (const Target& t : Targets()) {
        SCOPED_TRACE(t.what);
        Outcome o = Session(t, nullptr);
        EXPECT_EQ(o.ran.how, headless::Ended::kExited);
        EXPECT_EQ(o.ran.status, 0);
        EXPECT_EQ(o.after, t.saved);
        if (!t.in_place) {
            EXPECT_EQ(static_cast<long>(t.saved.size()), t.written);
        }
        EXPECT_FALSE(o.told) << "a failure was reported for a save that worked";
        std::set<std::string> want = o.expected_files;
        want.insert(t.file);
        EXPECT_EQ(o.files, want);
    }
}

TEST(Reliability, AFailedSaveKeepsTheOldFileAndTheGameGoesOn) {
    for (const Target& t : Targets()) {
        for (const Fault& f : Faults()) {
            if (!f.applies(t)) continue;
            SCOPED_TRACE(std::string(t.what) + ", " + f.what);
            Outcome o = Session(t, &f);
            EXPECT_EQ(o.ran.how, headless::Ended::kExited) << "the session did not reach the farewell";
            EXPECT_EQ(o.ran.status, 0);
            if (f.saves && f.saves(t)) {
                EXPECT_EQ(o.after, InPlace(t));
                std::set<std::string> want = o.expected_files;
                want.insert(t.file);
                EXPECT_EQ(o.files, want) << "a temporary file was left behind";
                EXPECT_FALSE(o.told) << "a failure was reported for a save that worked";
                continue;
            }
            if (t.old) {
                EXPECT_EQ(o.after, *t.old);
            } else {
                EXPECT_FALSE(o.exists);
            }
            EXPECT_EQ(o.files, o.expected_files) << "a temporary or partial file was left behind";
            if (t.told != nullptr || o.refused) {
                EXPECT_TRUE(o.told) << "the player was not told";
            }
        }
    }
}

// Every save keeps what the old file carried besides its bytes: its mode, its symbolic link (the
// link's target gets the new contents) and its other hard links.
TEST(Reliability, EverySaveKeepsTheFilesModeLinkAndOtherNames) {
    struct Keeping {
        const char* what;
        bool needs_old;
        bool shared;    // the file has a name in the folder "shared" too
        bool in_place;  // which makes the save a rewrite in place
        void (*arm)(const Target& t);
        void (*check)(const Target& t);
    };
    const Keeping keepings[] = {
        {"mode 0600", true, false, false, [](const Target& t) { chmod(t.file, 0600); },
         [](const Target& t) {
             struct stat info {};
             ASSERT_EQ(stat(t.file, &info), 0);
             EXPECT_EQ(info.st_mode & 07777, 0600u);
         }},
        {"a symbolic link to a shared folder", false, true, false,
         [](const Target& t) {
             mkdir("shared", 0755);
             if (t.old) rename(t.file, (std::string("shared/") + t.file).c_str());
             ASSERT_EQ(symlink((std::string("shared/") + t.file).c_str(), t.file), 0);
         },
         [](const Target& t) {
             struct stat info {};
             ASSERT_EQ(lstat(t.file, &info), 0);
             EXPECT_TRUE(S_ISLNK(info.st_mode));
             EXPECT_EQ(read_file(std::string("shared/") + t.file), t.saved);
         }},
        {"a second hard link", true, true, true,
         [](const Target& t) {
             mkdir("shared", 0755);
             ASSERT_EQ(link(t.file, (std::string("shared/") + t.file).c_str()), 0);
         },
         [](const Target& t) { EXPECT_EQ(read_file(std::string("shared/") + t.file), InPlace(t)); }},
    };
    for (const Target& t : Targets()) {
        for (const Keeping& k : keepings) {
            if (k.needs_old && !t.old) continue;
            SCOPED_TRACE(std::string(t.what) + ", " + k.what);
            Fault setup{k.what, nullptr, k.arm};
            Outcome o = Session(t, &setup, [&] {
                k.check(t);
                if (!k.shared) return;
                EXPECT_EQ(entries("shared"), std::set<std::string>{t.file})
                    << "a temporary was left beside the shared file";
            });
            EXPECT_EQ(o.ran.how, headless::Ended::kExited);
            EXPECT_EQ(o.after, k.in_place ? InPlace(t) : t.saved);
            EXPECT_FALSE(o.told) << "a failure was reported for a save that worked";
            std::set<std::string> want = o.expected_files;
            want.insert(t.file);
            if (k.shared) want.insert("shared");
            EXPECT_EQ(o.files, want);
        }
    }
}

// A named pipe under a game file's name holds no screen: each goes on at once as it does for a
// missing or unwritable file, and the pipe stays as it was.
TEST(Reliability, APipeUnderAGameFileNameNeverHoldsTheGame) {
    struct Case {
        const char* what;
        const char* file;
        const char* settings;  // the quendar.cfg beside it (null: none)
        std::string keys;      // the whole session, title to farewell
        const char* told;      // what the player reads then (null: nothing)
    };
    const Case cases[] = {
        {"quendar.cfg at start-up", "quendar.cfg", nullptr, "\r0\r", nullptr},
        {"quendar.cfg from the settings screen", "quendar.cfg", nullptr, "\r8 \r\r\r\r\r\r\r\r0\r",
         "The settings could not be saved to quendar.cfg; they hold until you quit."},
        {"rules.txt at menu choice 6", "rules.txt", kDefaultSettings, "\r6\r0\r",
         "The instructions file cannot be found.  Check installation."},
        {"the table at the top-ten screen", "highsco1.sav", kDefaultSettings, "\r7\r0\r", nullptr},
        {"the table of three colours", "highsco3.sav", kThreeColours, "\r7\r0\r", nullptr},
        {"the table at game over", "highsco1.sav", kDefaultSettings, "\r1.Zed\r\r0\r",
         "The top ten list could not be saved . . ."},
        {"a board to play", "cross.brd", kDefaultSettings, "\r5cross\rn\r0\r",
         "That is not a valid filename.  Try Again? (y/n)"},
        {"a board to design", "cross.brd", kDefaultSettings, "\r3cross\rCross\ra0a.\r0\r",
         "The board was NOT saved: cross.brd could not be written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::Harness dir;
        std::set<std::string> fixtures = {c.file};
        if (c.settings != nullptr) {
            write_file("quendar.cfg", c.settings);
            fixtures.insert("quendar.cfg");
        }
        ASSERT_EQ(mkfifo(c.file, 0666), 0);
        dir.keys(c.keys);
        Witness w(dir);
        alarm(20);  // a screen that waits on the pipe ends the test program here
        headless::RunResult ran = dir.run([] { QuendarMain(); });
        alarm(0);
        EXPECT_EQ(ran.how, headless::Ended::kExited) << "the session did not reach the farewell";
        EXPECT_EQ(ran.status, 0);
        if (c.told != nullptr) {
            EXPECT_TRUE(w.saw(c.told)) << "the player was not told";
        }
        struct stat info {};
        ASSERT_EQ(lstat(c.file, &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
        EXPECT_EQ(entries(), fixtures);
    }
}

// What a rewrite in place leaves behind the new contents of a shorter file, blank lines, is read as
// nothing by every reader of the game's files: each reads its fields from the top and stops.
TEST(Reliability, TheBlanksBehindARewriteInPlaceAreReadAsNothing) {
    auto blanked = [](const std::string& bytes, std::size_t count) {
        std::string more = bytes + std::string(count % 2, ' ');
        for (std::size_t k = 0; k < count / 2; ++k) more += "\r\n";
        return more;
    };
    // A board's fields as the board-file module reads them, after its press list.
    auto record = [](BoardRecord* fields) {
        reading = plat::file_open("cross.brd", "r+");
        ASSERT_NE(reading, nullptr);
        BoardHeader header{};
        ASSERT_EQ(CheckBoardFile(&header), nullptr);
        while (NextBoardPress() != 0) {
        }
        ReadBoardRecord(fields);
        plat::file_close(reading);
        reading = nullptr;
    };
    for (std::size_t count : {1, 2, 3, 40, 501}) {
        SCOPED_TRACE(std::to_string(count) + " bytes blanked");
        support::Harness h;
        write_file("quendar.cfg", blanked("10\r\n13\r\n15\r\n3\r\n4\r\n2\r\n12\r\n", count));
        GetSettings();
        EXPECT_EQ(std::vector<int>({lightcolour[1], lightcolour[2], lightcolour[3], nocolours, firstlevel, GRACE,
                                    XLIFE}),
                  std::vector<int>({10, 13, 15, 3, 4, 2, 12}));

        nocolours = 1;
        write_file("highsco1.sav", Players(kNewNames, 0));
        GetHighScores();
        std::vector<std::string> names(std::begin(champs), std::end(champs));
        std::vector<int> numbers;
        for (int k = 0; k < 10; ++k) numbers.insert(numbers.end(), {highlevels[k], highscores[k]});
        write_file("highsco1.sav", blanked(Players(kNewNames, 0), count));
        GetHighScores();
        EXPECT_EQ(std::vector<std::string>(std::begin(champs), std::end(champs)), names);
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(highlevels[k], numbers[2 * k]);
            EXPECT_EQ(highscores[k], numbers[2 * k + 1]);
        }

        for (const std::string& board :
             {std::string("Cross\r\n11A[A 100\r\n\r\n"), std::string("Cross\r\n11A[A 3    Bob                 ")}) {
            BoardRecord plain{}, after{};
            write_file("cross.brd", board);
            record(&plain);
            write_file("cross.brd", blanked(board, count));
            record(&after);
            EXPECT_STREQ(after.bestscores, plain.bestscores);
            EXPECT_STREQ(after.champion, plain.champion);
            EXPECT_EQ(after.champos, plain.champos);
        }
    }
}

// A link another user planted under a game file's name in a sticky folder that anyone may write
// refuses each save through it: nothing is written where it leads, and the player is told which file.
TEST(Reliability, APlantedLinkRefusesTheSaveAndThePlayerIsToldWhichFile) {
    if (geteuid() != 0) GTEST_SKIP() << "links of another user's can only be made as root";
    struct Case {
        const char* what;
        const char* file;
        std::string keys;
        const char* told;
    };
    const Case cases[] = {
        {"the settings screen", "quendar.cfg", "\r8 \r\r\r\r\r\r\r\r0\r",
         "The settings could not be saved to quendar.cfg; they hold until you quit."},
        {"game over", "highsco1.sav", "\r1.Zed\r\r0\r",
         "The top ten list was NOT saved: highsco1.sav is another user's link."},
        {"the designer", "cross.brd", "\r3cross\rCross\ra0a.\r0\r",
         "The board was NOT saved: cross.brd could not be written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::Harness dir;
        const std::string victim = Players(kOldNames, -1);
        ASSERT_EQ(mkdir("private", 0700), 0);
        write_file("private/victim", victim);
        if (std::string(c.file) != "quendar.cfg") write_file("quendar.cfg", kDefaultSettings);
        ASSERT_EQ(symlink("private/victim", c.file), 0);
        ASSERT_EQ(lchown(c.file, 65534, 65534), 0);  // nobody's
        ASSERT_EQ(chmod(".", 01777), 0);
        dir.keys(c.keys);
        Witness w(dir);
        headless::RunResult ran = dir.run([] { QuendarMain(); });
        EXPECT_EQ(ran.how, headless::Ended::kExited);
        EXPECT_TRUE(w.saw(c.told)) << "the player was not told";
        EXPECT_EQ(read_file("private/victim"), victim);
        std::set<std::string> names = {"private", c.file};
        names.insert("quendar.cfg");
        EXPECT_EQ(entries(), names);
    }
}

// The settings chosen on the screen stay in effect for the run when they could not be saved, and
// start-up with an unwritable folder plays with the defaults.
TEST(Reliability, UnsavedSettingsStayInEffect) {
    {
        support::Harness h;
        write_file("quendar.cfg", "9\r\n12\r\n14\r\n2\r\n3\r\n4\r\n6\r\n");
        plat::file_faults().fail_write_after = 5;
        h.keys("\r8 \r\r\r\r\r\r\r\r");
        h.run([] { QuendarMain(); });
        EXPECT_EQ(nocolours, 3);
        EXPECT_EQ(firstlevel, 3);
        EXPECT_EQ(read_file("quendar.cfg"), "9\r\n12\r\n14\r\n2\r\n3\r\n4\r\n6\r\n");
    }
    {
        support::Harness h;
        plat::file_faults().fail_create = true;
        h.keys("\r");
        h.run([] { QuendarMain(); });
        EXPECT_EQ(nocolours, 1);
        EXPECT_EQ(lightcolour[1], 9);
        EXPECT_EQ(GRACE, 8);
        EXPECT_EQ(h.row(1).substr(34, 9), "MAIN MENU");
    }
}

// While a replacement is being written the old file is whole and the new bytes go to a temporary
// file beside it, so a kill at that moment loses nothing; a failed update in place is undone and
// keeps the file's mode.
TEST(Reliability, FileLayerKeepsTheOldBytesUntilTheNewOnesAreWhole) {
    support::Harness h;
    write_file("quendar.cfg", "old\r\n");
    plat::File* f = plat::file_open("quendar.cfg", "w");
    ASSERT_NE(f, nullptr);
    plat::file_puts("new contents\n", f);
    std::set<std::string> during = entries();
    EXPECT_EQ(during.size(), 2u);
    EXPECT_EQ(read_file("quendar.cfg"), "old\r\n");
    EXPECT_TRUE(plat::file_close(f));
    EXPECT_EQ(read_file("quendar.cfg"), "new contents\r\n");
    EXPECT_EQ(entries(), std::set<std::string>{"quendar.cfg"});

    write_file("b.brd", "0123456789");
    chmod("b.brd", 0640);
    plat::file_faults().disk_free = 2;
    f = plat::file_open("b.brd", "r+");
    ASSERT_NE(f, nullptr);
    plat::file_seek(f, 6);
    plat::file_puts("abcdefgh", f);  // overwrites 6-9 and needs 4 bytes more than the disk has
    EXPECT_FALSE(plat::file_close(f));
    EXPECT_EQ(read_file("b.brd"), "0123456789");
    struct stat info {};
    ASSERT_EQ(stat("b.brd", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    plat::file_faults() = {};
    plat::file_faults().disk_free = 0;  // overwriting bytes the file has needs no room
    f = plat::file_open("b.brd", "r+");
    ASSERT_NE(f, nullptr);
    plat::file_seek(f, 2);
    plat::file_puts("xy", f);
    EXPECT_TRUE(plat::file_close(f));
    EXPECT_EQ(read_file("b.brd"), "01xy456789");
}

}  // namespace
