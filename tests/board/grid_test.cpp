// The grid: cell labels and the three codes of a cell, the reset, one press through each colour
// cycle with its redraw, the ring that no press reaches, and the solved test.
#include <cctype>
#include <string>

#include "board/rule.h"
#include "support/board_fixture.h"

namespace {

using GridTest = boardtest::BoardTest;
using boardtest::kBlock;

// Every cell by row as the player sees the board: its labels, its cell codes as board files hold
// them, and its move codes.
TEST_F(GridTest, EveryCellHasItsLabelCellCodeAndMoveCode) {
    struct Row {
        const char* labels;
        const char* cellcodes;
        int movecodes[6];
    };
    const Row rows[6] = {
        {"ABCDEF", "ABCDEF", {'a', 'b', 'c', 'd', 'e', 'f'}},  {"GHIJKL", "GHIJKL", {'g', 'h', 'i', 'j', 'k', 'l'}},
        {"MNOPQR", "MNOPQR", {'m', 'n', 'o', 'p', 'q', 'r'}},  {"STUVWX", "STUVWX", {'s', 't', 'u', 'v', 'w', 'x'}},
        {"YZ0123", "YZ[\\]^", {'y', 'z', '{', '|', '}', '~'}}, {"456789", "_`abcd", {127, 128, 129, 130, 131, 132}},
    };
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 6; ++x) {
            const char label = rows[y - 1].labels[x - 1];
            const char cellcode = rows[y - 1].cellcodes[x - 1];
            const int movecode = rows[y - 1].movecodes[x - 1];
            SCOPED_TRACE(std::string("cell ") + label);
            EXPECT_EQ(board[y][x], label);
            EXPECT_EQ(CellCode(y, x), cellcode);
            EXPECT_EQ(CellLabel(cellcode), label);
            std::int16_t my = -5, mx = -5;
            MovePosition(static_cast<unsigned char>(movecode), &my, &mx);
            EXPECT_EQ(my, y);
            EXPECT_EQ(mx, x);
            // The move code and the cell code of the same cell, either way, and from its typed label.
            EXPECT_EQ(CellMove(cellcode), movecode);
            EXPECT_EQ(MoveCell(static_cast<unsigned char>(movecode)), cellcode);
            EXPECT_EQ(LabelMove(label), movecode);
            const char lower = label >= 'A' ? static_cast<char>(std::tolower(label)) : label;
            EXPECT_EQ(LabelMove(lower), movecode);
        }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(board[0][i], ' ');
        EXPECT_EQ(board[7][i], ' ');
        EXPECT_EQ(board[i][0], ' ');
        EXPECT_EQ(board[i][7], ' ');
    }
}

TEST_F(GridTest, NamedCellsConvertToTheirCodes) {
    struct Case {
        char label;
        int y, x;
        int n;  // the light's number in reading order
        char cellcode;
        int movecode;
    };
    const Case cases[] = {
        {'A', 1, 1, 1, 'A', 'a'},  {'F', 1, 6, 6, 'F', 'f'},  {'Z', 5, 2, 26, 'Z', 'z'},
        {'0', 5, 3, 27, '[', 123}, {'5', 6, 2, 32, '`', 128}, {'9', 6, 6, 36, 'd', 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.label));
        EXPECT_EQ(board[c.y][c.x], c.label);
        EXPECT_EQ(CellCode(c.y, c.x), c.cellcode);
        EXPECT_EQ(CellLabel(c.cellcode), c.label);
        std::int16_t y = 0, x = 0;
        MovePosition(static_cast<unsigned char>(c.movecode), &y, &x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(x, c.x);
        // The rule's own numbering, both ways, and the label and codes of the number.
        EXPECT_EQ(LightNumber(c.y, c.x), c.n);
        EXPECT_EQ(RowOfLight(c.n), c.y);
        EXPECT_EQ(ColumnOfLight(c.n), c.x);
        EXPECT_EQ(LightLabel(c.n), c.label);
        EXPECT_EQ(LabelLight(c.label), c.n);
        EXPECT_EQ(LightCode(c.n), c.cellcode);
        EXPECT_EQ(CodeLight(c.cellcode), c.n);
        EXPECT_EQ(LightMove(c.n), c.movecode);
        EXPECT_EQ(MoveLight(c.movecode), c.n);
    }
}

