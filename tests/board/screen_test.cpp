// The board screen: every mode's panel, the frame and the OFF cells, "LAST MOVE: ", the lives row
// (one to nine marks, and ten lives or more without running off the row), the blanks written when
// there are no lives, and which texts go through console output and which through standard output.
#include <string>
#include <vector>

#include "support/board_fixture.h"

namespace {

using ScreenTest = boardtest::BoardTest;
using boardtest::kBlock;
using boardtest::kOmega;

constexpr int kBefore = 3;  // the colour of the screen before the board is drawn

struct Text {
    int col, row;
    std::string text;
};

// The board screen every mode shares: frame, cells, "LAST MOVE: ".
std::vector<Text> Common() {
    const char tl = static_cast<char>(218), tr = static_cast<char>(191);
    const char bl = static_cast<char>(192), br = static_cast<char>(217);
    const char line = static_cast<char>(196), side = static_cast<char>(179);
    std::vector<Text> t;
    t.push_back({23, 5, tl + std::string(35, line) + tr});
    t.push_back({23, 19, bl + std::string(35, line) + br});
    for (int r = 6; r <= 18; ++r) t.push_back({23, r, side + std::string(35, ' ') + side});
    const char* rows[] = {"ABCDEF", "GHIJKL", "MNOPQR", "STUVWX", "YZ0123", "456789"};
    for (int y = 1; y <= 6; ++y) {
        std::string s;
        for (int x = 0; x < 6; ++x) {
            s += std::string{kBlock, rows[y - 1][x], kBlock};
            if (x < 5) s += "   ";
        }
        t.push_back({25, 2 * y + 5, s});
    }
    t.push_back({65, 19, "LAST MOVE: "});
    return t;
}

struct PanelCase {
    int mode, levels, score, lives;
    std::vector<Text> panel;  // console texts in colour 7
    std::vector<Text> plain;  // standard output texts, in the colour the cells had
};

const std::string kMarks3 = std::string{kOmega, ' ', kOmega, ' ', kOmega, ' '} + std::string(6, ' ');

// clang-format off
const PanelCase kPanels[] = {
    {1, 3, 0, 3,
     {{1, 1, "Level: 3"}, {50, 1, "          Score: 0"}, {50, 2, "Remaining Moves: "},
      {1, 3, "----press '.' to exit----"}, {55, 25, "Lives: "}},
     {{62, 25, kMarks3}}},
    {1, 12, 345, 0,
     {{1, 1, "Level: 12"}, {50, 1, "          Score: 345"}, {50, 2, "Remaining Moves: "},
      {1, 3, "----press '.' to exit----"}},
     {{70, 1, std::string(11, ' ')}}},
    {2, 7, 0, 0,
     {{1, 1, "Level: 7"}, {50, 2, "Remaining Moves: "}, {1, 3, "----press '.' to exit----"}},
     {{67, 2, std::string(12, ' ')}}},
    {3, 0, 0, 0,
     {{1, 3, "----press '.' when done----"}, {50, 2, "          Depth: "}},
     {{67, 2, std::string(12, ' ')}}},
    {4, 0, 0, 0,
     {{1, 3, "----press '.' when done----"}, {50, 2, "WILDCAT MODE"}},
     {{62, 2, std::string(12, ' ')}}},
    {5, 0, 0, 0,
     {{1, 3, "----press '.' to exit----"}, {40, 3, "     Moves Used: "}, {40, 4, "     Best Score: "},
      {40, 20, "       Champion: "}},
     {{57, 20, std::string(12, ' ')}}},
    {6, 0, 0, 0, {}, {{10, 23, std::string(12, ' ')}}},  // no panel: the blanks at the cursor
};
// clang-format on

TEST_F(ScreenTest, EachModeDrawsItsPanelFrameCellsAndLastMoveLabel) {
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", lives " + std::to_string(c.lives));
        mode = static_cast<std::int16_t>(c.mode);
        levels = static_cast<std::int16_t>(c.levels);
        score = static_cast<std::int16_t>(c.score);
        lives = static_cast<std::int16_t>(c.lives);
        // A screen full of 'X' in another colour shows every cell the board screen writes.
        plat::set_colour(kBefore);
        plat::clear_screen();
        for (int r = 1; r <= 24; ++r) {
            plat::move_cursor(1, r);
            plat::con_printf("%s", std::string(80, 'X').c_str());
        }
        plat::move_cursor(1, 25);
        plat::con_printf("%s", std::string(79, 'X').c_str());  // column 80 of row 25 would scroll
        plat::move_cursor(10, 23);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) status[y][x] = 3;  // not read: the cells come out OFF
        plat::show_cursor(false);

        DisplayBoard();

        std::vector<std::string> want(25, std::string(80, 'X'));
        std::vector<std::vector<int>> colour(25, std::vector<int>(80, kBefore));
        auto put = [&](const Text& t, int col) {
            for (std::size_t i = 0; i < t.text.size(); ++i) {
                want[t.row - 1][t.col - 1 + i] = t.text[i];
                if (col >= 0) colour[t.row - 1][t.col - 1 + i] = col;
            }
        };
        for (const Text& t : c.panel) put(t, 7);
        for (const Text& t : c.plain) put(t, -1);
        std::vector<Text> common = Common();
        for (std::size_t i = 0; i < common.size(); ++i) put(common[i], i < 15 ? 4 : (i < 21 ? 8 : 7));
        want[24][79] = ' ';
        for (int r = 1; r <= 25; ++r) {
            EXPECT_EQ(h.row(r), want[r - 1]) << "row " << r;
            for (int col = 1; col <= 80; ++col)
                if (h.colour(col, r) != colour[r - 1][col - 1]) {
                    ADD_FAILURE() << "colour at (" << col << ", " << r << ") is " << h.colour(col, r) << ", expected "
                                  << colour[r - 1][col - 1];
                    break;
                }
        }
        EXPECT_EQ(h.cursor_col(), 76);
        EXPECT_EQ(h.cursor_row(), 19);
        EXPECT_FALSE(h.cursor_visible());
        plat::con_printf("q");
        EXPECT_EQ(h.colour(76, 19), 7);  // the colour left set
        EXPECT_FALSE(h.blink(76, 19));
    }
}

