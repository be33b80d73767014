// The settings file: the defaults written byte for byte on a first start, files read back value by
// value, and damaged or hand-edited files turned into settings the game can run with.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

#include "core/state.h"
#include "modes/normal.h"
#include "platform/faults.h"
#include "store/settings.h"
#include "support/game.h"
#include "support/harness.h"

namespace {

using support::read_file;
using support::write_file;
using namespace std::string_literals;

constexpr const char* kDefaultFile = "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n";

// The seven settings in file order: ON colours 1-3, nocolours, firstlevel, GRACE, XLIFE.
using Values = std::array<int, 7>;
constexpr Values kDefaults = {9, 12, 14, 1, 1, 8, 5};

void Scribble() {
    lightcolour[0] = 99;
    lightcolour[1] = lightcolour[2] = lightcolour[3] = -7;
    nocolours = firstlevel = GRACE = XLIFE = -7;
}

Values Loaded() { return {lightcolour[1], lightcolour[2], lightcolour[3], nocolours, firstlevel, GRACE, XLIFE}; }

TEST(Settings, FirstStartWritesTheDefaultFileByteForByte) {
    support::Harness h;
    Scribble();
    GetSettings();
    EXPECT_EQ(Loaded(), kDefaults);
    EXPECT_EQ(lightcolour[0], 8);
    EXPECT_EQ(read_file("quendar.cfg"), kDefaultFile);
    EXPECT_EQ(read_file("quendar.cfg").size(), 23u);
    EXPECT_EQ(reading, nullptr);
}

TEST(Settings, UnwritableDirectoryStillGivesTheDefaults) {
    support::Harness h;
    plat::file_faults().fail_create = true;
    Scribble();
    GetSettings();
    EXPECT_EQ(Loaded(), kDefaults);
    EXPECT_EQ(lightcolour[0], 8);
    EXPECT_FALSE(support::file_exists("quendar.cfg"));
    EXPECT_EQ(reading, nullptr);

    Scribble();
    EXPECT_FALSE(InitSettings());
    EXPECT_EQ(Loaded(), kDefaults);
}

TEST(Settings, InitSettingsReplacesAnExistingFile) {
    support::Harness h;
    write_file("quendar.cfg", "10\r\n13\r\n15\r\n3\r\n4\r\n2\r\n12\r\nmore\r\n");
    Scribble();
    EXPECT_TRUE(InitSettings());
    EXPECT_EQ(Loaded(), kDefaults);
    EXPECT_EQ(lightcolour[0], 8);
    EXPECT_EQ(read_file("quendar.cfg"), kDefaultFile);
}

struct LoadCase {
    const char* what;
    std::string file;
    Values expected;
};

// Loads each case's file into values scribbled over beforehand: the values expected, the OFF colour
// 8, the file closed, and the file left as it was (loading never rewrites a file that was there).
template <std::size_t N>
void ExpectLoads(const LoadCase (&cases)[N]) {
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        support::Harness h;
        write_file("quendar.cfg", c.file);
        Scribble();
        GetSettings();
        EXPECT_EQ(Loaded(), c.expected);
        EXPECT_EQ(lightcolour[0], 8);
        EXPECT_EQ(reading, nullptr);
        EXPECT_EQ(read_file("quendar.cfg"), c.file);
    }
}

TEST(Settings, LoadsAndRepairsFiles) {
    // clang-format off
    const LoadCase cases[] = {
        {"the settings screen's own output", "10\r\n13\r\n15\r\n3\r\n4\r\n2\r\n12\r\n", {10, 13, 15, 3, 4, 2, 12}},
        {"bare LF line ends", "10\n13\n15\n3\n4\n2\n12\n", {10, 13, 15, 3, 4, 2, 12}},
        {"no line end after the last value", "1\r\n2\r\n3\r\n2\r\n15\r\n15\r\n15", {1, 2, 3, 2, 15, 15, 15}},
        {"a blank and one digit, a sign, trailing junk", " 6\r\n+4\r\n11x\r\n2\r\n 3\r\n5 moves\r\n7\r\n",
         {6, 4, 11, 2, 3, 5, 7}},
        {"lines after the seventh are ignored", "10\r\n13\r\n15\r\n3\r\n4\r\n2\r\n12\r\n1\r\n1\r\n",
         {10, 13, 15, 3, 4, 2, 12}},
        {"a long line does not shift the values after it", "9\r\n0012\r\n14          \r\n2\r\n100\r\n8\r\n5\r\n",
         {9, 12, 14, 2, 100, 8, 5}},
        {"a line longer than a value line needs, with a remark", "9\r\n12\r\n14\r\n2\r\n3\r\n4"
         "    extra moves, as many as a careful player likes to have\r\n6\r\n", {9, 12, 14, 2, 3, 4, 6}},
        {"valid but unusual values are kept", "9\r\n12\r\n14\r\n1\r\n1\r\n30\r\n1\r\n", {9, 12, 14, 1, 1, 30, 1}},
        {"a huge number is held to the top of its setting",
         "9\r\n12\r\n14\r\n1\r\n99999999999999999999\r\n8\r\n5\r\n", {9, 12, 14, 1, 999, 8, 5}},
        {"empty file", "", kDefaults},
        {"fewer than seven lines keep the defaults for the rest", "10\r\n13\r\n", {10, 13, 14, 1, 1, 8, 5}},
        {"six lines", "10\r\n13\r\n15\r\n3\r\n4\r\n2\r\n", {10, 13, 15, 3, 4, 2, 5}},
        {"lines without digits", "x\r\n\r\n-\r\nabc\r\n \r\n?\r\n\r\n", {1, 2, 3, 1, 1, 8, 5}},
        {"colour count out of range, high", "9\r\n12\r\n14\r\n4\r\n1\r\n8\r\n5\r\n", kDefaults},
        {"colour count out of range, low", "9\r\n12\r\n14\r\n-1\r\n1\r\n8\r\n5\r\n", kDefaults},
        {"depth, extra moves and extra-life gap below 1", "9\r\n12\r\n14\r\n3\r\n0\r\n-2\r\n0\r\n",
         {9, 12, 14, 3, 1, 8, 5}},
        {"ON colours 7, 8 and 0", "7\r\n8\r\n0\r\n2\r\n1\r\n8\r\n5\r\n", {1, 2, 3, 2, 1, 8, 5}},
        {"ON colour above 15", "16\r\n9\r\n1\r\n3\r\n1\r\n8\r\n5\r\n", {2, 9, 1, 3, 1, 8, 5}},
        {"ON colour 1 given twice", "12\r\n12\r\n14\r\n3\r\n1\r\n8\r\n5\r\n", {12, 1, 14, 3, 1, 8, 5}},
        {"ON colour 3 repeats ON colour 1", "14\r\n12\r\n14\r\n3\r\n1\r\n8\r\n5\r\n", {14, 12, 1, 3, 1, 8, 5}},
        {"all three ON colours alike", "5\r\n5\r\n5\r\n3\r\n1\r\n8\r\n5\r\n", {5, 1, 2, 3, 1, 8, 5}},
        {"a replacement avoids a later colour", "0\r\n1\r\n2\r\n3\r\n1\r\n8\r\n5\r\n", {3, 1, 2, 3, 1, 8, 5}},
    };
    // clang-format on
    ExpectLoads(cases);
}

