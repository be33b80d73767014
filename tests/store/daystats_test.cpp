// The record of the days' boards: the statistics a history of solves adds up to, the file as written,
// and the reader against damaged and huge files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/daystats.h"
#include "support/harness.h"

namespace {

using support::read_file;
using support::write_file;

// One day of a history: its date, presses over par (-1 played but not solved), solved on its day.
struct Day {
    plat::Date day;
    int overpar;
    bool ontheday;
};

struct History {
    const char* what;
    std::vector<Day> days;
    plat::Date today;
    DayStats expected;
};

TEST(DayStats, AHistoryAddsUpToItsCountsAndStreaks) {
    const std::vector<History> table = {
        {"nothing played", {}, {2026, 12, 25}, {0, 0, 0, 0, 0, {0, 0, 0, 0}}},
        {"three days in a row across a month's end, up to today",
         {{{2026, 11, 29}, 0, true}, {{2026, 11, 30}, 1, true}, {{2026, 12, 1}, 5, true}},
         {2026, 12, 1},
         {3, 3, 1, 3, 3, {1, 1, 0, 1}}},
        {"across a year's end, up to yesterday: the streak stands",
         {{{2026, 12, 31}, 0, true}, {{2027, 1, 1}, 2, true}},
         {2027, 1, 2},
         {2, 2, 1, 2, 2, {1, 0, 1, 0}}},
        {"a missed day breaks the streak; the longest stays",
         {{{2026, 12, 1}, 0, true}, {{2026, 12, 2}, 0, true}, {{2026, 12, 3}, 0, true}, {{2026, 12, 5}, 0, true}},
         {2026, 12, 5},
         {4, 4, 4, 1, 3, {4, 0, 0, 0}}},
        {"a day played and not solved breaks it too",
         {{{2026, 12, 1}, 0, true}, {{2026, 12, 2}, -1, false}, {{2026, 12, 3}, 3, true}},
         {2026, 12, 3},
         {3, 2, 1, 1, 1, {1, 0, 0, 1}}},
        {"a past day solved later counts, but not in the streak",
         {{{2026, 12, 1}, 0, true}, {{2026, 12, 2}, 0, false}, {{2026, 12, 3}, 0, true}},
         {2026, 12, 3},
         {3, 3, 3, 1, 1, {3, 0, 0, 0}}},
        {"two days since the last solve: no streak now",
         {{{2026, 12, 1}, 0, true}, {{2026, 12, 2}, 0, true}},
         {2026, 12, 4},
         {2, 2, 2, 0, 2, {2, 0, 0, 0}}},
        {"a leap day between",
         {{{2028, 2, 28}, 0, true}, {{2028, 2, 29}, 0, true}, {{2028, 3, 1}, 0, true}},
         {2028, 3, 1},
         {3, 3, 3, 3, 3, {3, 0, 0, 0}}},
    };
    for (const History& row : table) {
        SCOPED_TRACE(row.what);
        std::vector<DayRecord> days;
        for (const Day& d : row.days) days.push_back({d.day, d.overpar, d.ontheday});
        const DayStats got = CountDays(days, row.today);
        EXPECT_EQ(got.played, row.expected.played);
        EXPECT_EQ(got.solved, row.expected.solved);
        EXPECT_EQ(got.atpar, row.expected.atpar);
        EXPECT_EQ(got.streak, row.expected.streak);
        EXPECT_EQ(got.longest, row.expected.longest);
        EXPECT_EQ(got.over, row.expected.over);
    }
}

TEST(DayStats, NotedDaysAreKeptPerColourCountAndADayCountsByItsFirstSolve) {
    support::Harness h;
    ASSERT_TRUE(NoteDay(3, {2026, 12, 25}, -1, true));  // played
    ASSERT_TRUE(NoteDay(3, {2026, 12, 25}, 1, true));   // solved one over par
    ASSERT_TRUE(NoteDay(3, {2026, 12, 25}, 0, true));   // solved again at par: no change
    ASSERT_TRUE(NoteDay(3, {2026, 12, 20}, 0, false));  // a past day, solved at once
    ASSERT_TRUE(NoteDay(1, {2026, 12, 25}, -1, true));  // another colour count, played only
    EXPECT_EQ(read_file("daily3.sav"), "2026-12-20\r\n0\r\n0\r\n2026-12-25\r\n1\r\n1\r\n");
    EXPECT_EQ(read_file("daily1.sav"), "2026-12-25\r\n-1\r\n0\r\n");
    EXPECT_FALSE(support::file_exists("daily2.sav"));

    const DayStats three = CountDays(GetDays(3), {2026, 12, 25});
    EXPECT_EQ(three.played, 2);
    EXPECT_EQ(three.solved, 2);
    EXPECT_EQ(three.atpar, 1);
    EXPECT_EQ(three.streak, 1);
    EXPECT_EQ(DayStatsLines(three), (std::vector<std::string>{
                                        "Played 2, solved 2, at par 1. Streak 1, longest 1.",
                                        "Presses over par: at par 1, +1 1, +2 0, +3 or more 0.",
                                    }));
    const DayStats one = CountDays(GetDays(1), {2026, 12, 25});
    EXPECT_EQ(one.played, 1);
    EXPECT_EQ(one.solved, 0);
}

TEST(DayStats, TheReaderIsLenientAndBounded) {
    support::Harness h;
    // Bare line ends, blanks before numbers, padding blank lines, a date that is no date, a record cut
    // short, a day twice (its solved record stands), and days out of order.
    write_file("daily2.sav",
               "2026-12-25\n -1\n0\n\r\n\r\n2026-02-30\n0\n1\n2026-12-24\n2\n1\n2026-12-25\n0\n1\n"
               "2026-12-23\n0");
    const std::vector<DayRecord> days = GetDays(2);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(DayNumber(days[0].day), DayNumber({2026, 12, 23}));
    EXPECT_EQ(days[0].overpar, 0);
    EXPECT_FALSE(days[0].ontheday);  // its last line is missing
    EXPECT_EQ(DayNumber(days[2].day), DayNumber({2026, 12, 25}));
    EXPECT_EQ(days[2].overpar, 0);
    EXPECT_TRUE(days[2].ontheday);

    // One line running on for more than the reader's budget: reading ends there, as at the file's end.
    write_file("daily1.sav", std::string(8 << 20, '7') + "\n2026-12-25\n0\n1\n");
    EXPECT_TRUE(GetDays(1).empty());

    // More days than a record keeps: no more than the bound are taken.
    std::string many;
    for (int k = 0; k < kDayRecordsMost + 100; ++k) many += "2026-12-25\n0\n1\n";
    write_file("daily3.sav", many);
    EXPECT_EQ(GetDays(3).size(), 1u);  // one day, however often it is written
}

TEST(DayStats, DatesAndDayNumbers) {
    EXPECT_EQ(DayNumber({2000, 1, 1}), 0);
    EXPECT_EQ(DayNumber({2000, 3, 1}), 60);  // 2000 was a leap year
    EXPECT_EQ(DayNumber({2026, 12, 25}) - DayNumber({2026, 12, 24}), 1);
    EXPECT_EQ(DayNumber({2027, 1, 1}) - DayNumber({2026, 12, 31}), 1);
    EXPECT_TRUE(IsDate({2028, 2, 29}));
    EXPECT_FALSE(IsDate({2027, 2, 29}));
    EXPECT_FALSE(IsDate({2100, 2, 29}));
    EXPECT_FALSE(IsDate({2026, 4, 31}));
    EXPECT_FALSE(IsDate({2026, 13, 1}));
}

}  // namespace