// The row of lives: one mark per life at column 60 + 2k, up to nine; from ten on one mark and the
// count. Nothing ever reaches column 80, so the bottom row neither wraps nor scrolls.
TEST_F(ScreenTest, LivesRowShowsTheTrueNumberAndStaysInsideTheRow) {
    struct Case {
        int lives;
        std::string marks;  // columns 62 to 79
    };
    auto marks = [](int n) {
        std::string s;
        for (int k = 0; k < n; ++k) s += std::string{kOmega, ' '};
        return s;
    };
    const Case cases[] = {
        {1, marks(1) + std::string(10, ' ') + std::string(6, 'X')},
        {6, marks(6) + std::string(6, 'X')},
        {7, marks(7) + std::string(4, 'X')},
        {9, marks(9)},
        {10, std::string{kOmega} + " x10" + std::string(13, ' ')},
        {12, std::string{kOmega} + " x12" + std::string(13, ' ')},
        {999, std::string{kOmega} + " x999" + std::string(12, ' ')},
        {32767, std::string{kOmega} + " x32767" + std::string(10, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lives " + std::to_string(c.lives));
        mode = 1;
        levels = 1;
        lives = static_cast<std::int16_t>(c.lives);
        plat::set_colour(kBefore);
        plat::clear_screen();
        plat::move_cursor(1, 25);
        plat::con_printf("%s", std::string(79, 'X').c_str());  // a row of nine marks left behind
        DisplayBoard();
        EXPECT_EQ(h.text(1, 1, 8), "Level: 1");  // nothing scrolled
        EXPECT_EQ(h.text(55, 25, 7), "Lives: ");
        EXPECT_EQ(h.text(62, 25, 18), c.marks);
        EXPECT_EQ(h.ch(80, 25), ' ');
        EXPECT_EQ(h.text(1, 25, 54), std::string(54, 'X'));
        for (int col = 55; col <= 61; ++col) EXPECT_EQ(h.colour(col, 25), 7);
        for (int col = 62; col <= 79; ++col) EXPECT_EQ(h.colour(col, 25), kBefore) << col;
    }
}

TEST_F(ScreenTest, FewerLivesThanBeforeLeaveNoStaleCount) {
    mode = 1;
    lives = 15;
    DisplayBoard();
    lives = 2;
    DisplayBoard();
    const std::string two = std::string{kOmega, ' ', kOmega, ' '} + std::string(14, ' ');
    EXPECT_EQ(h.text(62, 25, 18), two);
}

// Behind a long score the twelve blanks stop at the end of row 1 rather than wrap onto row 2.
TEST_F(ScreenTest, BlanksBehindALongScoreStayOnTheScoreRow) {
    mode = 1;
    for (int s : {9999, 12345, -32768}) {
        score = static_cast<std::int16_t>(s);
        plat::clear_screen();
        plat::move_cursor(1, 2);
        plat::con_printf("XXXX");
        DisplayBoard();
        std::string digits = std::to_string(s);
        EXPECT_EQ(h.text(67, 1, static_cast<int>(digits.size())), digits);
        EXPECT_EQ(h.text(1, 2, 4), "XXXX") << s;
    }
}

}  // namespace
