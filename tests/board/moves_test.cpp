// Move input: which keys press which cell, which are dropped, what the prompt shows, the spread to
// the neighbours (or not, in the wildcat designer), the cue, and the quit key.
#include <string>
#include <vector>

#include "support/board_fixture.h"

namespace {

using MoveTest = boardtest::BoardTest;
using boardtest::Cells;

struct KeyCase {
    std::vector<int> keys;  // typed in order; the last one is taken
    int code;               // GetMove's result
    int y, x;               // the cell pressed
};

// clang-format off
const KeyCase kKeyCases[] = {
    {{'A'}, 'a', 1, 1},
    {{'a'}, 'a', 1, 1},
    {{'F'}, 'f', 1, 6},
    {{'o'}, 'o', 3, 3},
    {{'Z'}, 'z', 5, 2},
    {{'x'}, 'x', 4, 6},
    {{'0'}, 123, 5, 3},
    {{'3'}, 126, 5, 6},
    {{'5'}, 128, 6, 2},
    {{'9'}, 132, 6, 6},
    // Dropped keys, then the one taken.
    {{' ', 13, '!', '[', '{', '`', '@', '/', ':', 27, 8, 200, 'c'}, 'c', 1, 3},
    // Cursor keys: the zero code is dropped and the scan code is judged as a key.
    {{0, 72}, 'h', 2, 2},   // up
    {{0, 80}, 'p', 3, 4},   // down
    {{0, 75}, 'k', 2, 5},   // left
    {{0, 77}, 'm', 3, 1},   // right
    {{0, 59, 'b'}, 'b', 1, 2},  // F1's scan code ';' is dropped too
};
// clang-format on

TEST_F(MoveTest, KeysPressTheirCellAndSpreadOutsideTheWildcatDesigner) {
    for (int m : {1, 2, 3, 5, 4}) {
        for (const KeyCase& c : kKeyCases) {
            SCOPED_TRACE("mode " + std::to_string(m) + ", key " + std::to_string(c.keys.back()));
            mode = static_cast<std::int16_t>(m);
            InitBoard();
            h.clear_tones();
            for (int k : c.keys) h.key(k);
            unsigned char got = 0;
            EXPECT_EQ(h.run([&] { got = GetMove(); }).how, headless::Ended::kReturned);
            EXPECT_EQ(got, c.code);
            EXPECT_EQ(movey, c.y);
            EXPECT_EQ(movex, c.x);
            Cells expected = m == 4 ? Cells{{c.y, c.x}} : Spread(c.y, c.x);
            EXPECT_EQ(Lit(), expected);
            EXPECT_EQ(h.keys_left(), 0u);
            EXPECT_EQ(h.tone_steps(), (std::vector<headless::ToneStep>{{220, 20}}));
            EXPECT_FALSE(h.cursor_visible());
        }
    }
}

TEST_F(MoveTest, CornerEdgeAndInsidePressesChangeThreeFourAndFiveCells) {
    nocolours = 2;
    struct Case {
        char key;
        std::size_t changed;
    };
    for (Case c : {Case{'A', 3}, Case{'9', 3}, Case{'4', 3}, Case{'F', 3}, Case{'C', 4}, Case{'M', 4}, Case{'R', 4},
                   Case{'7', 4}, Case{'O', 5}, Case{'2', 5}}) {
        InitBoard();
        h.key(c.key);
        h.run([] { GetMove(); });
        EXPECT_EQ(Lit().size(), c.changed) << c.key;
        for (auto [y, x] : Lit()) {
            EXPECT_EQ(status[y][x], 1);
            EXPECT_EQ(CellColour(y, x), 9);
        }
    }
}

TEST_F(MoveTest, PromptOnTheMessageLineWithTheCursorShownWhileWaiting) {
    plat::move_cursor(1, 22);
    plat::std_printf("an old message that the prompt wipes out completely, right to the end....!");
    auto r = h.run([] { GetMove(); });
    EXPECT_EQ(r.how, headless::Ended::kKeysRanOut);
    EXPECT_EQ(h.row(22), "MOVE? " + std::string(74, ' '));
    EXPECT_EQ(h.cursor_col(), 7);
    EXPECT_EQ(h.cursor_row(), 22);
    EXPECT_TRUE(h.cursor_visible());
}

TEST_F(MoveTest, DroppedKeysLeaveNoTraceAndTheCursorReturnsToTheAnswerPlace) {
    h.keys(" !{");
    auto r = h.run([] { GetMove(); });
    EXPECT_EQ(r.how, headless::Ended::kKeysRanOut);
    EXPECT_EQ(h.row(22), "MOVE? " + std::string(74, ' '));
    EXPECT_EQ(h.cursor_col(), 7);
    EXPECT_TRUE(h.tone_log().empty());
    EXPECT_TRUE(Lit().empty());
}

TEST_F(MoveTest, FullStopChangesNothingAndKeepsTheLastMove) {
    movex = 4;
    movey = 2;
    h.keys(".");
    unsigned char got = 0;
    h.run([&] { got = GetMove(); });
    EXPECT_EQ(got, '.');
    EXPECT_EQ(movex, 4);
    EXPECT_EQ(movey, 2);
    EXPECT_TRUE(Lit().empty());
    EXPECT_TRUE(h.tone_log().empty());
    EXPECT_FALSE(h.cursor_visible());
}

TEST_F(MoveTest, ThePressedCellsAreRedrawnAndNothingElseOnTheBoardScreen) {
    nocolours = 3;
    mode = 1;
    lives = 3;
    DisplayBoard();
    std::vector<std::string> before;
    for (int r = 1; r <= 25; ++r) before.push_back(h.row(r));
    h.keys("Q");
    h.run([] { GetMove(); });
    for (int r = 1; r <= 25; ++r) {
        if (r == 22) continue;
        EXPECT_EQ(h.row(r), before[static_cast<std::size_t>(r - 1)]) << "row " << r;
    }
    for (auto [y, x] : Spread(3, 5)) EXPECT_EQ(CellColour(y, x), 9);
    EXPECT_EQ(CellColour(3, 3), 8);
}

}  // namespace
