// Boards from elsewhere: a board file named by its path, played and given its record in place (or
// told it could not be saved when it may not be written); a board from a code kept under a name made
// from its title, found again with its record, and never over another board's file; today's board
// kept as its date's file, played again the same day, and its result line once solved.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "board/boardcode.h"
#include "board/daily.h"
#include "board/par.h"
#include "modes/savedboard.h"
#include "support/board_files.h"
#include "support/board_fixture.h"

namespace {

using headless::Ended;
using support::DesignedBoard;
using support::file_exists;
using support::read_file;
using support::write_file;

const std::string kCross = DesignedBoard("Cross", '1', '2', "A[A");
const std::string kCrossSolve = "a00";  // one more A, two more 0

std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

BoardHeader Puzzle(const std::string& bytes) {
    write_file("incoming.tmp", bytes);
    BoardHeader header{};
    EXPECT_EQ(ReadBoardHeader("incoming.tmp", &header), nullptr);
    std::filesystem::remove("incoming.tmp");
    return header;
}

class TravelTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        mode = 5;
        nocolours = 1;
        dailyresult.clear();
    }

    headless::RunResult Run(const std::string& keys, void (*play)()) {
        h.keys(keys);
        return h.run(play);
    }

    void ExpectRestored() {
        EXPECT_EQ(wildcat, 0);
        EXPECT_EQ(nocolours, 1);
        EXPECT_EQ(reading, nullptr);
        EXPECT_EQ(h.text(49, 25, 29), "Press ENTER to continue . . .");
    }
};

TEST_F(TravelTest, ABoardFileNamedByItsPathPlaysAndKeepsItsRecordThere) {
    std::filesystem::create_directory("elsewhere");
    write_file("elsewhere/Cross.brd", kCross);
    h.keys(kCrossSolve + "Bob\r\r");
    int solved = -2;
    const std::string path = std::filesystem::absolute("elsewhere/Cross.brd").string();
    ASSERT_EQ(h.run([&] { solved = PlayBoardFile(path.c_str(), "Cross.brd"); }).how, Ended::kReturned);
    EXPECT_EQ(solved, 3);
    EXPECT_EQ(read_file("elsewhere/Cross.brd"), "Cross\r\n12A[A 3    Bob                 ");
    EXPECT_EQ(h.text(20, 1, 5), "Cross");
    EXPECT_EQ(Trim(h.row(23)), "Please Enter your name, oh brave one: Bob");
    ExpectRestored();
}

TEST_F(TravelTest, AReadOnlyBoardFileStillPlaysAndItsRecordSaysItWasNotSaved) {
    write_file("ro.brd", kCross);
    chmod("ro.brd", 0444);
    h.keys(kCrossSolve + "Bob\r\r");
    int solved = -2;
    ASSERT_EQ(h.run([&] { solved = PlayBoardFile("ro.brd", "ro.brd"); }).how, Ended::kReturned);
    chmod("ro.brd", 0644);
    EXPECT_EQ(solved, 3);
    EXPECT_EQ(read_file("ro.brd"), kCross);
    EXPECT_EQ(Trim(h.row(22)), "Your record could NOT be saved: ro.brd could not be written.");
    ExpectRestored();
}

TEST_F(TravelTest, AFileThatIsNoLongerABoardIsNamedWithWhatIsWrong) {
    write_file("bad.brd", "Title\r\n91A 100\r\n\r\n");
    int solved = -2;
    h.keys("\r");
    ASSERT_EQ(h.run([&] { solved = PlayBoardFile("bad.brd", "bad.brd"); }).how, Ended::kReturned);
    EXPECT_EQ(solved, -1);
    EXPECT_EQ(Trim(h.row(22)), "bad.brd cannot be played: its version digit is not 1 or 2.");
    h.keys("\r");
    ASSERT_EQ(h.run([&] { solved = PlayBoardFile("gone.brd", "gone.brd"); }).how, Ended::kReturned);
    EXPECT_EQ(Trim(h.row(22)), "gone.brd cannot be played: it does not exist or cannot be read.");
    EXPECT_FALSE(file_exists("gone.brd"));
    ExpectRestored();
}

