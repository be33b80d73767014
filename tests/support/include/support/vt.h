// A small terminal emulator for the render tests and the benchmark: applies the ECMA-48 / xterm output
// of our renderer, of curses, and of the real game to a grid of glyphs and colours (80 x 25 unless
// told otherwise; with or without erases that fill with the background, bce), so that a
// run can tell when a screen has arrived and a test can tell that a byte stream draws the screens it
// should, without leaning on a wrap or a scroll of the terminal's own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace support {

class Vt {
public:
    struct Cell {
        char32_t ch = U' ';
        int fg = -1;  // PC colour 0-15; -1 the terminal's default
        bool blink = false;
        int bg = -1;  // PC colour 0-15; -1 the terminal's default, until something paints the cell
    };

    Vt() : Vt(plat::kColumns, plat::kRows) {}
    Vt(int cols, int rows, bool erase_fills = true) : cols_(cols), rows_(rows), erase_fills_(erase_fills) { reset(); }
    void reset();
    void feed(std::string_view bytes);

    const Cell& at(int col, int row) const { return cells_[row - 1][col - 1]; }  // from 1
    int cursor_col() const { return col_; }
    int cursor_row() const { return row_; }
    bool cursor_visible() const { return cursor_visible_; }
    std::string row_text(int row) const;  // ASCII of a row, '?' for any other glyph
    int unknown_sequences() const { return unknown_; }
    // Text written with the cursor waiting past the last column, which the terminal wraps onto the
    // next row; and line feeds (a wrap's among them) at the bottom of the scrolling region, which
    // scroll it. A renderer that places every cell itself causes neither.
    int wraps() const { return wraps_; }
    int scrolls() const { return scrolls_; }

    // True when every cell looks as the screen model's cell does (a blank matches any blank), and,
    // with cursor set, when the cursor's visibility and (if visible) place match too. The first
    // mismatch is described in why.
    bool shows(const plat::Screen& screen, bool cursor, std::string* why = nullptr) const;

private:
    void put(char32_t ch);
    void csi(char final);
    void sgr();
    void line_feed();
    void scroll_up(int top, int bottom, int n);
    void scroll_down(int top, int bottom, int n);
    void erase(int row, int from, int to);
    int param(std::size_t i, int fallback) const;

    int cols_;
    int rows_;
    bool erase_fills_;          // an erase paints the background in force; else the terminal's default
    bool lines_ = false;        // the DEC line-drawing set is in use
    bool designating_ = false;  // ESC ( seen: the next byte names the set
    std::vector<std::vector<Cell>> cells_;
    int col_ = 1;
    int row_ = 1;
    bool pending_wrap_ = false;
    bool cursor_visible_ = true;
    int fg_ = -1;
    bool blink_ = false;
    int bg_ = -1;
    int top_ = 1;
    int bottom_ = plat::kRows;
    int saved_col_ = 1;
    int saved_row_ = 1;
    char32_t last_ = U' ';
    int unknown_ = 0;
    int wraps_ = 0;
    int scrolls_ = 0;

    // Parser state.
    enum class State { kGround, kEscape, kEscapeSkip, kCsi, kOsc, kOscEscape } state_ = State::kGround;
    std::string params_;
    char32_t utf8_ = 0;
    int utf8_left_ = 0;
};

}  // namespace support
