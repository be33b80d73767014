// The board designer and saved-board play: board files byte for byte as written and as updated in
// place, the design loop's record rule and limits, the title reader, the play screen and its three
// outcomes, the try-again prompt, damaged files refused, and files that cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "modes/designer.h"
#include "modes/savedboard.h"
#include "platform/faults.h"
#include "support/board_fixture.h"

namespace {

using headless::Ended;
using support::entries;
using support::read_file;
using support::write_file;

// The bytes of a board file as the designer writes it.
std::string NewBoard(const std::string& title, char version, char colours, const std::string& presses) {
    return title + "\r\n" + version + colours + presses + " 100\r\n\r\n";
}

std::string Padded(const std::string& text, std::size_t width) {
    std::string s = text;
    s.resize(width, ' ');
    return s;
}

// A board file after a record: best score and champion in their fixed-width fields.
std::string WonBoard(const std::string& head, int best, const std::string& champ) {
    return head + Padded(std::to_string(best), 5) + Padded(champ, 20);
}

const std::string kCross = NewBoard("Cross", '1', '2', "A[A");  // A, 0, A with two colours
const std::string kCrossHead = "Cross\r\n12A[A ";
const std::string kBareCross = "Cross\n12A[A 100\n\n";  // Cross as edited on a system of bare line feeds
// Cross is solved by one more A and two more 0 (each press is undone by three with two colours).
const std::string kCrossSolve = "a00";

// Trailing blanks removed.
std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class BoardsTest : public boardtest::BoardTest {
protected:
    headless::RunResult Design(int version, int colours, const std::string& keys) {
        mode = static_cast<std::int16_t>(2 + version);
        nocolours = static_cast<std::int16_t>(colours);
        h.keys(keys);
        return h.run([version] { BoardGen(version); });
    }

    // Plays with the settings' colour count `setting`, which must be back in force afterwards.
    headless::RunResult Play(const std::string& keys, int setting = 1) {
        mode = 5;
        nocolours = static_cast<std::int16_t>(setting);
        wildcat = 0;
        h.keys(keys);
        return h.run([] { BoardPlay(); });
    }

    void ExpectRestored(int setting = 1) {
        EXPECT_EQ(wildcat, 0);
        EXPECT_EQ(nocolours, setting);
        EXPECT_EQ(reading, nullptr);
    }

    bool PauseShown() { return h.text(49, 25, 29) == "Press ENTER to continue . . ."; }
};

// ---- The designer and the file it writes ----

TEST_F(BoardsTest, ExampleBoardIsWrittenByteForByteAndItsFirstRecordMakesIt38Bytes) {
    ASSERT_EQ(Design(1, 2, "cross\rCross\ra0a.\r").how, Ended::kReturned);
    EXPECT_EQ(read_file("cross.brd"), "Cross\r\n12A[A 100\r\n\r\n");
    EXPECT_EQ(read_file("cross.brd").size(), 20u);
    EXPECT_EQ(Trim(h.row(22)), "Writing to file . . . A 0 A");
    EXPECT_EQ(h.text(50, 2, 20), "          Depth: 3  ");
    EXPECT_EQ(h.ch(77, 19), 'A');
    EXPECT_TRUE(PauseShown());
    EXPECT_EQ(nocolours, 2);

    // Played to a record of 6 moves ("aaaa00"; with two colours every solution has a multiple of
    // three moves) by a three-letter name; typed in another case, the name finds the file.
    ASSERT_EQ(Play("CROSS\raaaa00Bob\r\r", 1).how, Ended::kReturned);
    EXPECT_EQ(read_file("cross.brd"), "Cross\r\n12A[A 6    Bob                 ");
    EXPECT_EQ(read_file("cross.brd").size(), 38u);
    EXPECT_EQ(Trim(h.row(22)), "What is more, you are now the greatest of all time!!!!");
    EXPECT_EQ(Trim(h.row(23)), "Please Enter your name, oh brave one: Bob");
    ExpectRestored(1);
}

TEST_F(BoardsTest, RecordRuleUndoesOnlyWithOneColourAndTheFileRebuildsTheDesignedBoard) {
    struct Case {
        int version;
        int colours;
        const char* moves;
        const char* presses;  // the press list written
        const char* depth;    // shown at (67, 2) in version 1
        char last;            // shown at (77, 19) in version 1
    };
    // clang-format off
    const Case cases[] = {
        {1, 1, "abb.", "A", "1 ", 'A'},
        {1, 1, "aa.", "", "0 ", ' '},
        {1, 1, "abba.", "", "0 ", ' '},
        {1, 1, "abcc.", "AB", "2 ", 'B'},
        {1, 1, "abcb.", "ABCB", "4 ", 'B'},
        {1, 1, ".", "", "0 ", ' '},
        {1, 2, "aa.", "AA", "2 ", 'A'},
        {1, 3, "aaa.", "AAA", "3 ", 'A'},
        {1, 2, "09.", "[d", "2 ", '9'},
        {2, 1, "aa.", "", nullptr, 0},
        {2, 1, "ab0.", "AB[", nullptr, 0},
        {2, 3, "aa5.", "AA`", nullptr, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("version ") + std::to_string(c.version) + ", colours " + std::to_string(c.colours) +
                     ", keys " + c.moves);
        InitBoard();
        ASSERT_EQ(Design(c.version, c.colours, std::string("t\rT\r") + c.moves + "\r").how, Ended::kReturned);
        EXPECT_EQ(read_file("t.brd"),
                  NewBoard("T", static_cast<char>('0' + c.version), static_cast<char>('0' + c.colours), c.presses));
        if (c.version == 1) {
            EXPECT_EQ(h.text(67, 2, 2), c.depth);
            EXPECT_EQ(h.ch(77, 19), c.last);
        } else {
            EXPECT_EQ(h.text(50, 2, 31), Padded("WILDCAT MODE", 31));  // no depth written
            EXPECT_EQ(h.ch(77, 19), ' ');                              // no last press written
        }
        if (std::string(c.presses).empty()) {
            EXPECT_TRUE(Lit().empty());
        }

        // Replaying the file gives exactly the board the designer left.
        signed char designed[8][8];
        std::memcpy(designed, status, sizeof designed);
        InitBoard();
        ASSERT_EQ(Play("t\r.\r", 1).how, Ended::kReturned);
        EXPECT_EQ(std::memcmp(designed, status, sizeof designed), 0);
        ExpectRestored(1);
    }
}

TEST_F(BoardsTest, The39thPressEndsTheDesignAtOnceAndItsLabelsWrapOntoRow23) {
    const std::string moves = "abcdefghijklmnopqrstuvwxyz0123456789abc";  // 39 presses, no '.'
    ASSERT_EQ(Design(1, 2, "deep\rDeep\r" + moves + "\r").how, Ended::kReturned);
    EXPECT_EQ(h.keys_left(), 0u);  // ENTER went to the prompt, not to a 40th move
    EXPECT_EQ(read_file("deep.brd"), NewBoard("Deep", '1', '2', "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdABC"));
    EXPECT_EQ(h.text(67, 2, 2), "39");
    EXPECT_EQ(h.ch(77, 19), 'C');
    // 29 labels fill row 22 to column 79; the 30th wraps, its blank in column 80.
    EXPECT_EQ(h.row(22), "Writing to file . . . A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 ");
    EXPECT_EQ(Trim(h.row(23)), "3 4 5 6 7 8 9 A B C");
    EXPECT_TRUE(PauseShown());
}

TEST_F(BoardsTest, WildcatDesignWritesVersionTwoAndPressesSingleCells) {
    ASSERT_EQ(Design(2, 3, "wild\rWild\rah.\r").how, Ended::kReturned);
    EXPECT_EQ(read_file("wild.brd"), NewBoard("Wild", '2', '3', "AH"));
    EXPECT_EQ(Lit(), (boardtest::Cells{{1, 1}, {2, 2}}));
    EXPECT_EQ(nocolours, 3);
    EXPECT_EQ(wildcat, 0);

    // Played with one colour set: the replay presses single cells with the file's three colours,
    // while the player's press of B spreads to A, C and H.
    InitBoard();
    ASSERT_EQ(Play("wild\rb.\r", 1).how, Ended::kReturned);
    EXPECT_EQ(status[1][1], 2);
    EXPECT_EQ(status[2][2], 2);
    EXPECT_EQ(status[1][2], 1);
    EXPECT_EQ(status[1][3], 1);
    EXPECT_EQ(Lit(), (boardtest::Cells{{1, 1}, {1, 2}, {1, 3}, {2, 2}}));
    EXPECT_EQ(read_file("wild.brd"), NewBoard("Wild", '2', '3', "AH"));
    ExpectRestored(1);
}

TEST_F(BoardsTest, TitleRefusesTheKeysThatWouldEndOrSplitItsLineAndKeepsFreeTextOtherwise) {
    mode = 3;
    nocolours = 1;
    h.keys("t\r");
    h.keys("\rA\n");            // ENTER on an empty title, then A and a line feed
    h.key(0);                   // the zero code of the up-arrow, then its scan code H
    h.keys("H\x1a\x1b\t-B\b");  // Ctrl-Z refused; Escape, Tab and '-' taken; B erased
    h.keys("C\r.\r");
    ASSERT_EQ(h.run([] { BoardGen(1); }).how, Ended::kReturned);
    EXPECT_EQ(read_file("t.brd"), NewBoard("AH\x1b\t-C", '1', '1', ""));

    // At most 40 characters go in; further keys but backspace and ENTER are dropped.
    InitBoard();
    std::string title(40, 'x');
    ASSERT_EQ(Design(1, 1, "long\r" + title + "yz\r.\r").how, Ended::kReturned);
    EXPECT_EQ(read_file("long.brd"), NewBoard(title, '1', '1', ""));
}

TEST_F(BoardsTest, DesigningOverAnExistingBoardInAnotherCaseResetsItsRecord) {
    write_file("Cross.brd", WonBoard(kCrossHead, 3, "Ann"));
    ASSERT_EQ(Design(1, 2, "CROSS\rNew\rb.\r").how, Ended::kReturned);
    EXPECT_EQ(read_file("Cross.brd"), NewBoard("New", '1', '2', "B"));
    EXPECT_EQ(entries(), std::set<std::string>{"Cross.brd"});
}

TEST_F(BoardsTest, ABoardThatCannotBeWrittenLeavesTheOldFileAndSaysSoOnTheMessageLine) {
    struct Case {
        const char* what;
        void (*fault)();
        const char* moves;
    };
    const Case cases[] = {
        {"cannot be created", [] { plat::file_faults().fail_create = true; }, "ab."},
        {"read-only file", [] { chmod("old.brd", 0444); }, "ab."},
        {"disk full midway", [] { plat::file_faults().fail_write_after = 6; }, "ab."},
        {"disk full, labels on row 23", [] { plat::file_faults().fail_write_after = 6; },
         "abcdefghijklmnopqrstuvwxyz0123456789."},
        {"rename fails", [] { plat::file_faults().fail_rename = true; }, "ab."},
        {"sync fails", [] { plat::file_faults().fail_sync = true; }, "ab."},
    };
    const std::string old = WonBoard(kCrossHead, 3, "Ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("old.brd");
        write_file("old.brd", old);
        plat::file_faults() = plat::FileFaults{};
        c.fault();
        ASSERT_EQ(Design(1, 2, std::string("old\rNew\r") + c.moves + "\r").how, Ended::kReturned);
        plat::file_faults() = plat::FileFaults{};
        EXPECT_EQ(read_file("old.brd"), old);
        EXPECT_EQ(entries(), std::set<std::string>{"old.brd"});  // no temporary file left
        EXPECT_EQ(Trim(h.row(22)), "The board was NOT saved: old.brd could not be written.");
        EXPECT_EQ(Trim(h.row(23)), "");
        EXPECT_TRUE(PauseShown());
    }

    // With no old file, nothing is left behind either.
    plat::file_faults().fail_create = true;
    ASSERT_EQ(Design(1, 1, "fresh\rNew\ra.\r").how, Ended::kReturned);
    EXPECT_FALSE(support::file_exists("fresh.brd"));
    EXPECT_EQ(Trim(h.row(22)), "The board was NOT saved: fresh.brd could not be written.");
}

// ---- Saved-board play ----

TEST_F(BoardsTest, PlayScreenShowsTitleSwatchesFieldsAndCountsMoves) {
    lightcolour[1] = 9;
    lightcolour[2] = 12;
    write_file("cross.brd", kCross);
    ASSERT_EQ(Play("cross\rbz.\r", 3).how, Ended::kReturned);
    EXPECT_EQ(h.text(20, 1, 5), "Cross");
    EXPECT_EQ(h.colour(20, 1), 3);
    EXPECT_EQ(h.text(50, 1, 16), "ACTIVE COLOURS: ");
    EXPECT_EQ(h.colour(50, 1), 7);
    EXPECT_EQ(h.ch(66, 1), 219);
    EXPECT_EQ(h.colour(66, 1), 9);
    EXPECT_EQ(h.ch(68, 1), 219);
    EXPECT_EQ(h.colour(68, 1), 12);
    EXPECT_EQ(h.ch(70, 1), ' ');  // the file's two colours, not the setting's three
    EXPECT_EQ(h.text(40, 3, 20), "     Moves Used: 2  ");
    EXPECT_EQ(h.text(40, 4, 20), "     Best Score: 100");
    EXPECT_EQ(h.ch(77, 19), 'Z');
    EXPECT_EQ(Trim(h.row(22)), "This task was obviously beyond your abilities, train hard and . . .");
    EXPECT_TRUE(PauseShown());
    EXPECT_EQ(read_file("cross.brd"), kCross);
    ExpectRestored(3);
}

TEST_F(BoardsTest, ReplayBuildsTheBoardBeforeTheFirstMove) {
    write_file("cross.brd", kCross);
    ASSERT_EQ(Play("cross\r.\r").how, Ended::kReturned);
    // A twice: A, B, G at colour 2; 0 once: 0, Z, 1, U, 6 at colour 1.
    boardtest::Cells expected{{1, 1}, {1, 2}, {2, 1}, {5, 3}, {5, 2}, {5, 4}, {4, 3}, {6, 3}};
    EXPECT_EQ(Lit(), expected);
    EXPECT_EQ(status[1][1], 2);
    EXPECT_EQ(status[5][3], 1);
    EXPECT_EQ(h.colour(6 * 1 + 19, 7), lightcolour[2]);  // drawn as it was pressed
    EXPECT_EQ(h.text(40, 3, 20), "     Moves Used: 0  ");
    EXPECT_EQ(read_file("cross.brd"), kCross);
}

TEST_F(BoardsTest, RecordsRewriteTheSame25BytesAndTiesAndWorseLeaveTheFileAlone) {
    struct Case {
        const char* what;
        std::string before;
        std::string moves;
        std::string name;
        std::string after;  // empty: unchanged
        const char* row23;  // the failure message's second line
    };
    // clang-format off
    const Case cases[] = {
        {"first record", kCross, "aaaa00", "Ann\r", WonBoard(kCrossHead, 6, "Ann"), nullptr},
        {"better record", WonBoard(kCrossHead, 6, "Ann"), kCrossSolve, "Alexandra\r",
         WonBoard(kCrossHead, 3, "Alexandra"), nullptr},
        {"twenty characters", WonBoard(kCrossHead, 6, "Ann"), kCrossSolve, "ABCDEFGHIJKLMNOPQRSTUV\r",
         kCrossHead + "3    ABCDEFGHIJKLMNOPQRST", nullptr},
        {"tie", WonBoard(kCrossHead, 3, "Ann"), kCrossSolve, "", "",
         "And that one is Ann!    ALL HAIL Ann!!!"},
        {"worse", WonBoard(kCrossHead, 3, "Ann  x "), "aaaa00", "", "",
         "And that one is Ann  x!    ALL HAIL Ann  x!!!"},
        {"blank champion", WonBoard(kCrossHead, 3, ""), kCrossSolve, "", "",
         "And that one is                     !    ALL HAIL                     !!!"},
        {"no number", kCrossHead + "abc\r\n\r\n", kCrossSolve, "", "", nullptr},
        // The best score is read as every number of the game's files: blanks, a sign, digits.
        {"plus sign", kCrossHead + " +9\r\n\r\n", kCrossSolve, "Ann\r", WonBoard(kCrossHead, 3, "Ann"), nullptr},
        {"minus sign", kCrossHead + "-9 \r\n\r\n", kCrossSolve, "", "", nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("cross.brd", c.before);
        InitBoard();
        ASSERT_EQ(Play("cross\r" + c.moves + c.name + "\r", 2).how, Ended::kReturned);
        EXPECT_EQ(read_file("cross.brd"), c.after.empty() ? c.before : c.after);
        EXPECT_EQ(read_file("cross.brd").size(), c.after.empty() ? c.before.size() : c.after.size());
        EXPECT_TRUE(Check());
        if (!c.after.empty()) {
            EXPECT_EQ(Trim(h.row(22)), "What is more, you are now the greatest of all time!!!!");
        } else {
            EXPECT_EQ(Trim(h.row(22)), "Unfortunately, there is one even greater than yourself.");
            if (c.row23 != nullptr) {
                EXPECT_EQ(Trim(h.row(23)), c.row23);
            }
        }
        EXPECT_TRUE(PauseShown());
        ExpectRestored(2);
    }
}

TEST_F(BoardsTest, AWonFileShowsTheWholeChampionField) {
    write_file("cross.brd", WonBoard(kCrossHead, 6, "Ann"));
    ASSERT_EQ(Play("cross\r.\r").how, Ended::kReturned);
    EXPECT_EQ(h.text(40, 4, 22), "     Best Score: 6    ");
    EXPECT_EQ(h.text(40, 20, 37), "       Champion: Ann                 ");
}

TEST_F(BoardsTest, AHundredMovesOrMoreIsNoRecordAndTheCounterShowsThreeDigits) {
    write_file("cross.brd", kCross);
    // 99 presses of B (three of them change nothing with two colours), then the solution.
    ASSERT_EQ(Play("cross\r" + std::string(99, 'b') + kCrossSolve + "\r", 2).how, Ended::kReturned);
    EXPECT_EQ(h.text(40, 3, 20), "     Moves Used: 102");
    EXPECT_EQ(h.ch(77, 19), '0');
    EXPECT_EQ(Trim(h.row(22)), "Unfortunately, there is one even greater than yourself.");
    // The champion of a fresh file is a lone line end: each place it stands starts a new row.
    EXPECT_EQ(Trim(h.row(23)), "And that one is");
    EXPECT_EQ(Trim(h.row(24)), "!    ALL HAIL");
    EXPECT_EQ(h.text(1, 25, 3), "!!!");
    EXPECT_EQ(read_file("cross.brd"), kCross);
    ExpectRestored(2);
}

// The moves counter is a 16-bit number: past 32767 moves it stays there, so a very long solve is
// never taken for a record of a negative count, and the file is left as it was.
TEST_F(BoardsTest, MovesBeyondTheSixteenBitRangeAreNoRecord) {
    write_file("cross.brd", WonBoard(kCrossHead, 32767, "Ann"));
    // 32766 presses of B (a multiple of three, so B's cells come back), then the three of the solution.
    ASSERT_EQ(Play("cross\r" + std::string(32766, 'b') + kCrossSolve + "Zed\r\r", 2).how, Ended::kReturned);
    EXPECT_TRUE(Check());
    EXPECT_EQ(h.text(40, 3, 23), "     Moves Used: 32767 ");
    EXPECT_EQ(Trim(h.row(22)), "Unfortunately, there is one even greater than yourself.");
    EXPECT_EQ(Trim(h.row(23)), "And that one is Ann!    ALL HAIL Ann!!!");
    EXPECT_EQ(read_file("cross.brd"), WonBoard(kCrossHead, 32767, "Ann"));
    ExpectRestored(2);
}

TEST_F(BoardsTest, AnEmptyPressListNeedsAtLeastOneMoveAndAFortyCharacterTitleIsShownWhole) {
    const std::string title = "A title of exactly forty characters.....";
    ASSERT_EQ(title.size(), 40u);
    write_file("empty.brd", NewBoard(title, '1', '1', ""));
    ASSERT_EQ(Play("empty\raaZed\r\r").how, Ended::kReturned);  // A lights, A clears: two moves
    EXPECT_EQ(h.text(20, 1, 30), title.substr(0, 30));
    EXPECT_EQ(h.text(50, 1, 16), "ACTIVE COLOURS: ");  // drawn over the title's end
    EXPECT_EQ(h.text(40, 3, 20), "     Moves Used: 2  ");
    EXPECT_EQ(read_file("empty.brd"), WonBoard(title + "\r\n11 ", 2, "Zed"));
}

TEST_F(BoardsTest, TryAgainPromptTakesOnlyYesOrNoInEitherCase) {
    // Waiting at the prompt, other keys change nothing.
    ASSERT_EQ(Play("nofile\rxq1 ").how, Ended::kKeysRanOut);
    EXPECT_EQ(h.row(22), Padded("That is not a valid filename.  Try Again? (y/n) ", 80));
    EXPECT_EQ(h.cursor_col(), 49);
    EXPECT_EQ(h.cursor_row(), 22);
    EXPECT_TRUE(h.cursor_visible());

    for (const char* yes : {"y", "Y"}) {
        SCOPED_TRACE(yes);
        ASSERT_EQ(Play(std::string("nofile\r") + yes).how, Ended::kKeysRanOut);
        EXPECT_EQ(Trim(h.row(22)), "Please Enter the filename of the board you wish to load:");
    }
    for (const char* no : {"n", "N"}) {
        SCOPED_TRACE(no);
        ASSERT_EQ(Play(std::string("nofile\r") + no + "\r", 3).how, Ended::kReturned);
        EXPECT_TRUE(PauseShown());
        ExpectRestored(3);
    }

    // 'y' then a name in another case: the board is played.
    write_file("Cross.brd", kCross);
    InitBoard();
    ASSERT_EQ(Play("nofile\ryCROSS\r.\r").how, Ended::kReturned);
    EXPECT_EQ(h.text(20, 1, 5), "Cross");
    EXPECT_FALSE(Lit().empty());
}

TEST_F(BoardsTest, AFileThatCannotBeUpdatedGetsTheTryAgainPrompt) {
    write_file("cross.brd", kCross);
    chmod("cross.brd", 0444);
    ASSERT_EQ(Play("cross\r").how, Ended::kKeysRanOut);
    EXPECT_EQ(Trim(h.row(22)), "That is not a valid filename.  Try Again? (y/n)");
    chmod("cross.brd", 0644);

    plat::file_faults().fail_create = true;
    ASSERT_EQ(Play("cross\rn\r").how, Ended::kReturned);
    EXPECT_TRUE(PauseShown());
    ExpectRestored(1);
    EXPECT_EQ(read_file("cross.brd"), kCross);
}

TEST_F(BoardsTest, DamagedBoardFilesAreRefusedBeforeAnythingIsPressed) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // clang-format off
    const Case cases[] = {
        {"version 3", "T\r\n31A 100\r\n\r\n", "its version digit is not 1 or 2."},
        {"version 0", "T\r\n01A 100\r\n\r\n", "its version digit is not 1 or 2."},
        {"colour 0", "T\r\n10A 100\r\n\r\n", "its colour digit is not 1, 2 or 3."},
        {"colour 4", "T\r\n24A 100\r\n\r\n", "its colour digit is not 1, 2 or 3."},
        {"title of 41", std::string(41, 't') + "\r\n11A 100\r\n\r\n",
         "its title line is longer than 40 characters."},
        {"code below A", "T\r\n11A@ 100\r\n\r\n", "its press list names a cell that does not exist."},
        {"code above d", "T\r\n11Ae 100\r\n\r\n", "its press list names a cell that does not exist."},
        {"line end in the list", "T\r\n11AB\r\n100\r\n", "its press list names a cell that does not exist."},
        {"no end mark", "T\r\n11AB", "its press list has no end mark."},
        {"1001 presses", "T\r\n11" + std::string(1001, 'A') + " 100\r\n\r\n",
         "its press list is longer than 1000 presses."},
        {"a million presses and no end mark", "T\r\n11" + std::string(1000000, 'A'),
         "its press list is longer than 1000 presses."},
        {"ends after the digits", "T\r\n11", "its press list has no end mark."},
        {"ends in the title", "Title", "it ends inside its title line."},
        {"empty", "", "it ends inside its title line."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("bad.brd", c.bytes);
        InitBoard();
        ASSERT_EQ(Play("bad\r", 3).how, Ended::kKeysRanOut);
        EXPECT_EQ(Trim(h.row(22)), "That is not a valid filename.  Try Again? (y/n)");
        EXPECT_EQ(Trim(h.row(23)), std::string("bad.brd cannot be played: ") + c.reason);
        EXPECT_TRUE(Lit().empty());
        EXPECT_NE(h.ch(23, 5), 218);  // the board screen was never drawn

        ASSERT_EQ(Play("bad\rn\r", 3).how, Ended::kReturned);
        EXPECT_EQ(Trim(h.row(23)), "");
        EXPECT_TRUE(Lit().empty());
        EXPECT_EQ(read_file("bad.brd"), c.bytes);
        ExpectRestored(3);
    }
}

// The longest press list a board file may hold is replayed like any other.
TEST_F(BoardsTest, APressListAtItsBoundIsPlayed) {
    write_file("long.brd", "T\r\n11" + std::string(999, 'A') + "B 100\r\n\r\n");
    InitBoard();
    ASSERT_EQ(Play("long\r.\r").how, Ended::kReturned);
    EXPECT_EQ(h.ch(23, 5), 218);  // the board screen
    // A and B pressed 1000 times between them, C, G and H an odd number of times
    EXPECT_EQ(Lit(), (boardtest::Cells{{1, 3}, {2, 1}, {2, 2}}));
    EXPECT_EQ(Trim(h.row(22)), "This task was obviously beyond your abilities, train hard and . . .");
}

// A board file edited elsewhere, with bare line feeds or a best-score field of another width, is
// played; its first record writes the whole file anew in the designer's layout, which then reads
// back as a won board.
TEST_F(BoardsTest, BoardsEditedElsewhereArePlayedAndTheirFirstRecordWritesTheDesignersLayout) {
    struct Case {
        const char* what;
        std::string before;
        const char* best;  // the best-score field as shown at (57, 4)
    };
    const Case cases[] = {
        {"bare line feeds", kBareCross, "100"},
        {"bare line feeds, won", "Cross\n12A[A 6    Ann                 ", "6    "},
        {"title line alone with a bare line feed", "Cross\n12A[A 100\r\n\r\n", "100"},
        {"bare line feeds after the title line", kCrossHead + "100\n\n", "100"},
        {"best score of four bytes", kCrossHead + "99\r\n\r\n", "99"},
        {"best score of six bytes", kCrossHead + "1000\r\n\r\n", "1000"},
        {"best score cut short by the end of the file", kCrossHead + "5", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("cross.brd", c.before);
        InitBoard();
        ASSERT_EQ(Play("cross\r" + kCrossSolve + "Bob\r\r", 2).how, Ended::kReturned);
        EXPECT_EQ(h.text(57, 4, static_cast<int>(std::strlen(c.best))), c.best);
        EXPECT_EQ(Trim(h.row(22)), "What is more, you are now the greatest of all time!!!!");
        EXPECT_EQ(read_file("cross.brd"), WonBoard(kCrossHead, 3, "Bob"));
        EXPECT_EQ(entries(), std::set<std::string>{"cross.brd"});  // no temporary left behind
        ExpectRestored(2);

        // Read back: a won board, whose champion a tie names, and which the tie leaves alone.
        InitBoard();
        ASSERT_EQ(Play("cross\r" + kCrossSolve + "\r", 2).how, Ended::kReturned);
        EXPECT_EQ(h.text(40, 4, 22), "     Best Score: 3    ");
        EXPECT_EQ(h.text(40, 20, 37), "       Champion: Bob                 ");
        EXPECT_EQ(Trim(h.row(23)), "And that one is Bob!    ALL HAIL Bob!!!");
        EXPECT_EQ(read_file("cross.brd"), WonBoard(kCrossHead, 3, "Bob"));
    }

    // Nothing after the end mark: no best score, which no number of moves beats.
    write_file("cross.brd", kCrossHead);
    InitBoard();
    ASSERT_EQ(Play("cross\r" + kCrossSolve + "\r", 2).how, Ended::kReturned);
    EXPECT_TRUE(Check());
    EXPECT_EQ(Trim(h.row(22)), "Unfortunately, there is one even greater than yourself.");
    EXPECT_EQ(read_file("cross.brd"), kCrossHead);
}

TEST_F(BoardsTest, ARecordThatCannotBeWrittenIsReported) {
    struct Case {
        const char* what;
        std::string before;
        void (*fault)();
        bool unchanged;
    };
    // A file of the designer's layout is updated in place; one with bare line feeds is written anew
    // and replaces the old one only when the whole of it reached the disk.
    const Case cases[] = {
        {"in place, no byte written", kCross, [] { plat::file_faults().fail_write_after = 0; }, true},
        {"in place, sync fails", kCross, [] { plat::file_faults().fail_sync = true; }, false},
        {"written anew, no byte written", kBareCross, [] { plat::file_faults().fail_write_after = 0; }, true},
        {"written anew, halfway", kBareCross, [] { plat::file_faults().fail_write_after = 19; }, true},
        {"written anew, sync fails", kBareCross, [] { plat::file_faults().fail_sync = true; }, true},
        {"written anew, rename fails", kBareCross, [] { plat::file_faults().fail_rename = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("cross.brd", c.before);
        InitBoard();
        plat::file_faults() = plat::FileFaults{};
        c.fault();
        ASSERT_EQ(Play("cross\r" + kCrossSolve + "Ann\r\r", 2).how, Ended::kReturned);
        plat::file_faults() = plat::FileFaults{};
        EXPECT_EQ(Trim(h.row(22)), "Your record could NOT be saved: cross.brd could not be written.");
        if (c.unchanged) {
            EXPECT_EQ(read_file("cross.brd"), c.before);
        }
        EXPECT_EQ(entries(), std::set<std::string>{"cross.brd"});
        EXPECT_TRUE(PauseShown());
        ExpectRestored(2);
    }
}

// A board file that changes under a game between the replay and the record: the record is written
// only into the very board that was opened, with the same puzzle in it, and only when it still beats
// the record that file holds then. Otherwise nothing is written and the player is told why.
TEST_F(BoardsTest, ARecordIsWrittenOnlyIntoTheBoardThatWasOpened) {
    const std::string kOther = NewBoard("Other", '1', '1', "AB");
    struct Case {
        const char* what;
        std::string before;
        void (*change)(const std::string& other);  // while the player solves the board
        const char* told;                          // row 22 afterwards
        bool removed;                              // the change leaves no file under the name
    };
    const Case cases[] = {
        {"replaced through a rename by another board", kCross,
         [](const std::string& other) {
             write_file("new.tmp", other);
             std::rename("new.tmp", "cross.brd");
         },
         "Your record could NOT be saved: cross.brd changed while you played.", false},
        {"of bare line feeds, replaced through a rename by another board", kBareCross,
         [](const std::string& other) {
             write_file("new.tmp", other);
             std::rename("new.tmp", "cross.brd");
         },
         "Your record could NOT be saved: cross.brd changed while you played.", false},
        {"replaced through a rename by the same bytes", kCross,
         [](const std::string&) {
             write_file("new.tmp", kCross);
             std::rename("new.tmp", "cross.brd");
         },
         "Your record could NOT be saved: cross.brd changed while you played.", false},
        {"rewritten in place with another puzzle", kCross,
         [](const std::string& other) { write_file("cross.brd", other); },
         "Your record could NOT be saved: cross.brd changed while you played.", false},
        {"removed", kCross, [](const std::string&) { std::remove("cross.brd"); },
         "Your record could NOT be saved: cross.brd changed while you played.", true},
        {"given a better record by another game", kCross,
         [](const std::string&) { write_file("cross.brd", WonBoard(kCrossHead, 2, "Ann")); },
         "Your record could NOT be saved: cross.brd has a better one now.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("cross.brd", c.before);
        InitBoard();
        int keys = 0;
        std::string after;
        h.on_key([&] {
            if (keys++ != 6) return;  // the name and ENTER read: the board has been replayed
            c.change(kOther);
            after = read_file("cross.brd");
        });
        ASSERT_EQ(Play("cross\r" + kCrossSolve + "Bob\r\r", 2).how, Ended::kReturned);
        h.on_key(nullptr);
        EXPECT_EQ(Trim(h.row(22)), c.told);
        EXPECT_EQ(read_file("cross.brd"), after);  // as the change left it
        EXPECT_EQ(support::file_exists("cross.brd"), !c.removed);
        EXPECT_TRUE(PauseShown());
        ExpectRestored(2);
    }
}

}  // namespace