TEST_F(TravelTest, ABoardFromACodeIsKeptUnderItsTitleFoundAgainAndNeverWrittenOverAnother) {
    BoardHeader cross{};
    ASSERT_EQ(DecodeBoard(BoardCode(Puzzle(kCross)), &cross), nullptr);

    // First played: kept as Cross.brd, the designer's bytes, and won.
    h.keys(kCrossSolve + "Ann\r\r");
    ASSERT_EQ(h.run([&] { PlayPuzzle(cross); }).how, Ended::kReturned);
    EXPECT_EQ(read_file("Cross.brd"), "Cross\r\n12A[A 3    Ann                 ");

    // Again: the same file, its record shown.
    h.keys(".\r");
    ASSERT_EQ(h.run([&] { PlayPuzzle(cross); }).how, Ended::kReturned);
    EXPECT_EQ(h.text(57, 4, 5), "3    ");
    EXPECT_EQ(h.text(57, 20, 20), "Ann                 ");
    EXPECT_EQ(support::entries(), (std::set<std::string>{"Cross.brd"}));

    // Another board of the same title takes another name; so does one whose name a file that is no
    // board holds, which stays as it was.
    const BoardHeader other = Puzzle(DesignedBoard("Cross", '1', '3', "B"));
    h.keys(".\r");
    ASSERT_EQ(h.run([&] { PlayPuzzle(other); }).how, Ended::kReturned);
    EXPECT_EQ(read_file("Cross2.brd"), DesignedBoard("Cross", '1', '3', "B"));
    EXPECT_EQ(read_file("Cross.brd"), "Cross\r\n12A[A 3    Ann                 ");

    write_file("Longtitl.brd", "not a board");
    const BoardHeader longer = Puzzle(DesignedBoard("Long title: eight letters!", '1', '1', "AB"));
    h.keys(".\r");
    ASSERT_EQ(h.run([&] { PlayPuzzle(longer); }).how, Ended::kReturned);
    EXPECT_EQ(read_file("Longtitl.brd"), "not a board");
    EXPECT_EQ(read_file("Longtit2.brd"), DesignedBoard("Long title: eight letters!", '1', '1', "AB"));

    // A title without a letter or digit.
    const BoardHeader blank = Puzzle(DesignedBoard("* * *", '1', '1', "C"));
    h.keys(".\r");
    ASSERT_EQ(h.run([&] { PlayPuzzle(blank); }).how, Ended::kReturned);
    EXPECT_EQ(read_file("board.brd"), DesignedBoard("* * *", '1', '1', "C"));
    ExpectRestored();
}

