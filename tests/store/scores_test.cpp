// The top-ten tables and their files: the default file of each colour count byte for byte, a load and
// save that change nothing, long names and wide levels, damaged files, and a directory where nothing
// can be written.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/faults.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "store/scores.h"
#include "store/settings.h"
#include "support/game_test.h"
#include "support/tables.h"

namespace {

using support::DefaultTable;
using support::Entry;
using support::file_exists;
using support::read_file;
using support::TableFile;
using support::write_file;
using namespace std::string_literals;

void ScrambleMemory() {
    for (int k = 0; k < 10; ++k) {
        std::memset(champs[k], 'x', sizeof champs[k]);
        highlevels[k] = 777;
        highscores[k] = 777;
    }
}

// Every name held ends with its line end and fits its 21 characters.
void ExpectNamesWellFormed() {
    for (int k = 0; k < 10; ++k) {
        const char* end = static_cast<const char*>(std::memchr(champs[k], '\0', sizeof champs[k]));
        ASSERT_NE(end, nullptr) << "entry " << k;
        std::size_t length = static_cast<std::size_t>(end - champs[k]);
        ASSERT_GE(length, 1u) << "entry " << k;
        EXPECT_LE(length, 20u) << "entry " << k;
        EXPECT_EQ(champs[k][length - 1], '\n') << "entry " << k;
    }
}

class Scores : public support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ScrambleMemory();
    }
};

TEST_F(Scores, DefaultFileOfEachColourCountByteForByte) {
    const char* names[] = {nullptr, "highsco1.sav", "highsco2.sav", "highsco3.sav"};
    const std::size_t sizes[] = {0, 179, 180, 183};
    for (int colours = 1; colours <= 3; ++colours) {
        SCOPED_TRACE(colours);
        nocolours = static_cast<std::int16_t>(colours);
        EXPECT_TRUE(InitHighScores());
        std::string file = read_file(names[colours]);
        EXPECT_EQ(file.size(), sizes[colours]);
        EXPECT_EQ(file, TableFile(DefaultTable(colours)));
    }
    EXPECT_EQ(read_file("highsco1.sav").substr(0, 23), "The Champ\r\n10\r\n45\r\nThe ");
    EXPECT_EQ(reading, nullptr);  // the shared handle is released again
}

TEST_F(Scores, FirstLoadCreatesTheDefaultFileOfTheCurrentColourCountOnly) {
    nocolours = 2;
    GetHighScores();
    EXPECT_EQ(read_file("highsco2.sav"), TableFile(DefaultTable(2)));
    EXPECT_FALSE(file_exists("highsco1.sav"));
    EXPECT_FALSE(file_exists("highsco3.sav"));
    EXPECT_STREQ(champs[0], "The Champ\n");
    EXPECT_EQ(highlevels[0], 10);
    EXPECT_EQ(highscores[0], 90);
    EXPECT_STREQ(champs[9], "The Champ\n");
    EXPECT_EQ(highlevels[9], 1);
    EXPECT_EQ(highscores[9], 0);
    EXPECT_EQ(reading, nullptr);
}

TEST_F(Scores, OnlyTheCurrentColourCountsFileIsReadOrWritten) {
    write_file("highsco1.sav", TableFile({{"One", 1, 1}}));
    write_file("highsco2.sav", TableFile({{"Two", 2, 2}}));
    nocolours = 3;
    GetHighScores();
    PutHighScores();
    EXPECT_EQ(read_file("highsco1.sav"), TableFile({{"One", 1, 1}}));
    EXPECT_EQ(read_file("highsco2.sav"), TableFile({{"Two", 2, 2}}));
    EXPECT_EQ(read_file("highsco3.sav"), TableFile(DefaultTable(3)));
    EXPECT_EQ(highscores[0], 135);
}

TEST_F(Scores, LoadThenSaveReproducesTheFileByteForByte) {
    std::vector<Entry> rows = {
        {"Nineteen characters", 99, 32767},
        {"A", -9, -32768},
        {"  spaced  out  ", 0, 0},
        {"!@#$%^&*()_+-=[]{}", 12, 500},
        {"The Champ", 10, 45},
        {"x", 1, -1},
        {"tab\there", 5, 123456 % 32768},
        {"Omega \xEA", 3, 9},
        {"zz", 2, 1},
        {"last", 1, 0},
    };
    std::string fixture = TableFile(rows);
    write_file("highsco1.sav", fixture);
    GetHighScores();
    EXPECT_STREQ(champs[0], "Nineteen characters\n");
    EXPECT_EQ(highlevels[0], 99);
    EXPECT_EQ(highscores[0], 32767);
    EXPECT_EQ(highlevels[1], -9);
    EXPECT_EQ(highscores[1], -32768);
    ASSERT_TRUE(PutHighScores());
    EXPECT_EQ(read_file("highsco1.sav"), fixture);
}

