// Rendering by difference. A blank looks the same in every colour (the background is always black),
// so blanks compare equal whatever their colour and never force a colour change. A flush sends the
// cell-by-cell difference, skipping unchanged rows at once; when nothing is known of the terminal, or
// the difference is long enough that a clear screen followed by every non-blank cell could be
// shorter, it builds that too and sends the shorter of the two. Positions sent are the window's:
// the placement turns the screen's rows and columns into them.
#include "platform/render.h"

#include <algorithm>

#include "platform/cp437.h"

namespace plat {

namespace {

constexpr std::array<int, 16> kAnsi = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

bool blank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0 || cell.ch == 255; }

// The DEC line-drawing character of a CP437 frame piece (single and double lines alike), or 0.
char dec_line(std::uint8_t code) {
    switch (code) {
    case 179:
    case 186: return 'x';
    case 196:
    case 205: return 'q';
    case 218:
    case 201:
    case 213:
    case 214: return 'l';
    case 191:
    case 187:
    case 183:
    case 184: return 'k';
    case 192:
    case 200:
    case 211:
    case 212: return 'm';
    case 217:
    case 188:
    case 189:
    case 190: return 'j';
    case 195:
    case 204:
    case 198:
    case 199: return 't';
    case 180:
    case 185:
    case 181:
    case 182: return 'u';
    case 194:
    case 203:
    case 209:
    case 210: return 'w';
    case 193:
    case 202:
    case 207:
    case 208: return 'v';
    case 197:
    case 206:
    case 215:
    case 216: return 'n';
    case 177: return 'a';  // the checkerboard
    default: return 0;
    }
}

std::string csi_n(int n, char final) {
    std::string s = "\x1b[";
    if (n != 1) s += std::to_string(n);
    s += final;
    return s;
}

std::string horizontal(int from, int to) {
    if (from == to) return {};
    std::string best;
    if (to > from) {
        best = csi_n(to - from, 'C');
    } else {
        int n = from - to;
        best = n <= 4 ? std::string(static_cast<std::size_t>(n), '\b') : csi_n(n, 'D');
    }
    std::string via_cr = "\r";
    if (to > 1) via_cr += csi_n(to - 1, 'C');
    return via_cr.size() < best.size() ? via_cr : best;
}

std::string vertical(int from, int to) {
    if (from == to) return {};
    if (to < from) return csi_n(from - to, 'A');
    int n = to - from;
    return n <= 3 ? std::string(static_cast<std::size_t>(n), '\n') : csi_n(n, 'B');
}

}  // namespace