TEST_F(GridTest, ConversionsOutsideTheGridGiveNoCell) {
    EXPECT_EQ(CellCode(0, 3), ' ');
    EXPECT_EQ(CellCode(7, 7), ' ');
    EXPECT_EQ(CellCode(3, 0), ' ');
    for (int c : {32, 64, 101, 48, 200}) {
        char code = static_cast<char>(c);
        EXPECT_EQ(CellLabel(code), ' ') << static_cast<int>(code);
    }
    for (char key : {'.', ' ', '@', '[', '`', '{', '/', ':', '\0', '\r'})
        EXPECT_EQ(LabelMove(key), 0) << static_cast<int>(key);
    for (int code : {0, int{'.'}, 96, 133, 255}) {
        std::int16_t y = 9, x = 9;
        MovePosition(static_cast<unsigned char>(code), &y, &x);
        EXPECT_EQ(y, 0) << code;  // a ring place: Update ignores it, board[][] holds a blank there
        EXPECT_EQ(x, 0) << code;
    }
    // The rule's answers for no light: 0 for a number, a blank for a label or cell code.
    for (auto [y, x] : {std::pair{0, 3}, {7, 3}, {3, 0}, {3, 7}, {-1, 2}}) EXPECT_EQ(LightNumber(y, x), 0);
    for (int n : {0, 37, -1}) {
        EXPECT_EQ(LightLabel(n), ' ') << n;
        EXPECT_EQ(LightCode(n), ' ') << n;
        EXPECT_EQ(LightMove(n), 0) << n;
    }
    for (int code : {int{'@'}, int{'e'}, int{' '}, 0, -65, 200}) EXPECT_EQ(CodeLight(code), 0) << code;
    for (int code : {96, 133, int{'.'}, 0}) EXPECT_EQ(MoveLight(code), 0) << code;
    for (int label : {'a', 'z', '@', '[', '/', ':'}) EXPECT_EQ(LabelLight(label), 0) << label;
}

TEST_F(GridTest, InitBoardClearsCellsAndRingAndDrawsNothing) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) status[y][x] = 2;
    std::string before = h.row(7) + h.row(9);
    InitBoard();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool ring = y == 0 || y == 7 || x == 0 || x == 7;
            EXPECT_EQ(status[y][x], ring ? 0 : -1) << y << "," << x;
        }
    EXPECT_EQ(h.row(7) + h.row(9), before);
    EXPECT_EQ(Check(), 1);
}