TEST_F(Scores, ANineteenCharacterNameSurvivesASaveAndALoad) {
    GetHighScores();
    std::strcpy(champs[4], "abcdefghijklmnopqrs\n");
    ASSERT_TRUE(PutHighScores());
    ScrambleMemory();
    GetHighScores();
    EXPECT_STREQ(champs[4], "abcdefghijklmnopqrs\n");
    EXPECT_STREQ(champs[3], "The Champ\n");
    EXPECT_EQ(highlevels[5], 5);
}

TEST_F(Scores, LevelsOfAHundredAndMoreAreStoredAndReadBackWhole) {
    GetHighScores();
    const std::int16_t wide[] = {100, 999, 12345, 32767, -10, -32768};
    for (int k = 0; k < 6; ++k) highlevels[k] = wide[k];
    ASSERT_TRUE(PutHighScores());
    std::string file = read_file("highsco1.sav");
    EXPECT_EQ(file.substr(0, 22), "The Champ\r\n100\r\n45\r\nTh");
    ScrambleMemory();
    GetHighScores();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(highlevels[k], wide[k]) << k;
    for (int k = 0; k < 10; ++k) EXPECT_EQ(highscores[k], (9 - k) * 5) << k;  // nothing shifted
    ExpectNamesWellFormed();
    ASSERT_TRUE(PutHighScores());
    EXPECT_EQ(read_file("highsco1.sav"), file);
}

TEST_F(Scores, NumbersAreReadLeniently) {
    write_file("highsco1.sav",
               "a\r\n  7\r\n-12x\r\n"  // leading blanks, trailing junk
               "b\r\n+3\r\nnone\r\n"   // a plus sign; no digits give 0
               "c\r\n\r\n99999\r\n"    // an empty line; beyond 16 bits is held
               "d\nx5\n-\n");          // bare LF line ends; junk first; a lone sign
    GetHighScores();
    EXPECT_EQ(highlevels[0], 7);
    EXPECT_EQ(highscores[0], -12);
    EXPECT_EQ(highlevels[1], 3);
    EXPECT_EQ(highscores[1], 0);
    EXPECT_EQ(highlevels[2], 0);
    EXPECT_EQ(highscores[2], 32767);
    EXPECT_STREQ(champs[3], "d\n");
    EXPECT_EQ(highlevels[3], 0);
    EXPECT_EQ(highscores[3], 0);
}

// Damaged files: whatever they hold, the game does not crash, every name still ends with its line
// end, and the next save writes thirty well-formed lines.
TEST_F(Scores, DamagedFilesLoadIntoAWellFormedTable) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"short", "Ann\r\n3\r\n30\r\nBob\r\n2"},
        {"no line end at all", std::string(300, 'q')},
        {"overlong name", std::string(45, 'N') + "\r\n4\r\n40\r\n" + TableFile(DefaultTable(1)).substr(19)},
        {"name of exactly twenty", std::string(20, 'T') + "\r\n4\r\n40\r\n"},
        {"overlong numbers", "Ann\r\n123456789012\r\n-98765432109876\r\nBob\r\n1\r\n2\r\n"},
        {"zero byte in a name", "Z\0ed\r\n8\r\n80\r\n"s},
        {"binary", "\x01\xff\r\r\n\x1a\x00\n\n\r"s},
        {"only line ends", std::string(40, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("highsco1.sav", c.bytes);
        ScrambleMemory();
        GetHighScores();
        ExpectNamesWellFormed();
        ASSERT_TRUE(PutHighScores());
        std::string saved = read_file("highsco1.sav");
        int lines = 0;
        for (std::size_t at = saved.find("\r\n"); at != std::string::npos; at = saved.find("\r\n", at + 2)) ++lines;
        EXPECT_EQ(lines, 30);
        EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");
        // The saved table reads back as it was held.
        char before[10][21];
        std::memcpy(before, champs, sizeof before);
        std::int16_t levels_before[10];
        std::int16_t scores_before[10];
        std::memcpy(levels_before, highlevels, sizeof levels_before);
        std::memcpy(scores_before, highscores, sizeof scores_before);
        ScrambleMemory();
        GetHighScores();
        for (int k = 0; k < 10; ++k) {
            EXPECT_STREQ(champs[k], before[k]) << k;
            EXPECT_EQ(highlevels[k], levels_before[k]) << k;
            EXPECT_EQ(highscores[k], scores_before[k]) << k;
        }
    }
}