const std::array<int, kRows> kLeaveOutOrder = {21, 24, 23, 2,  3,  25, 22, 1,  4,  5,  6,  7, 8,
                                               9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

int Placement::terminal_row(int row) const {
    if (row < 1 || row > kRows || !shown(row)) return 0;
    int t = top;
    for (int r = 1; r <= row; ++r) t += shown(r) ? 1 : 0;
    return t;
}

int Placement::screen_row(int terminal_row) const {
    int t = top;
    for (int r = 1; r <= kRows; ++r)
        if (shown(r) && ++t == terminal_row) return r;
    return 0;
}

int Placement::screen_col(int terminal_col) const {
    int col = terminal_col - left;
    return col >= 1 && col <= kColumns ? col : 0;
}

namespace {

// A row that place() may leave out: blank, and not the visible cursor's.
bool free_row(const Screen& screen, int row) {
    if (screen.cursor_visible() && screen.cursor_row() == row) return false;
    for (int col = 1; col <= kColumns; ++col)
        if (!blank(screen.at(col, row))) return false;
    return true;
}

}  // namespace

int rows_needed(const Screen& screen) {
    int needed = 0;
    for (int row = 1; row <= kRows; ++row) needed += free_row(screen, row) ? 0 : 1;
    return needed;
}

std::optional<Placement> place(const Screen& screen, int cols, int rows, const std::optional<Placement>& before) {
    if (cols < kColumns || rows < 1) return std::nullopt;
    auto free = [&](int row) { return free_row(screen, row); };
    Placement p;
    p.window_cols = cols;
    p.window_rows = rows;
    p.left = (cols - kColumns) / 2;
    if (rows >= kRows) {
        p.top = (rows - kRows) / 2;
        return p;
    }
    if (before && before->window_cols == cols && before->window_rows == rows) {
        bool still = true;
        for (int row = 1; row <= kRows; ++row) still = still && (before->shown(row) || free(row));
        if (still) return before;
    }
    int lacking = kRows - rows;
    for (int row : kLeaveOutOrder) {
        if (lacking == 0) break;
        if (!free(row)) continue;
        p.left_out |= 1u << (row - 1);
        --lacking;
    }
    if (lacking > 0) return std::nullopt;
    return p;
}

namespace {

struct Painter {
    std::string& out;
    int& row;  // in the window
    int& col;
    int& attr;
    bool& lines;
    const Style& style;
    const Placement& place;

    // The attribute a cell asks for: colour and blink, or blink alone on a terminal without colour.
    int effective(const Cell& cell) const { return cell.attr & (style.colour ? 0x8F : 0x80); }
    bool same(const Cell& a, const Cell& b) const {
        if (blank(a) || blank(b)) return blank(a) && blank(b);
        return a.ch == b.ch && effective(a) == effective(b);
    }

    void set_attr(int wanted) {
        if (attr == wanted) return;
        bool blink = (wanted & 128) != 0;
        if (!style.colour) {
            out += attr < 0 ? (blink ? "\x1b[0;5m" : "\x1b[0m") : (blink ? "\x1b[5m" : "\x1b[25m");
            attr = wanted;
            return;
        }
        int fg = kAnsi[wanted & 15];
        out += "\x1b[";
        if (attr < 0) {
            out += "0;40;";
            if (blink) out += "5;";
            out += std::to_string(fg);
        } else {
            bool separator = false;
            if ((attr & 128) != (wanted & 128)) {
                out += blink ? "5" : "25";
                separator = true;
            }
            if ((attr & 15) != (wanted & 15)) {
                if (separator) out += ';';
                out += std::to_string(fg);
            }
        }
        out += 'm';
        attr = wanted;
    }

    // Blanks and erasures need only the black background, which any known attribute has.
    void need_background(int wanted) {
        if (attr < 0) set_attr(wanted);
    }

    // A cell's glyph in the terminal's character set.
    void glyph(std::uint8_t ch) {
        if (style.utf8) {
            out += cp437::utf8(ch);
            return;
        }
        char line = dec_line(ch);
        if ((line != 0) != lines) {
            out += line != 0 ? "\x1b(0" : "\x1b(B";
            lines = line != 0;
        }
        out += line != 0 ? line : cp437::ascii(ch);
    }

    // Back to the ASCII set, as the terminal is left between flushes.
    void plain_set() {
        if (lines) out += "\x1b(B";
        lines = false;
    }

    std::string move_bytes(int r, int c) const {
        std::string best = "\x1b[";
        if (r != 1 || c != 1) best += std::to_string(r);
        if (c != 1) best += ";" + std::to_string(c);
        best += 'H';
        if (row > 0 && col > 0) {
            std::string relative = vertical(row, r) + horizontal(col, c);
            if (relative.size() < best.size()) best = relative;
        }
        return best;
    }

    // Moves to (r, c) of the window; on the same row a short stretch of unchanged cells (row_cells,
    // the screen row shown there) is written again instead, when that is shorter than the move and
    // needs no colour change nor a change of character set.
    void move_to(int r, int c, const Cell* row_cells) {
        if (row == r && col == c) return;
        std::string move = move_bytes(r, c);
        if (row == r && col > 0 && col < c && attr >= 0 && c - col <= 4) {
            std::string again;
            bool possible = true;
            for (int x = col; x < c && possible; ++x) {
                int sc = place.screen_col(x);
                const Cell blank_cell{' ', 7};
                const Cell& cell = sc == 0 ? blank_cell : row_cells[sc - 1];
                if (blank(cell))
                    again += ' ';
                else if (effective(cell) != attr)
                    possible = false;
                else if (style.utf8)
                    again += cp437::utf8(cell.ch);
                else if ((dec_line(cell.ch) != 0) == lines)
                    again += lines ? dec_line(cell.ch) : cp437::ascii(cell.ch);
                else
                    possible = false;
            }
            if (possible && again.size() < move.size()) move = again;
        }
        out += move;
        row = r;
        col = c;
    }

    // Writes the cell at column c of the window, where the cursor stands.
    void put(int c, const Cell& cell) {
        if (blank(cell)) {
            need_background(effective(cell));
            out += ' ';
        } else {
            set_attr(effective(cell));
            glyph(cell.ch);
        }
        if (c == place.window_cols) {
            row = col = 0;  // past the last column terminals disagree on where the cursor is
        } else {
            col = c + 1;
        }
    }
};

}  // namespace

std::string Renderer::paint(const Frame& from, const Frame& to, State& st) const {
    std::string out;
    Painter p{out, st.row, st.col, st.attr, st.lines, style_, placement_};
    const bool erase = erases();
    const int left = placement_.left;
    for (int r = 1; r <= kRows; ++r) {
        const Cell* was = &from[static_cast<std::size_t>((r - 1) * kColumns)];
        const Cell* now = &to[static_cast<std::size_t>((r - 1) * kColumns)];
        if (std::equal(was, was + kColumns, now)) continue;  // an unchanged row, as most rows of most flushes
        const int t = placement_.terminal_row(r);
        if (t == 0) continue;  // left out: blank in both frames
        int last_visible = 0;  // the last column that is not blank in the new frame
        for (int c = kColumns; c >= 1; --c)
            if (!blank(now[c - 1])) {
                last_visible = c;
                break;
            }
        int c = 1;
        while (c <= kColumns) {
            if (p.same(was[c - 1], now[c - 1])) {
                ++c;
                continue;
            }
            if (erase && c > last_visible) {  // all blank from here on: erase to the end of the line
                int changed = 0;
                for (int x = c; x <= kColumns; ++x) changed += p.same(was[x - 1], now[x - 1]) ? 0 : 1;
                if (changed >= 2) {
                    p.move_to(t, c + left, now);
                    p.need_background(p.effective(now[c - 1]));
                    out += "\x1b[K";
                    break;
                }
            }
            int run = 0;  // blanks ahead in the new frame, and how many of them changed
            int changed = 0;
            while (c + run <= kColumns && blank(now[c + run - 1])) {
                changed += p.same(was[c + run - 1], now[c + run - 1]) ? 0 : 1;
                ++run;
            }
            if (erase && changed >= 10) {  // erase the stretch in place, the cursor staying put
                p.move_to(t, c + left, now);
                p.need_background(p.effective(now[c - 1]));
                out += csi_n(run, 'X');
                c += run;
                continue;
            }
            p.move_to(t, c + left, now);
            p.put(c + left, now[c - 1]);
            ++c;
        }
    }
    p.plain_set();
    return out;
}

std::string Renderer::fill(const Frame& to, State& st) const {
    std::string out;
    Painter p{out, st.row, st.col, st.attr, st.lines, style_, placement_};
    p.need_background(7);
    out += "\x1b[H";
    const Cell blank_cell{' ', 7};
    for (int t = 1; t <= placement_.window_rows; ++t) {
        if (t > 1) out += "\r\n";
        st.row = t;
        st.col = 1;
        int r = placement_.screen_row(t);
        for (int x = 1; x <= placement_.window_cols; ++x) {
            int c = placement_.screen_col(x);
            p.put(x, r != 0 && c != 0 ? to[static_cast<std::size_t>((r - 1) * kColumns + c - 1)] : blank_cell);
        }
    }
    p.plain_set();
    return out;
}

void Renderer::forget() {
    known_ = false;
    state_ = State{};
    cursor_shown_ = -1;
}

void Renderer::flush(const Screen& screen, const Placement& placement) {
    if (!(placement == placement_)) {
        placement_ = placement;
        known_ = false;
    }
    Frame to;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) to[static_cast<std::size_t>((r - 1) * kColumns + c - 1)] = screen.at(c, r);

    std::string out;
    if (!screen.cursor_visible() && cursor_shown_ != 0) {
        out += "\x1b[?25l";
        cursor_shown_ = 0;
    }

    State by_difference = state_;
    std::string difference;
    if (known_) difference = paint(sent_, to, by_difference);

    // A cleared screen then every visible cell: needed when nothing is known, and often shorter when
    // most of the screen changes.
    // The clearing candidate is the 7 bytes of the clear and at least one byte per visible cell: it
    // is built only when it could be the shorter. Where an erase would not give black, nothing is
    // cleared: the whole window is written when nothing is known, else the difference goes.
    const bool erase = erases();
    std::size_t visible = 0;
    if (erase && known_ && difference.size() > 16)
        for (const Cell& cell : to) visible += blank(cell) ? 0 : 1;
    if (!erase && !known_) {
        State by_filling = state_;
        difference = fill(to, by_filling);
        by_difference = by_filling;
    } else if (!known_ || (erase && difference.size() > 16 && difference.size() > visible + 7)) {
        State by_clearing = state_;
        std::string clearing;
        Painter p{clearing, by_clearing.row, by_clearing.col, by_clearing.attr, by_clearing.lines, style_, placement_};
        p.need_background(7);
        clearing += "\x1b[H\x1b[2J";
        by_clearing.row = by_clearing.col = 1;
        static const Frame kBlank = [] {
            Frame f;
            f.fill(Cell{' ', 7});
            return f;
        }();
        clearing += paint(kBlank, to, by_clearing);
        if (!known_ || clearing.size() < difference.size()) {
            difference = std::move(clearing);
            by_difference = by_clearing;
        }
    }
    out += difference;
    state_ = by_difference;
    sent_ = to;
    known_ = true;

    if (screen.cursor_visible()) {
        Painter p{out, state_.row, state_.col, state_.attr, state_.lines, style_, placement_};
        const Cell* row_cells = &to[static_cast<std::size_t>((screen.cursor_row() - 1) * kColumns)];
        int t = placement_.terminal_row(screen.cursor_row());
        if (t == 0) t = 1;  // never so: a row left out holds no visible cursor
        p.move_to(t, placement_.terminal_col(screen.cursor_col()), row_cells);
        if (cursor_shown_ != 1) {
            out += "\x1b[?25h";
            cursor_shown_ = 1;
        }
    }
    if (!out.empty()) sink_.send(out);
}

}  // namespace plat