TEST_F(GridTest, EachColourCountCyclesAndRedrawsInItsColours) {
    struct Case {
        int colours;
        std::vector<int> states;  // after each press, starting from OFF
        std::vector<int> drawn;   // the colour of the cell after each press
    };
    const Case cases[] = {
        {1, {1, -1, 1}, {9, 8, 9}},
        {2, {1, 2, -1, 1}, {9, 12, 8, 9}},
        {3, {1, 2, 3, -1, 1}, {9, 12, 14, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("colours " + std::to_string(c.colours));
        nocolours = static_cast<std::int16_t>(c.colours);
        InitBoard();
        for (std::size_t p = 0; p < c.states.size(); ++p) {
            Update(4, 5);
            EXPECT_EQ(status[4][5], c.states[p]) << "press " << p + 1;
            const std::string shape{kBlock, 'W', kBlock};
            EXPECT_EQ(CellText(4, 5), shape);
            EXPECT_EQ(CellColour(4, 5), c.drawn[p]);
            EXPECT_FALSE(h.blink(6 * 5 + 19, 13));
            EXPECT_EQ(Check(), c.states[p] == -1 ? 1 : 0);
        }
        // Nothing else moved.
        for (int y = 1; y <= 6; ++y)
            for (int x = 1; x <= 6; ++x) {
                if (y == 4 && x == 5) continue;
                EXPECT_EQ(status[y][x], -1);
            }
    }
}

TEST_F(GridTest, UpdateLeavesCursorRightOfTheCellAndItsColourSet) {
    nocolours = 2;
    Update(6, 3);
    EXPECT_EQ(h.cursor_col(), 6 * 3 + 22);
    EXPECT_EQ(h.cursor_row(), 17);
    plat::con_printf("q");  // written in the colour Update left set
    EXPECT_EQ(h.colour(6 * 3 + 22, 17), 9);
}

TEST_F(GridTest, PressesOnTheRingChangeAndDrawNothing) {
    nocolours = 3;
    plat::move_cursor(3, 3);
    std::string before;
    for (int r = 1; r <= 25; ++r) before += h.row(r);
    for (auto [y, x] : {std::pair{0, 3}, {7, 3}, {3, 0}, {3, 7}, {0, 0}, {7, 7}, {-1, 2}, {2, 9}}) {
        Update(y, x);
    }
    std::string after;
    for (int r = 1; r <= 25; ++r) after += h.row(r);
    EXPECT_EQ(after, before);
    EXPECT_EQ(h.cursor_col(), 3);
    EXPECT_EQ(h.cursor_row(), 3);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(status[0][i], 0);
        EXPECT_EQ(status[7][i], 0);
        EXPECT_EQ(status[i][0], 0);
        EXPECT_EQ(status[i][7], 0);
    }
    EXPECT_EQ(Check(), 1);
}

// A press redraws its cell and then the neighbours below, above, right and left of it that the grid
// has, so the cursor stands right of the last of them; a press off the grid draws nothing.
TEST_F(GridTest, APressRedrawsItsCellThenBelowAboveRightAndLeft) {
    struct Case {
        int y, x;
        bool spread;
        int lasty, lastx;  // the cell drawn last
        int changed;
    };
    const Case cases[] = {
        {4, 4, true, 4, 3, 5}, {4, 1, true, 4, 2, 4}, {1, 6, true, 1, 5, 3},
        {6, 6, true, 6, 5, 3}, {1, 3, true, 1, 2, 4}, {4, 4, false, 4, 4, 1},
    };
    nocolours = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "," + std::to_string(c.x) + (c.spread ? " spread" : " alone"));
        InitBoard();
        Press(c.y, c.x, c.spread);
        EXPECT_EQ(h.cursor_col(), LightColumn(c.lastx) + 3);
        EXPECT_EQ(h.cursor_row(), LightRow(c.lasty));
        EXPECT_EQ(static_cast<int>(Lit().size()), c.changed);
        EXPECT_EQ(Lit().count({c.y, c.x}), 1U);
    }
    InitBoard();
    plat::move_cursor(3, 3);
    for (auto [y, x] : {std::pair{0, 3}, {7, 3}, {3, 0}, {3, 7}}) Press(y, x, true);
    EXPECT_EQ(h.cursor_col(), 3);
    EXPECT_EQ(h.cursor_row(), 3);
    EXPECT_EQ(Check(), 1);
}

TEST_F(GridTest, AnySingleLitCellMeansUnsolved) {
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 6; ++x) {
            InitBoard();
            Update(y, x);
            EXPECT_EQ(Check(), 0) << y << "," << x;
            Update(y, x);
            EXPECT_EQ(Check(), 1) << y << "," << x;
        }
}

// A damaged colour count never looks a colour up beyond the three ON colours: a count above 3
// cycles like 3, one below 1 like 1, and a state left over from a larger count goes OFF.
TEST_F(GridTest, ColourCountOutsideOneToThreeStaysInsideTheColourTable) {
    lightcolour[0] = 5;  // would show if a state of 0 were drawn from the table
    struct Case {
        int colours;
        int period;
    };
    for (Case c : {Case{5, 4}, Case{4, 4}, Case{100, 4}, Case{0, 2}, Case{-3, 2}}) {
        SCOPED_TRACE("colours " + std::to_string(c.colours));
        nocolours = static_cast<std::int16_t>(c.colours);
        EXPECT_EQ(ColoursInPlay(), c.colours > 3 ? 3 : 1);
        InitBoard();
        for (int p = 1; p <= 3 * c.period; ++p) {
            Update(2, 2);
            int s = status[2][2];
            EXPECT_TRUE(s == -1 || (s >= 1 && s <= 3)) << s;
            EXPECT_EQ(s == -1, p % c.period == 0) << "press " << p;
            int colour = CellColour(2, 2);
            EXPECT_TRUE(colour == 8 || colour == 9 || colour == 12 || colour == 14) << colour;
        }
    }
    nocolours = 2;
    InitBoard();
    status[3][3] = 3;  // lit under three colours, now pressed with two
    Update(3, 3);
    EXPECT_EQ(status[3][3], -1);
    EXPECT_EQ(CellColour(3, 3), 8);
}

}  // namespace