TEST_F(Scores, WhatADamagedFileStillHoldsIsKept) {
    // A name too long for its line keeps its first 19 characters; the rest of that line is dropped,
    // so the level and score below it and every later entry stay where they belong.
    write_file("highsco1.sav", std::string(45, 'N') + "\r\n4\r\n40\r\n" + TableFile(DefaultTable(1)).substr(19));
    GetHighScores();
    EXPECT_EQ(std::string(champs[0]), std::string(19, 'N') + "\n");
    EXPECT_EQ(highlevels[0], 4);
    EXPECT_EQ(highscores[0], 40);
    EXPECT_STREQ(champs[1], "The Champ\n");
    EXPECT_EQ(highlevels[1], 9);
    EXPECT_EQ(highscores[9], 0);

    // A file cut short: what is there is read; every missing field is the default table's.
    write_file("highsco1.sav", "Ann\r\n3\r\n30\r\nBob\r\n2");
    ScrambleMemory();
    GetHighScores();
    EXPECT_STREQ(champs[0], "Ann\n");
    EXPECT_EQ(highlevels[0], 3);
    EXPECT_EQ(highscores[0], 30);
    EXPECT_STREQ(champs[1], "Bob\n");
    EXPECT_EQ(highlevels[1], 2);
    EXPECT_EQ(highscores[1], 40);
    EXPECT_STREQ(champs[2], "The Champ\n");
    EXPECT_EQ(highlevels[9], 1);

    // A zero byte ends the name where it stands.
    write_file("highsco1.sav", "Z\0ed\r\n8\r\n80\r\n"s);
    ScrambleMemory();
    GetHighScores();
    EXPECT_STREQ(champs[0], "Z\n");
    EXPECT_EQ(highlevels[0], 8);
    EXPECT_EQ(highscores[0], 80);
}

TEST_F(Scores, ANameWithALineEndInsideIsSavedOnOneLine) {
    GetHighScores();
    std::strcpy(champs[0], "two\nlines\n");
    ASSERT_TRUE(PutHighScores());
    EXPECT_EQ(read_file("highsco1.sav").substr(0, 15), "two\r\n10\r\n45\r\nTh");
    GetHighScores();
    EXPECT_STREQ(champs[0], "two\n");
    EXPECT_EQ(highlevels[9], 1);
}

TEST_F(Scores, NoFileCanBeReadOrCreated) {
    plat::file_faults().fail_create = true;
    EXPECT_FALSE(InitHighScores());
    GetHighScores();
    // The default table in memory, not whatever a failed file would have left.
    for (int k = 0; k < 10; ++k) {
        EXPECT_STREQ(champs[k], "The Champ\n");
        EXPECT_EQ(highlevels[k], 10 - k);
        EXPECT_EQ(highscores[k], (9 - k) * 5);
    }
    EXPECT_FALSE(PutHighScores());
    EXPECT_FALSE(file_exists("highsco1.sav"));
    EXPECT_EQ(reading, nullptr);
}

TEST_F(Scores, AFileThatCanBeReadButNotReplacedIsStillLoaded) {
    write_file("highsco1.sav", TableFile({{"Kept", 7, 70}}));
    plat::file_faults().fail_create = true;
    GetHighScores();
    EXPECT_STREQ(champs[0], "Kept\n");
    EXPECT_EQ(highscores[0], 70);
    EXPECT_FALSE(PutHighScores());
    plat::file_faults().fail_create = false;
    plat::file_faults().fail_write_after = 30;  // the disk fills up half way through
    EXPECT_FALSE(PutHighScores());
    EXPECT_EQ(read_file("highsco1.sav"), TableFile({{"Kept", 7, 70}}));
}

