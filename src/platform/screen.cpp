// The screen model's rules for the two output channels.
#include "platform/screen.h"

#include <algorithm>

namespace plat {

void Screen::clear() {
    for (auto& row : cells_) row.fill(Cell{' ', colour_, {}});
    col_ = 1;
    row_ = 1;
    tag_ = {};
}

void Screen::tag_cells(int offset, int count) {
    // The span is cut to the row: cursor 10, offset -3, count 3 tags columns 7 to 9. A count of 0
    // leaves last below first, so nothing is tagged.
    int first = std::max(col_ + offset, 1);
    int last = std::min(col_ + offset + count - 1, kColumns);
    for (int col = first; col <= last; ++col) cells_[row_ - 1][col - 1].tag = tag_;
}

void Screen::move_cursor(int col, int row) {
    col_ = std::clamp(col, 1, kColumns);
    row_ = std::clamp(row, 1, kRows);
}

void Screen::scroll() {
    // Tags move up with their cells, so what was clickable stays so. Copying forward is sound
    // because the destination starts before the source.
    std::copy(cells_.begin() + 1, cells_.end(), cells_.begin());
    cells_.back().fill(Cell{' ', colour_, {}});
}

// The column is kept; callers that want a new line set it to 1 themselves.
void Screen::line_feed() {
    if (row_ == kRows)
        scroll();
    else
        ++row_;
}

// Wraps as soon as the last column is written, so filling the bottom right cell scrolls at once.
void Screen::advance() {
    if (col_ < kColumns) {
        ++col_;
        return;
    }
    col_ = 1;
    line_feed();
}

void Screen::console_put(std::uint8_t ch) {
    switch (ch) {
    // Console output needs a CR as well to reach column 1, unlike stdout_put.
    case '\n': line_feed(); return;
    case '\r': col_ = 1; return;
    case '\b':
        if (col_ > 1) --col_;
        return;
    default: cells_[row_ - 1][col_ - 1] = Cell{ch, colour_, tag_}; advance();
    }
}

void Screen::stdout_put(std::uint8_t ch) {
    switch (ch) {
    case '\n':
        col_ = 1;
        line_feed();
        return;
    case '\r': col_ = 1; return;
    case '\b':
        if (col_ > 1) --col_;
        return;
    default: stdout_glyph(ch);
    }
}

void Screen::stdout_glyph(std::uint8_t ch) {
    Cell& cell = cells_[row_ - 1][col_ - 1];
    // The attribute is left alone: standard output takes the colour already in the cell, not
    // colour_.
    cell.ch = ch;
    cell.tag = tag_;
    advance();
}

void Screen::console_write(std::string_view text) {
    for (char c : text) console_put(static_cast<std::uint8_t>(c));
}

void Screen::stdout_write(std::string_view text) {
    for (char c : text) stdout_put(static_cast<std::uint8_t>(c));
}

std::string Screen::row_text(int row) const {
    std::string text;
    text.reserve(kColumns);
    for (const Cell& cell : cells_[row - 1]) text.push_back(static_cast<char>(cell.ch));
    return text;
}

}  // namespace plat
