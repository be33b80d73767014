// The terminal emulator: cursor movement, erasing (in the current background, as xterm does),
// inserting and deleting, scrolling regions, SGR colours, backgrounds and blink, the cursor's
// visibility, UTF-8 text with the deferred wrap of the last column. Anything else is counted as
// unknown so that a test can insist on none.
#include "support/vt.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/cp437.h"

namespace support {

namespace {

// ANSI colour index (0-7) to the PC colour with the same look.
constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// NUL and the no-break space count as blank beside the plain space, so shows() takes any of them
// for another.
bool is_blank(char32_t ch) { return ch == U' ' || ch == 0 || ch == 0xA0; }

// One SGR parameter, ps[i], as a colour of the layer whose codes begin at base (30 the foreground, 40
// the background): base to base + 7 and their bright forms 60 higher, base + 9 the default, and
// base + 8;5;n one of the 256 colours (only the first 16 are PC colours). False when it sets no colour
// of that layer; i then passes over the parameters it took.
bool SgrColour(const std::vector<int>& ps, std::size_t& i, int base, int& colour) {
    int p = ps[i];
    if (p >= base && p <= base + 7) {
        // ANSI and PC colours number red and blue the other way round: 31 gives index 1, which is
        // PC colour 4.
        colour = kPcOfAnsi[p - base];
    } else if (p >= base + 60 && p <= base + 67) {
        // 91 with base 30 gives index 1, so 4 + 8 = 12.
        colour = kPcOfAnsi[p - base - 60] + 8;
    } else if (p == base + 9) {
        colour = -1;
    } else if (p == base + 8 && i + 2 < ps.size() && ps[i + 1] == 5) {
        int n = ps[i + 2];
        // 38;5;9 gives kPcOfAnsi[1] + 8 = 12. From 16 up there is no PC colour to name, so the
        // cell reads as the default, -1.
        colour = n < 8 ? kPcOfAnsi[n] : n < 16 ? kPcOfAnsi[n - 8] + 8 : -1;
        // Passes over the 5 and n; the caller's own step passes the last one. Without this the 5
        // would be read again as blink.
        i += 2;
    } else {
        // Neither i nor colour has changed here, so the caller can try the same parameter on the
        // other layer.
        return false;
    }
    return true;
}

}  // namespace

void Vt::reset() {
    // The counts of unknown sequences, wraps and scrolls are not touched, so an ESC c in the
    // stream does not wipe out what was counted before it.
    cells_.assign(static_cast<std::size_t>(rows_), std::vector<Cell>(static_cast<std::size_t>(cols_)));
    lines_ = false;
    col_ = row_ = 1;
    pending_wrap_ = false;
    cursor_visible_ = true;
    fg_ = -1;
    blink_ = false;
    bg_ = -1;
    top_ = 1;
    // The height given to the constructor, which may differ from the kRows that the member starts
    // with.
    bottom_ = rows_;
    state_ = State::kGround;
    params_.clear();
    utf8_left_ = 0;
}

std::string Vt::row_text(int row) const {
    std::string s;
    // One character for each cell, so column c of the screen is index c - 1 of the string.
    for (const Cell& c : cells_[row - 1]) s += c.ch < 128 ? static_cast<char>(c.ch) : '?';
    return s;
}

int Vt::param(std::size_t i, int fallback) const {
    std::size_t start = 0;
    // Field i of the parameters, counted from 0, after any private marker. In "5;;7" field 1 is
    // empty and field 3 is missing, so both give the fallback; field 2 gives 7. A written 0 comes
    // back as 0, which callers that need at least 1 must clamp.
    std::string p = params_;
    if (!p.empty() && (p[0] == '?' || p[0] == '>' || p[0] == '!' || p[0] == '=')) p.erase(0, 1);
    for (std::size_t k = 0; k < i; ++k) {
        start = p.find(';', start);
        if (start == std::string::npos) return fallback;
        ++start;
    }
    std::size_t end = p.find(';', start);
    std::string field = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (field.empty()) return fallback;
    return std::atoi(field.c_str());
}

void Vt::erase(int row, int from, int to) {
    // The columns are clipped to the row, so a caller may ask for more than is left of it; the row
    // itself must be on the grid.
    for (int c = std::max(from, 1); c <= std::min(to, cols_); ++c)
        cells_[row - 1][c - 1] = Cell{U' ', -1, false, erase_fills_ ? bg_ : -1};
}

void Vt::scroll_up(int top, int bottom, int n) {
    for (int k = 0; k < n; ++k) {
        // Goes from the top down so that each row is copied before it is overwritten. Rows outside
        // top to bottom stay as they are.
        for (int r = top; r < bottom; ++r) cells_[r - 1] = cells_[r];
        std::fill(cells_[bottom - 1].begin(), cells_[bottom - 1].end(), Cell{});
    }
}

void Vt::scroll_down(int top, int bottom, int n) {
    for (int k = 0; k < n; ++k) {
        // Goes from the bottom up: in the other order the top row would be copied into every row
        // below it.
        for (int r = bottom; r > top; --r) cells_[r - 1] = cells_[r - 2];
        std::fill(cells_[top - 1].begin(), cells_[top - 1].end(), Cell{});
    }
}

void Vt::line_feed() {
    // Scrolling happens on the region's bottom row alone. A cursor below the region moves down as
    // far as the last row of the grid and then stays there. The column is left to the caller.
    if (row_ == bottom_) {
        scroll_up(top_, bottom_, 1);
        ++scrolls_;
    } else if (row_ < rows_)
        ++row_;
}

void Vt::put(char32_t ch) {
    // The wrap put off when the last column was filled happens now, before the glyph is placed. A
    // row filled exactly to its end therefore causes no wrap by itself; one more glyph does, and
    // on the region's bottom row it counts as a scroll too.
    if (pending_wrap_) {
        ++wraps_;
        col_ = 1;
        line_feed();
        pending_wrap_ = false;
    }
    if (lines_) {
        // The DEC line-drawing set: the frame's pieces and the checkerboard.
        static const std::string kFrom = "jklmnqtuvwxa";
        // Entry k replaces character k of kFrom, so the two must keep the same order and length:
        // 'q' at index 5 becomes 0x2500.
        static const char32_t kTo[] = {0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x2500,
                                       0x251C, 0x2524, 0x2534, 0x252C, 0x2502, 0x2592};
        // The range test comes before the cast to char: U+2571 cut to its low byte 0x71 would pass
        // for 'q'.
        std::size_t at = ch < 128 ? kFrom.find(static_cast<char>(ch)) : std::string::npos;
        if (at != std::string::npos) ch = kTo[at];
    }
    cells_[row_ - 1][col_ - 1] = Cell{ch, fg_, blink_, bg_};
    // The glyph after translation, which CSI b repeats. A translated one is above 127, so put()
    // does not translate it a second time.
    last_ = ch;
    if (col_ == cols_)
        pending_wrap_ = true;
    else
        ++col_;
}

void Vt::sgr() {
    std::vector<int> ps;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = params_.find(';', start);
        std::string field = params_.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty field is 0, so a bare CSI m resets the colours just as CSI 0 m does.
        ps.push_back(field.empty() ? 0 : std::atoi(field.c_str()));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (std::size_t i = 0; i < ps.size(); ++i) {
        // The foreground is tried first, then the background. A true result means that i already
        // stands on the last parameter used.
        if (SgrColour(ps, i, 30, fg_) || SgrColour(ps, i, 40, bg_)) continue;
        int p = ps[i];
        if (p == 0) {
            fg_ = -1;
            blink_ = false;
            bg_ = -1;
        } else if (p == 5) {
            // A 5 that arrives here stands alone, since SgrColour has passed over the one inside
            // 38;5;n or 48;5;n.
            blink_ = true;
        } else if (p == 25) {
            blink_ = false;
        } else if (p == 22 || p == 27 || p == 24 || p == 23 || p == 28 || p == 29) {
            // attributes that do not change how a cell is compared here
        } else {
            ++unknown_;
        }
    }
}

void Vt::csi(char final) {
    bool priv = !params_.empty() && params_[0] == '?';
    bool other = !params_.empty() && (params_[0] == '>' || params_[0] == '!' || params_[0] == '=');
    // A count that is missing or 0 means 1.
    int n = std::max(param(0, 1), 1);
    // A colour change between the last glyph of a row and the next must not lose the waiting wrap,
    // and CSI b writes glyphs that may need it. Other sequences drop it, even those that leave the
    // cursor where it was.
    if (final != 'm' && final != 'b') pending_wrap_ = false;
    if (priv) {
        if (final == 'h' || final == 'l') {
            int mode = param(0, 0);
            if (mode == 25)
                cursor_visible_ = final == 'h';
            else if (mode == 1049 || mode == 47 || mode == 1047) {
                // One grid serves for both the main and the alternate screen: entering the
                // alternate one blanks it, and leaving it keeps the cells as they are.
                if (final == 'h') {
                    for (auto& row : cells_) std::fill(row.begin(), row.end(), Cell{});
                }
            }
            // other private modes (keypad, blinking cursor, ...) change nothing on the grid
        } else {
            ++unknown_;
        }
        return;
    }
    if (other) {
        if (final == 'p') {  // soft reset
            // The soft reset keeps the cells and the cursor's place; region, colours and cursor
            // visibility go back to their start.
            top_ = 1;
            bottom_ = rows_;
            fg_ = -1;
            blink_ = false;
            bg_ = -1;
            cursor_visible_ = true;
        } else {
            ++unknown_;
        }
        return;
    }
    switch (final) {
    case 'H':
    case 'f':
        // Both coordinates count from 1. A missing one means 1, and one beyond the grid stops at
        // its edge.
        row_ = std::clamp(param(0, 1), 1, rows_);
        col_ = std::clamp(param(1, 1), 1, cols_);
        break;
    // The region's margin stops a cursor that starts inside it. With a region of rows 5 to 20, ten
    // up from row 7 ends on row 5, but ten up from row 3, above the region, ends on row 1.
    case 'A': row_ = std::max(row_ - n, row_ >= top_ ? top_ : 1); break;
    case 'B': row_ = std::min(row_ + n, row_ <= bottom_ ? bottom_ : rows_); break;
    case 'C': col_ = std::min(col_ + n, cols_); break;
    case 'D': col_ = std::max(col_ - n, 1); break;
    case 'E':
        row_ = std::min(row_ + n, rows_);
        col_ = 1;
        break;
    case 'F':
        row_ = std::max(row_ - n, 1);
        col_ = 1;
        break;
    case 'G':
    case '`': col_ = std::clamp(param(0, 1), 1, cols_); break;
    case 'd': row_ = std::clamp(param(0, 1), 1, rows_); break;
    case 'J': {
        int what = param(0, 0);
        // From the cursor to the end with 0, from the start to the cursor with 1, the cursor's own
        // cell included in both; any other value clears the whole grid. The cursor does not move.
        if (what == 0) {
            erase(row_, col_, cols_);
            for (int r = row_ + 1; r <= rows_; ++r) erase(r, 1, cols_);
        } else if (what == 1) {
            for (int r = 1; r < row_; ++r) erase(r, 1, cols_);
            erase(row_, 1, col_);
        } else {
            for (int r = 1; r <= rows_; ++r) erase(r, 1, cols_);
        }
        break;
    }
    case 'K': {
        int what = param(0, 0);
        if (what == 0)
            erase(row_, col_, cols_);
        else if (what == 1)
            erase(row_, 1, col_);
        else
            erase(row_, 1, cols_);
        break;
    }
    case 'X': erase(row_, col_, col_ + n - 1); break;
    case '@': {
        auto& row = cells_[row_ - 1];
        // Runs from the right so that each cell is read before it is overwritten. With the cursor
        // in column 5 and n = 2, column 7 takes what column 5 held, and columns 5 and 6 become
        // blank.
        for (int c = cols_; c >= col_; --c) row[c - 1] = c - n >= col_ ? row[c - n - 1] : Cell{};
        break;
    }
    case 'P': {
        auto& row = cells_[row_ - 1];
        // Runs from the left for the same reason. On 80 columns with n = 2, columns 79 and 80 have
        // nothing to take and become blank.
        for (int c = col_; c <= cols_; ++c) row[c - 1] = c + n <= cols_ ? row[c + n - 1] : Cell{};
        break;
    }
    case 'L':
        // Inserting lines is a scroll of the part from the cursor's row to the bottom margin.
        // Outside the region no row moves.
        if (row_ >= top_ && row_ <= bottom_) scroll_down(row_, bottom_, n);
        col_ = 1;
        break;
    case 'M':
        if (row_ >= top_ && row_ <= bottom_) scroll_up(row_, bottom_, n);
        col_ = 1;
        break;
    case 'S': scroll_up(top_, bottom_, n); break;
    case 'T': scroll_down(top_, bottom_, n); break;
    case 'r':
        top_ = std::clamp(param(0, 1), 1, rows_);
        bottom_ = std::clamp(param(1, rows_), 1, rows_);
        // A region needs at least two rows; anything less, or margins the wrong way round, gives
        // the whole grid.
        if (top_ >= bottom_) {
            top_ = 1;
            bottom_ = rows_;
        }
        row_ = col_ = 1;
        break;
    case 'm': sgr(); break;
    case 'b':
        for (int k = 0; k < n; ++k) put(last_);
        break;
    case 's':
        saved_col_ = col_;
        saved_row_ = row_;
        break;
    case 'u':
        col_ = saved_col_;
        row_ = saved_row_;
        break;
    case 'h':
    case 'l':
    case 't':
    case 'c':
    case 'n':
    case 'q': break;  // modes, window operations and reports change nothing on the grid
    default: ++unknown_; break;
    }
}

void Vt::feed(std::string_view bytes) {
    // The parser's state is kept in members between bytes, so a sequence or a glyph may be split
    // over two calls.
    for (char byte : bytes) {
        unsigned char b = static_cast<unsigned char>(byte);
        switch (state_) {
        case State::kGround:
            if (utf8_left_ > 0) {
                if ((b & 0xC0) == 0x80) {
                    // Each continuation byte adds six bits: E2 94 80 goes from 0x2 to 0x94 to
                    // 0x2500, and the glyph is put when none is left to come.
                    utf8_ = (utf8_ << 6) | (b & 0x3F);
                    if (--utf8_left_ == 0) put(utf8_);
                    continue;
                }
                // A glyph cut short counts as one unknown, and the byte that cut it short is then
                // handled below in its own right.
                utf8_left_ = 0;
                ++unknown_;
            }
            if (b == 0x1B) {
                state_ = State::kEscape;
            } else if (b == '\r') {
                col_ = 1;
                pending_wrap_ = false;
            } else if (b == '\n' || b == 0x0B || b == 0x0C) {
                line_feed();
                pending_wrap_ = false;
            } else if (b == '\b') {
                if (col_ > 1) --col_;
                pending_wrap_ = false;
            } else if (b == '\t') {
                // Tab stops are at columns 9, 17, 25 and so on: from column 1, 0 / 8 * 8 + 9 = 9,
                // and from column 9 it is 17.
                col_ = std::min((col_ - 1) / 8 * 8 + 9, cols_);
            } else if (b == 0x07 || b == 0x0E || b == 0x0F || b == 0) {
            } else if (b < 0x20 || b == 0x7F) {
                ++unknown_;
            } else if (b < 0x80) {
                put(b);
            } else if ((b & 0xE0) == 0xC0) {
                utf8_ = b & 0x1F;
                utf8_left_ = 1;
            } else if ((b & 0xF0) == 0xE0) {
                utf8_ = b & 0x0F;
                utf8_left_ = 2;
            } else if ((b & 0xF8) == 0xF0) {
                utf8_ = b & 0x07;
                utf8_left_ = 3;
            } else {
                ++unknown_;
            }
            break;
        case State::kEscape:
            params_.clear();
            // Most escapes end with this byte, so ground is set first and the branches that expect
            // more override it.
            state_ = State::kGround;
            if (b == '[') {
                state_ = State::kCsi;
            } else if (b == ']') {
                state_ = State::kOsc;
            } else if (b == '(' || b == ')' || b == '*' || b == '+' || b == '#' || b == '%') {
                // Of these, ESC ( alone affects how text is drawn; for the others the next byte is
                // just swallowed.
                designating_ = b == '(';
                state_ = State::kEscapeSkip;
            } else if (b == '7') {
                saved_col_ = col_;
                saved_row_ = row_;
            } else if (b == '8') {
                col_ = saved_col_;
                row_ = saved_row_;
            } else if (b == 'M') {
                // The reverse of a line feed: on the region's top row the region scrolls down
                // instead of the cursor moving up.
                if (row_ == top_)
                    scroll_down(top_, bottom_, 1);
                else if (row_ > 1)
                    --row_;
            } else if (b == 'D') {
                line_feed();
            } else if (b == 'E') {
                col_ = 1;
                line_feed();
            } else if (b == 'c') {
                reset();
            } else if (b == '=' || b == '>') {
            } else {
                ++unknown_;
            }
            break;
        case State::kEscapeSkip:
            if (designating_) lines_ = b == '0';
            designating_ = false;
            state_ = State::kGround;
            break;
        case State::kCsi:
            // A byte in this range ends the sequence; csi() then reads the parameters and any
            // marker gathered in params_.
            if (b >= 0x40 && b <= 0x7E) {
                csi(static_cast<char>(b));
                state_ = State::kGround;
            } else {
                params_ += static_cast<char>(b);
            }
            break;
        case State::kOsc:
            // The string, such as a window title, is dropped. It ends with BEL or with ESC and a
            // backslash.
            if (b == 0x07)
                state_ = State::kGround;
            else if (b == 0x1B)
                state_ = State::kOscEscape;
            break;
        case State::kOscEscape: state_ = b == '\\' ? State::kGround : State::kOsc; break;
        }
    }
}

bool Vt::shows(const plat::Screen& screen, bool cursor, std::string* why) const {
    // The loops run over the screen model's size, so this grid must have at least as many rows and
    // columns.
    for (int r = 1; r <= plat::kRows; ++r) {
        for (int c = 1; c <= plat::kColumns; ++c) {
            const plat::Cell& want = screen.at(c, r);
            const Cell& have = at(c, r);
            char32_t glyph = plat::cp437::to_unicode(want.ch);
            bool ok;
            // For a blank no colour is compared. Otherwise the low four bits of the attribute are
            // the foreground and bit 7 is blink: 135 is a blinking 7. The background is not
            // compared in either case.
            if (is_blank(glyph))
                ok = is_blank(have.ch);
            else
                ok = have.ch == glyph && have.fg == (want.attr & 15) && have.blink == ((want.attr & 128) != 0);
            if (!ok) {
                if (why)
                    *why = "cell (" + std::to_string(c) + ", " + std::to_string(r) + "): want U+" +
                           std::to_string(static_cast<unsigned>(glyph)) + " colour " + std::to_string(want.attr) +
                           ", have U+" + std::to_string(static_cast<unsigned>(have.ch)) + " colour " +
                           std::to_string(have.fg) + (have.blink ? "+blink" : "");
                return false;
            }
        }
    }
    if (!cursor) return true;
    if (cursor_visible_ != screen.cursor_visible()) {
        if (why) *why = "cursor visibility";
        return false;
    }
    // A hidden cursor may be anywhere; its place counts when the screen shows it.
    if (screen.cursor_visible() && (col_ != screen.cursor_col() || row_ != screen.cursor_row())) {
        if (why)
            *why = "cursor at (" + std::to_string(col_) + ", " + std::to_string(row_) + "), want (" +
                   std::to_string(screen.cursor_col()) + ", " + std::to_string(screen.cursor_row()) + ")";
        return false;
    }
    return true;
}

}  // namespace support