// A save at game over reads the table again under its lock and puts the entry into the table as it
// stands: an entry another game saved since this one loaded the table stays, and the new one takes
// its place among them by the usual rule. Without a place any more, the entry is left out.
TEST_F(Scores, AGameOverSaveKeepsTheEntriesAnotherGameSavedMeanwhile) {
    nocolours = 1;
    const support::Table old = support::Ranked({"Ann", "Bea", "Cid", "Dot", "Eve", "Fay", "Gus", "Hal", "Ida", "Jan"},
                                               [](int k) { return 90 - 10 * k; });
    write_file("highsco1.sav", TableFile(old));
    GetHighScores();  // this game's view at its game over
    // Meanwhile another game put Kim in at 55 (between Dot's 60 and Eve's 50).
    support::Table other = old;
    other.insert(other.begin() + 4, Entry{"Kim", 4, 55});
    other.pop_back();
    write_file("highsco1.sav", TableFile(other));

    ASSERT_TRUE(SaveHighScore(45, 3, "Zed"));  // Zed at 45, between Eve's 50 and Fay's 40
    support::Table both = other;
    both.insert(both.begin() + 6, Entry{"Zed", 3, 45});
    both.pop_back();
    EXPECT_EQ(read_file("highsco1.sav"), TableFile(both));

    // A score that the table on disk no longer has room for: the table is saved as it stands.
    support::Table full = support::Ranked({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
                                          [](int k) { return 900 - 10 * k; });
    write_file("highsco1.sav", TableFile(full));
    ASSERT_TRUE(SaveHighScore(45, 3, "Zed"));
    EXPECT_EQ(read_file("highsco1.sav"), TableFile(full));
}

// Two games at their game over together: the one that saves second waits for the first one's lock,
// then reads the table that one left, so both entries are kept.
TEST_F(Scores, TwoGamesSavingTogetherKeepBothEntries) {
    nocolours = 1;
    write_file("highsco1.sav", TableFile(DefaultTable(1)));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t first = fork();
    if (first == 0) {
        // The first game: it holds the lock while it reads, and saves a little later.
        plat::FileLock* lock = plat::file_lock("highsco1.sav");
        GetHighScores();
        char byte = 'x';
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        usleep(300 * 1000);
        InsertHighScore(TopTenPlace(44), 44, 9, "Ann");
        bool saved = PutHighScores();
        plat::file_unlock(lock);
        _exit(saved ? 0 : 1);
    }
    ASSERT_GT(first, 0) << "no child process could be made";
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    GetHighScores();  // the second game's view: the table before either entry
    ASSERT_TRUE(SaveHighScore(42, 8, "Bob"));
    int status = -1;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    support::Table both = DefaultTable(1);
    both.insert(both.begin() + 1, Entry{"Bob", 8, 42});
    both.insert(both.begin() + 1, Entry{"Ann", 9, 44});
    both.resize(10);
    EXPECT_EQ(read_file("highsco1.sav"), TableFile(both));
    close(ready[0]);
    close(ready[1]);
}

// A game held up in its save (stopped, or slow) for longer than the lock is waited for: the other
// game says it is waiting, goes on at the bound and saves, and the held game then writes the table
// it read before that entry. Once it lets go, the other game reads the table again and puts back its
// entry, which still earns its place, so both are kept.
TEST_F(Scores, AnEntrySavedWithoutTheLockIsPutBackWhenTheHolderWritesOverIt) {
    nocolours = 1;
    write_file("highsco1.sav", TableFile(DefaultTable(1)));
    plat::set_lock_waits(50, 400);
    struct Restore {
        ~Restore() { plat::set_lock_waits(500, 30000); }
    } restore;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t first = fork();
    if (first == 0) {
        plat::FileLock* lock = plat::file_lock("highsco1.sav");
        GetHighScores();
        char byte = 'x';
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        usleep(700 * 1000);  // past the other game's wait, and within its second one
        InsertHighScore(TopTenPlace(44), 44, 9, "Ann");
        bool saved = PutHighScores();
        plat::file_unlock(lock);
        _exit(saved ? 0 : 1);
    }
    ASSERT_GT(first, 0) << "no child process could be made";
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    static int told = 0;
    told = 0;
    ASSERT_TRUE(SaveHighScore(42, 8, "Bob", [] { ++told; }));
    int status = -1;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GE(told, 1);
    support::Table both = DefaultTable(1);
    both.insert(both.begin() + 1, Entry{"Bob", 8, 42});
    both.insert(both.begin() + 1, Entry{"Ann", 9, 44});
    both.resize(10);
    EXPECT_EQ(read_file("highsco1.sav"), TableFile(both));
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
