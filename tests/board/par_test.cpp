// Par: the press rule of the 6 x 6 grid is invertible modulo 2, 3 and 4 (every single light can be
// turned off, so every board can), the solution found clears the board, and par equals the fewest
// presses that a search through every combination of up to three presses finds.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "board/par.h"

namespace {

// Presses the counts on the lights and says whether every light is then OFF.
bool Clears(Lights lights, const PressCounts& counts, int colours) {
    for (int cell = 0; cell < kLights; ++cell) PressLight(&lights, cell, counts[cell], colours);
    for (int light : lights)
        if (light != 0) return false;
    return true;
}

TEST(Par, ThePressRuleIsInvertibleWithOneTwoAndThreeColours) {
    for (int colours = 1; colours <= 3; ++colours) {
        SCOPED_TRACE(std::to_string(colours) + " colours");
        for (int cell = 0; cell < kLights; ++cell) {
            Lights one{};
            one[cell] = 1;
            const auto counts = SolvePresses(one, colours);
            ASSERT_TRUE(counts.has_value()) << "light " << cell;
            EXPECT_TRUE(Clears(one, *counts, colours)) << "light " << cell;
            for (int c : *counts) EXPECT_TRUE(c >= 0 && c <= colours);
        }
    }
    // The check is of the rule, not a solver that always answers: modulo 13 (twelve colours) the
    // rule's determinant vanishes, and the solver says there is no solution to give.
    Lights one{};
    one[0] = 1;
    EXPECT_FALSE(SolvePresses(one, 12).has_value());
}

TEST(Par, EqualsTheFewestPressesFoundByASearchOfEveryCombinationOfUpToThree) {
    for (int colours = 1; colours <= 3; ++colours) {
        SCOPED_TRACE(std::to_string(colours) + " colours");
        // Every board that up to three presses make, with the fewest presses that make it.
        std::map<Lights, int> fewest{{Lights{}, 0}};
        for (int a = 0; a < kLights; ++a) {
            Lights la{};
            PressLight(&la, a, 1, colours);
            fewest.emplace(la, 1);
        }
        for (int a = 0; a < kLights; ++a)
            for (int b = a; b < kLights; ++b) {
                Lights l{};
                PressLight(&l, a, 1, colours);
                PressLight(&l, b, 1, colours);
                fewest.emplace(l, 2);  // a board already made with fewer keeps its count
            }
        for (int a = 0; a < kLights; ++a)
            for (int b = a; b < kLights; ++b)
                for (int c = b; c < kLights; ++c) {
                    Lights l{};
                    PressLight(&l, a, 1, colours);
                    PressLight(&l, b, 1, colours);
                    PressLight(&l, c, 1, colours);
                    fewest.emplace(l, 3);
                }
        // A board that presses make is solved by the presses that undo them, each colours times.
        for (const auto& [lights, presses] : fewest) {
            Lights inverse{};
            for (int cell = 0; cell < kLights; ++cell) inverse[cell] = (colours + 1 - lights[cell]) % (colours + 1);
            ASSERT_EQ(ParOf(inverse, colours), presses);
        }
        // Boards of five random presses are beyond the search's reach or within it at its count.
        std::mt19937 random(12345);
        for (int n = 0; n < 200; ++n) {
            Lights l{};
            for (int k = 0; k < 5; ++k) PressLight(&l, static_cast<int>(random() % kLights), 1, colours);
            Lights inverse{};
            for (int cell = 0; cell < kLights; ++cell) inverse[cell] = (colours + 1 - l[cell]) % (colours + 1);
            const int par = ParOf(inverse, colours);
            auto found = fewest.find(l);
            if (found != fewest.end())
                EXPECT_EQ(par, found->second);
            else
                EXPECT_GT(par, 3);
            EXPECT_LE(par, 5);
        }
    }
}

TEST(Par, OfABoardFileAsItsReplayBuildsIt) {
    struct Case {
        const char* what;
        int version;
        int colours;
        const char* presses;
        int par;
    };
    const Case cases[] = {
        {"the example board: one more A and two more 0", 1, 2, "A[A", 3},
        {"an empty press list", 1, 3, "", 0},
        {"one colour: a press listed twice in a row is replayed once", 1, 1, "AAB", 2},
        {"one colour: the same press further apart counts twice and cancels", 1, 1, "ABA", 1},
        {"three colours: one press takes three to undo", 1, 3, "A", 3},
        {"a wildcat design: single lights, solved by spreading presses", 2, 1, "A", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardHeader header{};
        header.version = c.version;
        header.colours = c.colours;
        header.presslist = c.presses;
        const int par = BoardPar(header);
        if (c.par >= 0) {
            EXPECT_EQ(par, c.par);
        } else {
            // One light lit alone: its solution clears it, and no fewer presses than its count do.
            const auto counts = SolvePresses(BoardLights(header), c.colours);
            ASSERT_TRUE(counts.has_value());
            EXPECT_TRUE(Clears(BoardLights(header), *counts, c.colours));
            EXPECT_GT(par, 3);
        }
    }
}

}  // namespace
