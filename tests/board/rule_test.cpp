// The board's rule on its own: a press's reach at a corner, an edge and inside, counting modulo
// colours + 1, one press in the grid's states, and the replay of a press list with its quirks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/rule.h"

namespace {

// Five slots hold the most a press can reach, the light itself and four neighbours. Only the first
// count entries are copied out, so the unfilled rest of the array is never read, and a count of 0
// gives an empty vector.
std::vector<int> Reach(int n, bool spread) {
    int reached[5];
    const int count = PressReach(n, spread, reached);
    return std::vector<int>(reached, reached + count);
}

// Lights are numbered 1 to 36 row by row, six to a row, so below is n + 6, above n - 6, right n +
// 1 and left n - 1: light 15 gives 15, 21, 9, 16, 14. The vectors are compared element by element,
// so the order counts as well as the set.
TEST(Rule, APressReachesItsLightThenBelowAboveRightAndLeftOnTheGrid) {
    struct Case {
        const char* what;
        int n;
        bool spread;
        std::vector<int> reached;
    };
    // The row ends matter most: F is 6 and must not reach 7, which is next in number but opens the
    // row below. A number outside 1 to 36 reaches nothing.
    const Case cases[] = {
        {"corner A", 1, true, {1, 7, 2}},
        {"corner F", 6, true, {6, 12, 5}},
        {"corner 4", 31, true, {31, 25, 32}},
        {"corner 9", 36, true, {36, 30, 35}},
        {"top edge C", 3, true, {3, 9, 4, 2}},
        {"left edge M", 13, true, {13, 19, 7, 14}},
        {"right edge R", 18, true, {18, 24, 12, 17}},
        {"bottom edge 6", 33, true, {33, 27, 34, 32}},
        {"inside O", 15, true, {15, 21, 9, 16, 14}},
        {"wildcat: the light alone", 15, false, {15}},
        {"wildcat corner", 36, false, {36}},
        {"no light", 0, true, {}},
        {"past the last light", 37, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Reach(c.n, c.spread), c.reached);
    }
}

TEST(Rule, PressesCountModuloColoursPlusOne) {
    struct Case {
        int light, count, colours, after;
    };
    // Light 2 pressed 7 times with three colours is 9 modulo 4, so 1. Negative counts go backwards
    // and must still land in 0 to colours: 0 - 5 modulo 3 is 1, where the plain % operator would
    // leave -2.
    const Case cases[] = {
        {0, 1, 1, 1}, {1, 1, 1, 0}, {0, 2, 1, 0},  {1, 1, 2, 2},  {2, 1, 2, 0},  {3, 1, 3, 0},
        {0, 4, 3, 0}, {2, 7, 3, 1}, {0, -1, 3, 3}, {1, -1, 3, 0}, {0, -5, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdvanceLight(c.light, c.count, c.colours), c.after)
            << c.light << " + " << c.count << " with " << c.colours << " colours";

    // colours + 1 presses of any light, spread or not, leave every board as it was.
    for (int colours = 1; colours <= 3; ++colours)
        for (bool spread : {true, false}) {
            // Overlapping presses give a starting board with lit lights, so a rule that merely
            // reset lights to 0 would not pass.
            Lights lights{};
            PressLights(&lights, 8, 1, colours, true);
            PressLights(&lights, 9, 2, colours, true);
            const Lights before = lights;
            for (int n = 1; n <= kLights; ++n) PressLights(&lights, n, colours + 1, colours, spread);
            EXPECT_EQ(lights, before) << colours << " colours";
        }
}

TEST(Rule, OnePressOfAGridStateGoesRoundOffAndTheColours) {
    struct Case {
        // Grid states use -1 for OFF and 1 upwards for colours, unlike Lights, where 0 is off. The
        // step after the last colour therefore goes to -1 and never shows 0.
        int state, colours, after;
    };
    const Case cases[] = {
        {-1, 1, 1}, {1, 1, -1},                          // one colour: OFF and lit swap
        {-1, 2, 1}, {1, 2, 2},  {2, 2, -1},              // two
        {-1, 3, 1}, {1, 3, 2},  {2, 3, 3},  {3, 3, -1},  // three
        {3, 2, -1}, {2, 1, -1}, {3, 1, -1},              // left from a larger count: OFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextState(c.state, c.colours), c.after) << c.state << " with " << c.colours << " colours";
}

TEST(Rule, TheReplayPassesOverARepeatWithOneColourAndStopsAtTheEnd) {
    struct Case {
        const char* what;
        int colours;
        // The reader below has no bounds check, so each list needs its 0.
        std::vector<int> list;  // ends at its first 0
        std::vector<int> pressed;
    };
    const Case cases[] = {
        {"one colour: a light again just after itself is passed over", 1, {1, 1, 2, 0}, {1, 2}},
        {"one colour: further apart it is pressed again", 1, {1, 2, 1, 0}, {1, 2, 1}},
        {"one colour: three in a row press once", 1, {5, 5, 5, 0}, {5}},
        {"two colours: every press counts", 2, {1, 1, 2, 0}, {1, 1, 2}},
        {"three colours", 3, {7, 7, 0}, {7, 7}},
        {"nothing after the end", 2, {3, 0, 4, 0}, {3}},
        {"an empty list", 1, {0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Captured by reference, so each call of the reader hands out the next number.
        std::size_t at = 0;
        std::vector<int> pressed;
        ReplayPresses(
            c.colours, [&] { return c.list[at++]; }, [&](int n) { pressed.push_back(n); });
        EXPECT_EQ(pressed, c.pressed);
    }
}

TEST(Rule, ALightsReplayBuildsTheBoardOfItsPressList) {
    // Dark lights are left out, so comparing the string checks all 36 lights, and a blank board
    // gives an empty string.
    auto lit = [](const Lights& lights) {
        std::string s;
        for (int n = 1; n <= kLights; ++n)
            if (lights[static_cast<std::size_t>(n - 1)] != 0)
                s += std::string(s.empty() ? "" : " ") + LightLabel(n) + "=" +
                     std::to_string(lights[static_cast<std::size_t>(n - 1)]);
        return s;
    };
    struct Case {
        const char* what;
        const char* presslist;
        int colours;
        bool spread;
        const char* lit;  // each lit light's label and state, in reading order
    };
    // A code less 64 is the light's number, so '[' (91) is light 27, labelled 0. In "A[A" the two
    // A presses bring A, B and G to 2, and light 27 brings itself, 6, U, 1 and Z to 1. In "A A@e"
    // the blank does not break the repeat: were the second A pressed, one colour would turn all
    // three lights off again.
    const Case cases[] = {
        {"A spreads to B and G", "A", 1, true, "A=1 B=1 G=1"},
        {"one colour: A listed twice in a row is pressed once", "AA", 1, true, "A=1 B=1 G=1"},
        {"one colour: A, B, A leave B's press alone", "ABA", 1, true, "A=1 B=1 C=1 H=1"},
        {"two colours: A twice", "AA", 2, true, "A=2 B=2 G=2"},
        {"the example board: A, 0, A with two colours", "A[A", 2, true, "A=2 B=2 G=2 U=1 Z=1 0=1 1=1 6=1"},
        {"wildcat: the light alone", "Ad", 3, false, "A=1 9=1"},
        {"codes that are no light are passed over, the repeat rule across them", "A A@e", 1, true, "A=1 B=1 G=1"},
        {"an empty list", "", 3, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lit(ReplayLights(c.presslist, c.colours, c.spread)), c.lit);
    }
}

}  // namespace
