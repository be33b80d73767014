// The board screen: the panel of the current mode, the lives row, the red frame, the 36 cells in
// their OFF look and the "LAST MOVE: " label. The values behind the panel's labels belong to the
// game screens; the cells change afterwards only through Update.
#include <cstdio>
#include <string>

#include "board/boardscreen.h"
#include "board/grid.h"
#include "core/state.h"
#include "platform/platform.h"

namespace {

constexpr char kBlock = static_cast<char>(219);
constexpr char kTopLeft = static_cast<char>(218);
constexpr char kTopRight = static_cast<char>(191);
constexpr char kBottomLeft = static_cast<char>(192);
constexpr char kBottomRight = static_cast<char>(217);
constexpr char kLine = static_cast<char>(196);
constexpr char kSide = static_cast<char>(179);
constexpr char kOmega = static_cast<char>(234);

constexpr int kLabelColour = 7;
constexpr int kFrameColour = 4;
constexpr int kOffColour = 8;
constexpr int kMostMarks = 9;  // marks at columns 62 to 78, each with its blank; column 80 stays free

void Panel() {
    switch (mode) {
    case 1:
    case 2:
        plat::move_cursor(1, 1);
        plat::con_printf("Level: %d", levels);
        plat::move_cursor(1, 3);
        plat::con_printf("----press '.' to exit----");
        plat::move_cursor(50, 2);
        plat::con_printf("Remaining Moves: ");
        break;
    case 3:
        plat::move_cursor(1, 3);
        plat::con_printf("----press '.' when done----");
        plat::move_cursor(50, 2);
        plat::con_printf("          Depth: ");
        break;
    case 4:
        plat::move_cursor(1, 3);
        plat::con_printf("----press '.' when done----");
        plat::move_cursor(50, 2);
        plat::con_printf("WILDCAT MODE");
        break;
    case 5:
        plat::move_cursor(1, 3);
        plat::con_printf("----press '.' to exit----");
        plat::move_cursor(40, 3);
        plat::con_printf("     Moves Used: ");
        plat::move_cursor(40, 4);
        plat::con_printf("     Best Score: ");
        plat::move_cursor(40, 20);
        plat::con_printf("       Champion: ");
        break;
    default:
        break;
    }
    if (mode == 1) {
        plat::move_cursor(50, 1);
        plat::con_printf("          Score: %d", score);
    }
}

// With no lives the twelve blanks go wherever the panel left the cursor. Behind a long score on
// row 1 they stop at column 80 instead of wrapping onto row 2.
void NoLives() {
    int count = 12;
    if (mode == 1) {
        int column = 67 + std::snprintf(nullptr, 0, "%d", score);
        if (column + count > 81) count = column > 80 ? 0 : 81 - column;
    }
    plat::std_printf("%s", std::string(count, ' ').c_str());
}

void Frame() {
    plat::set_colour(kFrameColour);
    std::string line(35, kLine);
    std::string inside(35, ' ');
    plat::move_cursor(23, 5);
    plat::con_printf("%c%s%c", kTopLeft, line.c_str(), kTopRight);
    plat::move_cursor(23, 19);
    plat::con_printf("%c%s%c", kBottomLeft, line.c_str(), kBottomRight);
    for (int row = 6; row <= 18; ++row) {
        plat::move_cursor(23, row);
        plat::con_printf("%c%s%c", kSide, inside.c_str(), kSide);
    }
}

void Cells() {
    plat::set_colour(kOffColour);
    for (int y = 1; y <= 6; ++y) {
        plat::move_cursor(25, 2 * y + 5);
        for (int x = 1; x <= 6; ++x)
            plat::con_printf(x < 6 ? "%c%c%c   " : "%c%c%c", kBlock, board[y][x], kBlock);
    }
}

}  // namespace

// Up to nine lives, one mark per life at column 60 + 2k. From ten lives on the row would run past
// column 80 and scroll the screen, so it shows one mark and the count instead ("x12"), after
// blanking every column the nine marks may have used.
void ShowLives() {
    if (lives == 0) return;
    plat::move_cursor(55, 25);
    plat::con_printf("Lives: ");
    if (lives > kMostMarks) {
        std::string blanks(18, ' ');
        plat::std_printf("%s%s", blanks.c_str(), std::string(18, '\b').c_str());
        plat::std_printf("%c x%d", kOmega, lives);
        return;
    }
    plat::std_printf("            \b\b\b\b\b\b\b\b\b\b\b\b");
    for (int k = 1; k <= lives; ++k) plat::std_printf("%c ", kOmega);
}

void DisplayBoard() {
    plat::set_colour(kLabelColour);
    Panel();
    if (lives != 0)
        ShowLives();
    else
        NoLives();
    Frame();
    Cells();
    plat::set_colour(kLabelColour);
    plat::move_cursor(65, 19);
    plat::con_printf("LAST MOVE: ");
}