// Hand-edited counts at the ends of 16 bits are held to what a normal game can play: each count
// within 1 to 999, so that the move budget (colours x level + extra moves) starts above zero and far
// below the 16-bit top with any colour count the settings screen may later choose.
TEST(Settings, ExtremeCountsAreHeldToPlayableValues) {
    // clang-format off
    const LoadCase cases[] = {
        {"every count at the 16-bit top", "9\r\n12\r\n14\r\n3\r\n32767\r\n32767\r\n32767\r\n",
         {9, 12, 14, 3, 999, 999, 999}},
        {"every count at the 16-bit bottom", "9\r\n12\r\n14\r\n3\r\n-32768\r\n-32768\r\n-32768\r\n",
         {9, 12, 14, 3, 1, 8, 5}},
        {"just above the tops", "9\r\n12\r\n14\r\n2\r\n1000\r\n1000\r\n1000\r\n", {9, 12, 14, 2, 999, 999, 999}},
        {"the tops themselves", "9\r\n12\r\n14\r\n2\r\n999\r\n999\r\n999\r\n", {9, 12, 14, 2, 999, 999, 999}},
        {"the lowest playable counts", "9\r\n12\r\n14\r\n1\r\n1\r\n1\r\n1\r\n", {9, 12, 14, 1, 1, 1, 1}},
        {"zero counts", "9\r\n12\r\n14\r\n1\r\n0\r\n0\r\n0\r\n", {9, 12, 14, 1, 1, 8, 5}},
        {"ON colours and count at the 16-bit ends", "32767\r\n-32768\r\n32767\r\n32767\r\n1\r\n8\r\n5\r\n",
         {1, 2, 3, 1, 1, 8, 5}},
    };
    // clang-format on
    ExpectLoads(cases);
}

// The first board of a normal game under the largest counts a file can give: its budget is the whole
// 3 x 999 + 999 moves, shown as such, never wrapped to a negative or a zero budget.
TEST(Settings, TheLargestCountsGiveANormalGameItsFullBudget) {
    struct Case {
        const char* colours;
        const char* budget;
    };
    const Case cases[] = {{"3", "3996"}, {"2", "2997"}, {"1", "1016"}};  // one colour: level held at 17
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        support::Harness h;
        support::ResetGame(1);  // a normal game from a fresh start, whatever a test before left
        write_file("quendar.cfg", "9\r\n12\r\n14\r\n"s + c.colours + "\r\n32767\r\n32767\r\n32767\r\n");
        GetSettings();
        h.keys(".\r");  // quit at once; the top ten then waits for ENTER
        ASSERT_EQ(h.run(PlayGame).how, headless::Ended::kReturned);
        EXPECT_EQ(h.text(50, 2, 22), "Remaining Moves: "s + c.budget + " ");
    }
}

TEST(Settings, FileNameMatchesWhateverItsCase) {
    support::Harness h;
    write_file("QUENDAR.CFG", "10\r\n13\r\n15\r\n3\r\n4\r\n2\r\n12\r\n");
    Scribble();
    GetSettings();
    EXPECT_EQ(Loaded(), (Values{10, 13, 15, 3, 4, 2, 12}));
}

TEST(Settings, EveryValueTheSettingsScreenProducesReadsBack) {
    support::Harness h;
    const int colours[] = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15};
    for (int n = 1; n <= 3; ++n) {
        for (int a : colours) {
            int b = a == 15 ? 1 : a + 1 == 7 ? 9 : a + 1;
            int c = b == 15 ? 1 : b + 1 == 7 ? 9 : b + 1;
            int level = a, grace = a > 1 ? a : 2, xlife = a > 5 ? a : 5;
            write_file("quendar.cfg", std::to_string(a) + "\r\n" + std::to_string(b) + "\r\n" + std::to_string(c) +
                                          "\r\n" + std::to_string(n) + "\r\n" + std::to_string(level) + "\r\n" +
                                          std::to_string(grace) + "\r\n" + std::to_string(xlife) + "\r\n");
            Scribble();
            GetSettings();
            EXPECT_EQ(Loaded(), (Values{a, b, c, n, level, grace, xlife})) << "colour " << a << " count " << n;
        }
    }
}

}  // namespace