// Anything under the name a board would take that is no board file (a pipe, a folder, a link that
// leads nowhere or round in a loop) takes the name: the next one is chosen and the entry stays.
TEST_F(TravelTest, ANameTakenByAnythingButABoardFileGoesToTheNextName) {
    BoardHeader cross{};
    ASSERT_EQ(DecodeBoard(BoardCode(Puzzle(kCross)), &cross), nullptr);
    struct Case {
        const char* what;
        void (*make)();
    };
    const Case cases[] = {
        {"a pipe", [] { ASSERT_EQ(mkfifo("Cross.brd", 0644), 0); }},
        {"a folder", [] { ASSERT_EQ(mkdir("Cross.brd", 0755), 0); }},
        {"a link to nothing", [] { ASSERT_EQ(symlink("missing", "Cross.brd"), 0); }},
        {"a link loop", [] { ASSERT_EQ(symlink("Cross.brd", "Cross.brd"), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        h.keys(".\r");
        ASSERT_EQ(h.run([&] { PlayPuzzle(cross); }).how, Ended::kReturned);
        EXPECT_EQ(read_file("Cross2.brd"), kCross);
        EXPECT_EQ(support::entries(), (std::set<std::string>{"Cross.brd", "Cross2.brd"}));
        EXPECT_EQ(h.text(20, 1, 5), "Cross");  // the board was played
        std::filesystem::remove("Cross.brd");
        std::filesystem::remove("Cross2.brd");
    }
    ExpectRestored();
}

// In a folder the player may not write, a board from a code is played all the same, as a board file
// that cannot be written is, and its record is said not to be saved.
TEST_F(TravelTest, ABoardThatCannotBeKeptIsPlayedAndItsRecordSaidNotSaved) {
    BoardHeader cross{};
    ASSERT_EQ(DecodeBoard(BoardCode(Puzzle(kCross)), &cross), nullptr);
    ASSERT_EQ(chmod(".", 0555), 0);
    h.keys(kCrossSolve + "Bob\r\r");
    ASSERT_EQ(h.run([&] { PlayPuzzle(cross); }).how, Ended::kReturned);
    ASSERT_EQ(chmod(".", 0755), 0);
    EXPECT_EQ(h.text(20, 1, 5), "Cross");
    EXPECT_EQ(Trim(h.row(22)), "Your record could NOT be saved: Cross.brd could not be written.");
    EXPECT_TRUE(support::entries().empty());
    ExpectRestored();
}

// The day's board at noon of a date, in a time zone of UTC.
class DailyTest : public TravelTest {
protected:
    void SetUp() override {
        TravelTest::SetUp();
        const char* zone = std::getenv("TZ");
        had_zone_ = zone != nullptr;
        if (had_zone_) zone_ = zone;
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    void TearDown() override {
        if (had_zone_)
            setenv("TZ", zone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        TravelTest::TearDown();
    }
    void At(int year, int month, int day) {
        std::tm noon{};
        noon.tm_year = year - 1900;
        noon.tm_mon = month - 1;
        noon.tm_mday = day;
        noon.tm_hour = 12;
        h.set_seconds(static_cast<std::int64_t>(timegm(&noon)));
    }

private:
    bool had_zone_ = false;
    std::string zone_;
};

TEST_F(DailyTest, TodaysBoardIsKeptAsItsDatesFilePlayedAgainTheSameDayAndGivesItsResultLine) {
    At(2026, 12, 25);  // a Friday: 8 lights, each pressed once with one colour
    const BoardHeader today = DailyBoard({2026, 12, 25}, 1);
    std::string solve;
    for (char code : today.presslist) solve += CellLabel(code);
    h.keys(solve + "Me\r\r");
    ASSERT_EQ(h.run([] { PlayDaily(plat::local_date()); }).how, Ended::kReturned);
    EXPECT_EQ(read_file("d261225.brd"),
              "Board of the day 2026-12-25\r\n11" + today.presslist + " 8    Me" + std::string(18, ' '));
    EXPECT_EQ(dailyresult, "DELUXE QUENDAR 2026-12-25, 1 colour: 8 presses, par 8");
    EXPECT_EQ(h.text(20, 1, 27), "Board of the day 2026-12-25");

    // The same day again: that file, its record; left unsolved, the result of the solve stays.
    h.keys(".\r");
    ASSERT_EQ(h.run([] { PlayDaily(plat::local_date()); }).how, Ended::kReturned);
    EXPECT_EQ(h.text(57, 20, 2), "Me");
    EXPECT_EQ(dailyresult, "DELUXE QUENDAR 2026-12-25, 1 colour: 8 presses, par 8");

    // The next day, with the settings' three colours: another file, another board, solved in par
    // by its solution's presses.
    At(2026, 12, 26);
    nocolours = 3;
    const BoardHeader next = DailyBoard({2026, 12, 26}, 3);
    const auto counts = SolvePresses(BoardLights(next), 3);
    ASSERT_TRUE(counts.has_value());
    std::string best;
    for (int cell = 0; cell < kLights; ++cell)
        best += std::string((*counts)[cell], CellLabel(static_cast<char>('A' + cell)));
    h.keys(best + "Al\r\r");
    ASSERT_EQ(h.run([] { PlayDaily(plat::local_date()); }).how, Ended::kReturned);
    EXPECT_TRUE(file_exists("d261226.brd"));
    EXPECT_EQ(dailyresult, "DELUXE QUENDAR 2026-12-26, 3 colours: 18 presses, par 18");
    EXPECT_EQ(nocolours, 3);
}

TEST_F(DailyTest, APastDaysBoardPlaysWithItsParAndCountsOutsideTheStreak) {
    At(2026, 12, 26);
    const BoardHeader past = DailyBoard({2026, 12, 25}, 1);
    std::string solve;
    for (char code : past.presslist) solve += CellLabel(code);
    h.keys("A" + solve + "A" + "Me\r\r");  // two presses over par
    ASSERT_EQ(h.run([] { PlayDaily({2026, 12, 25}); }).how, Ended::kReturned);
    EXPECT_TRUE(file_exists("d261225.brd"));
    EXPECT_EQ(dailyresult, "DELUXE QUENDAR 2026-12-25, 1 colour: 10 presses, par 8");
    EXPECT_EQ(dailystats,
              "Played 1, solved 1, at par 0. Streak 0, longest 0.\n"
              "Presses over par: at par 0, +1 0, +2 1, +3 or more 0.\n");
}

TEST_F(DailyTest, TheParStandsOnTheBoardScreenOfABoardFromElsewhere) {
    At(2026, 12, 25);
    h.keys(".\r");
    ASSERT_EQ(h.run([] { PlayDaily(plat::local_date()); }).how, Ended::kReturned);
    // Shown until the ENTER prompt leaves the board: the screen as it was at the first key.
    EXPECT_EQ(h.text(40, 2, 18), "            Par: 8");
}

}  // namespace
