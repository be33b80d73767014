// The grid: the cell labels and the state of every light, the conversions between a position, its
// label, its cell code and its move code, the grid operations (reset, one step of a light, a press
// with its neighbours, the solved test) and the look of a cell, which the board screen draws through
// DrawCell as well. What each of those is, the board's rule says (rule.h); the grid holds the lights
// and draws them. The frame and panels around the cells belong to the board screen.
#include "board/grid.h"
#include "board/rule.h"
#include "core/patterns.h"
#include "platform/platform.h"
#include "store/settings.h"

namespace {

// The labels as an 8 x 8 table, the ring blank, for the board variable.
struct LabelTable {
    char cells[8][8];
};

constexpr LabelTable Labels() {
    LabelTable table{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) table.cells[y][x] = LightLabel(LightNumber(y, x));
    return table;
}

constexpr LabelTable kLabelTable = Labels();

}  // namespace

const char (&board)[8][8] = kLabelTable.cells;

signed char status[8][8];

int ColoursInPlay() {
    // The colour table holds three ON colours; a damaged count is held to what the table can show,
    // so that a press never looks up a colour beyond it.
    if (nocolours < 1) return 1;
    if (nocolours > 3) return 3;
    return nocolours;
}

char CellCode(int y, int x) { return LightCode(LightNumber(y, x)); }

char CellLabel(char cellcode) { return LightLabel(CodeLight(cellcode)); }

// The two code spaces lie a fixed distance apart, whatever the value.
char MoveCell(unsigned char movecode) { return static_cast<char>(movecode - (kMoveBase - kCodeBase)); }

unsigned char CellMove(char cellcode) { return static_cast<unsigned char>(cellcode + (kMoveBase - kCodeBase)); }

unsigned char LabelMove(char label) {
    const bool lower = label >= 'a' && label <= 'z';
    return LightMove(LabelLight(lower ? label - 'a' + 'A' : label));
}

void MovePosition(unsigned char movecode, std::int16_t* y, std::int16_t* x) {
    const int n = MoveLight(movecode);
    // Not a move code: the ring's corner, which no press reaches.
    *y = static_cast<std::int16_t>(n == 0 ? 0 : RowOfLight(n));
    *x = static_cast<std::int16_t>(n == 0 ? 0 : ColumnOfLight(n));
}

void InitBoard() {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) status[y][x] = OnGrid(y, x) ? -1 : 0;
}

void Update(int y, int x) {
    if (!OnGrid(y, x)) return;
    const int s = NextState(status[y][x], ColoursInPlay());
    status[y][x] = static_cast<signed char>(s);
    DrawCell(y, x, s);
}

void Press(int y, int x, bool spread) {
    int reached[5];
    const int count = PressReach(LightNumber(y, x), spread, reached);
    for (int k = 0; k < count; ++k) Update(RowOfLight(reached[k]), ColumnOfLight(reached[k]));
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
    for (int n = 1; n <= kLights; ++n)
        if (status[RowOfLight(n)][ColumnOfLight(n)] != -1) return 0;
    return 1;
}
