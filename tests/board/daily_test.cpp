// Today's board: the table of dates and their boards that every build must deal alike, the depth
// over the week, a board that changes from day to day and with the colour count, and the shared
// result line.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "board/daily.h"
#include "board/par.h"

namespace {

// Holds the dealt boards to fixed rows from a text file and to rules that must be true over two
// years of dates. A Dealt is one such row: the date and colour count to deal with, then the
// presses and par to expect. Table parses the rows for the first test; the others work from dates
// written in the code and do not need the file.
struct Dealt {
    plat::Date date;
    int colours;
    std::string presses;
    int par;
};

std::vector<Dealt> Table() {
    // The macro must be a string literal, as it is joined to the path at compile time. A file that
    // cannot be opened yields no rows, which the caller's size check catches.
    std::ifstream in(QUENDAR_SOURCE_DIR "/tests/board/daily_boards.txt");
    std::vector<Dealt> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Dealt row{};
        char dash = 0;
        // The dashes are read as characters of their own; otherwise the month in 2026-12-25 would
        // be read as -12.
        words >> row.date.year >> dash >> row.date.month >> dash >> row.date.day >> row.colours >> row.presses >>
            row.par;
        rows.push_back(row);
    }
    return rows;
}

TEST(Daily, TheTableOfDatesDealsItsBoardsWithTheirPar) {
    const std::vector<Dealt> table = Table();
    // Without a least size, an empty table would pass with nothing compared.
    ASSERT_GE(table.size(), 10u);
    for (const Dealt& row : table) {
        const std::string name = DailyName(row.date);
        SCOPED_TRACE(name + " with " + std::to_string(row.colours) + " colours");
        const BoardHeader board = DailyBoard(row.date, row.colours);
        EXPECT_EQ(board.presslist, row.presses);
        EXPECT_EQ(BoardPar(board), row.par);
        EXPECT_EQ(board.version, 1);
        EXPECT_EQ(board.colours, row.colours);
        char title[40];
        std::snprintf(title, sizeof title, "Board of the day %04d-%02d-%02d", row.date.year, row.date.month,
                      row.date.day);
        EXPECT_STREQ(board.title, title);
    }
    EXPECT_EQ(DailyName({2026, 12, 25}), "d261225");
    EXPECT_EQ(DailyName({2000, 1, 1}), "d000101");
}

TEST(Daily, DeeperOverTheWeekAndAnotherBoardEveryDay) {
    // Known weekdays, Monday 0.
    EXPECT_EQ(Weekday({2026, 12, 21}), 0);
    EXPECT_EQ(Weekday({2026, 12, 25}), 4);
    EXPECT_EQ(Weekday({2000, 1, 1}), 5);
    EXPECT_EQ(Weekday({2028, 2, 29}), 1);
    EXPECT_EQ(Weekday({1970, 1, 1}), 3);
    const int week[7] = {4, 5, 6, 7, 8, 10, 12};
    // Day 21 + k runs from Monday the 21st to Sunday the 27th, so it stays inside December.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(DailyDepth({2026, 12, 21 + k}), week[k]);

    for (int colours = 1; colours <= 3; ++colours) {
        SCOPED_TRACE(std::to_string(colours) + " colours");
        std::string yesterday;
        std::set<std::string> seen;
        int days = 0;
        // Stopping at day 28 keeps every date real without month lengths: 2 x 12 x 28 = 672 boards
        // for each colour count.
        for (int year = 2026; year <= 2027; ++year)
            for (int month = 1; month <= 12; ++month)
                for (int day = 1; day <= 28; ++day) {
                    const plat::Date date{year, month, day};
                    const BoardHeader board = DailyBoard(date, colours);
                    const std::string& presses = board.presslist;
                    EXPECT_NE(presses, yesterday);
                    yesterday = presses;
                    seen.insert(presses);
                    ++days;
                    // A press list the designer could have written, and as deep as the day says.
                    EXPECT_LE(presses.size(), 39u);
                    // The set counts a light once however often it is pressed, so depth means
                    // different lights, not presses.
                    std::set<char> lights(presses.begin(), presses.end());
                    EXPECT_EQ(static_cast<int>(lights.size()), DailyDepth(date));
                    // The colour test sits in the loop condition, so with two or three colours the
                    // loop makes no pass and a light may follow itself.
                    for (std::size_t k = 1; colours == 1 && k < presses.size(); ++k)
                        EXPECT_NE(presses[k], presses[k - 1]);
                    const int par = BoardPar(board);
                    // On a Sunday with three colours par must lie from 12 to 36; with one colour
                    // both limits meet and par equals the depth.
                    EXPECT_GE(par, DailyDepth(date));
                    EXPECT_LE(par, colours * DailyDepth(date));
                }
        EXPECT_EQ(static_cast<int>(seen.size()), days);  // no two days alike
    }
    EXPECT_NE(DailyBoard({2026, 12, 25}, 1).presslist, DailyBoard({2026, 12, 25}, 2).presslist);
}

TEST(Daily, TheResultLine) {
    EXPECT_EQ(ResultLine({2026, 12, 25}, 3, 14, 12), "DELUXE QUENDAR 2026-12-25, 3 colours: 14 presses, par 12");
    EXPECT_EQ(ResultLine({2027, 1, 4}, 1, 1, 1), "DELUXE QUENDAR 2027-01-04, 1 colour: 1 press, par 1");
    // The largest signed 16-bit count must appear with all five digits.
    EXPECT_EQ(ResultLine({2027, 1, 4}, 2, 32767, 9), "DELUXE QUENDAR 2027-01-04, 2 colours: 32767 presses, par 9");
}

}  // namespace
