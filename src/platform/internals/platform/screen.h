// The screen model of kColumns x kRows cells (platform.h) shared by every back end: cells, cursor,
// current colour and tag, and the two output channels with their wrap, scroll, newline and backspace
// rules. It draws nothing on any device.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace plat {

// One screen cell, as on the PC: a CP437 character and an attribute (colour 0-15, +128 blink), and
// beside them the tag of what the cell is (platform.h), which no device shows: the renderer looks
// at ch and attr alone.
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 7;
    Tag tag{};
    friend bool operator==(const Cell&, const Cell&) = default;
};

class Screen {
public:
    Screen() { clear(); }

    void clear();  // every cell blank in the current colour and untagged; the current tag plain text
    void move_cursor(int col, int row);
    void set_colour(int colour) { colour_ = static_cast<std::uint8_t>(colour); }
    void set_tag(const Tag& tag) { tag_ = tag; }
    void tag_cells(int offset, int count);  // count cells of the cursor's row from cursor + offset
    void show_cursor(bool visible) { cursor_visible_ = visible; }

    void console_put(std::uint8_t ch);   // console output of one character
    void stdout_put(std::uint8_t ch);    // standard output of one character
    void stdout_glyph(std::uint8_t ch);  // the same, drawn as its glyph even when it is a CR, LF or BS
    void console_write(std::string_view text);
    void stdout_write(std::string_view text);

    const Cell& at(int col, int row) const { return cells_[row - 1][col - 1]; }
    int cursor_col() const { return col_; }
    int cursor_row() const { return row_; }
    bool cursor_visible() const { return cursor_visible_; }
    int colour() const { return colour_; }
    const Tag& tag() const { return tag_; }

    std::string row_text(int row) const;  // the 80 characters of a row, as CP437 codes

private:
    void advance();    // one column right, wrapping and scrolling
    void line_feed();  // one row down, scrolling past the last row
    void scroll();

    std::array<std::array<Cell, kColumns>, kRows> cells_{};
    int col_ = 1;
    int row_ = 1;
    bool cursor_visible_ = true;
    std::uint8_t colour_ = 7;
    Tag tag_{};
};

}  // namespace plat
