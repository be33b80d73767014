// The grid: the constant cell labels, the state of every light, every conversion between a position,
// its label, its cell code and its move code, the grid operations (reset, one step of a light, a press
// with its neighbours, the solved test) and the look of a cell, which the board screen draws through
// DrawCell as well. The frame and panels around the cells belong to the board screen.
#include "board/grid.h"
#include "core/patterns.h"
#include "platform/platform.h"
#include "store/settings.h"

namespace {

bool InGrid(int y, int x) { return y >= 1 && y <= 6 && x >= 1 && x <= 6; }

}  // namespace

// clang-format off
const char board[8][8] = {
    {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
    {' ', 'A', 'B', 'C', 'D', 'E', 'F', ' '},
    {' ', 'G', 'H', 'I', 'J', 'K', 'L', ' '},
    {' ', 'M', 'N', 'O', 'P', 'Q', 'R', ' '},
    {' ', 'S', 'T', 'U', 'V', 'W', 'X', ' '},
    {' ', 'Y', 'Z', '0', '1', '2', '3', ' '},
    {' ', '4', '5', '6', '7', '8', '9', ' '},
    {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
};
// clang-format on

signed char status[8][8];

int ColoursInPlay() {
    // The colour table holds three ON colours; a damaged count is held to what the table can show,
    // so that a press never looks up a colour beyond it.
    if (nocolours < 1) return 1;
    if (nocolours > 3) return 3;
    return nocolours;
}

char CellCode(int y, int x) {
    if (!InGrid(y, x)) return ' ';
    char label = board[y][x];
    return label < 'A' ? static_cast<char>(label + 43) : label;
}

char CellLabel(char cellcode) {
    if (cellcode >= 'A' && cellcode <= 'Z') return cellcode;
    if (cellcode >= '[' && cellcode <= 'd') return static_cast<char>(cellcode - 43);
    return ' ';
}

char MoveCell(unsigned char movecode) { return static_cast<char>(movecode - 32); }

unsigned char CellMove(char cellcode) { return static_cast<unsigned char>(cellcode + 32); }

unsigned char LabelMove(char label) {
    if (label >= '0' && label <= '9') return static_cast<unsigned char>(label + 75);  // '0' is cell 27
    if (label >= 'A' && label <= 'Z') return static_cast<unsigned char>(label + 32);
    if (label >= 'a' && label <= 'z') return static_cast<unsigned char>(label);
    return 0;
}

void MovePosition(unsigned char movecode, std::int16_t* y, std::int16_t* x) {
    int n = movecode - 96;
    if (n < 1 || n > 36) {  // not a move code: the ring's corner, which no press reaches
        *y = 0;
        *x = 0;
        return;
    }
    int column = n % 6;
    int row = n / 6 + 1;
    if (column == 0) {
        column = 6;
        row -= 1;
    }
    *y = static_cast<std::int16_t>(row);
    *x = static_cast<std::int16_t>(column);
}

void InitBoard() {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) status[y][x] = InGrid(y, x) ? -1 : 0;
}

void Update(int y, int x) {
    if (!InGrid(y, x)) return;
    int count = ColoursInPlay();
    int s = status[y][x];
    if (count == 1) {
        s = -s;
    } else if (s >= count) {
        s = -1;
    } else if (s == -1) {
        s = 1;
    } else if (s > 0) {
        s += 1;
    }
    status[y][x] = static_cast<signed char>(s);
    DrawCell(y, x, s);
}

// Update ignores the neighbours that fall on the ring.
void Press(int y, int x, bool spread) {
    Update(y, x);
    if (!spread) return;
    Update(y + 1, x);
    Update(y - 1, x);
    Update(y, x + 1);
    Update(y, x - 1);
}

void DrawCell(int y, int x, int s) {
    plat::move_cursor(LightColumn(x), LightRow(y));
    bool lit = s >= 1 && s <= 3;
    plat::set_colour(lit ? lightcolour[s] : kOffColour);
    plat::set_tag(plat::light_tag(board[y][x], lit ? s : 0));
    char glyph = LightGlyph(s);
    plat::con_printf("%c%c%c", glyph, board[y][x], glyph);
    plat::clear_tag();
}

int Check() {
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 6; ++x)
            if (status[y][x] != -1) return 0;
    return 1;
}
