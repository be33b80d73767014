// Rendering by difference. A blank looks the same in every colour (the background is always black),
// so blanks compare equal whatever their colour and never force a colour change. A flush sends the
// cell-by-cell difference, skipping unchanged rows at once; when nothing is known of the terminal, or
// the difference is long enough that a clear screen followed by every non-blank cell could be
// shorter, it builds that too and sends the shorter of the two.
#include "platform/render.h"

#include <algorithm>

#include "platform/cp437.h"

namespace plat {

namespace {

constexpr std::array<int, 16> kAnsi = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

int effective(const Cell& cell) { return cell.attr & 0x8F; }  // colour and blink; no background
bool blank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0 || cell.ch == 255; }
bool same(const Cell& a, const Cell& b) {
    if (blank(a) || blank(b)) return blank(a) && blank(b);
    return a.ch == b.ch && effective(a) == effective(b);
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

struct Painter {
    std::string& out;
    int& row;
    int& col;
    int& attr;

    void set_attr(int wanted) {
        if (attr == wanted) return;
        int fg = kAnsi[wanted & 15];
        bool blink = (wanted & 128) != 0;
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

    // Moves to (r, c); on the same row a short stretch of unchanged cells is written again instead,
    // when that is shorter than the move and needs no colour change.
    void move_to(int r, int c, const Cell* row_cells) {
        if (row == r && col == c) return;
        std::string move = move_bytes(r, c);
        if (row == r && col > 0 && col < c && attr >= 0 && c - col <= 4) {
            std::string again;
            bool possible = true;
            for (int x = col; x < c && possible; ++x) {
                const Cell& cell = row_cells[x - 1];
                if (blank(cell))
                    again += ' ';
                else if (effective(cell) == attr)
                    again += cp437::utf8(cell.ch);
                else
                    possible = false;
            }
            if (possible && again.size() < move.size()) move = again;
        }
        out += move;
        row = r;
        col = c;
    }

    void put(int c, const Cell& cell) {
        if (blank(cell)) {
            need_background(effective(cell));
            out += ' ';
        } else {
            set_attr(effective(cell));
            out += cp437::utf8(cell.ch);
        }
        if (c == kColumns) {
            row = col = 0;  // past the last column terminals disagree on where the cursor is
        } else {
            col = c + 1;
        }
    }
};

}  // namespace

std::string Renderer::paint(const Frame& from, const Frame& to, State& st) {
    std::string out;
    Painter p{out, st.row, st.col, st.attr};
    for (int r = 1; r <= kRows; ++r) {
        const Cell* was = &from[static_cast<std::size_t>((r - 1) * kColumns)];
        const Cell* now = &to[static_cast<std::size_t>((r - 1) * kColumns)];
        if (std::equal(was, was + kColumns, now)) continue;  // an unchanged row, as most rows of most flushes
        int last_visible = 0;                                // the last column that is not blank in the new frame
        for (int c = kColumns; c >= 1; --c)
            if (!blank(now[c - 1])) {
                last_visible = c;
                break;
            }
        int c = 1;
        while (c <= kColumns) {
            if (same(was[c - 1], now[c - 1])) {
                ++c;
                continue;
            }
            if (c > last_visible) {  // all blank from here on: erase to the end of the line
                int changed = 0;
                for (int x = c; x <= kColumns; ++x) changed += same(was[x - 1], now[x - 1]) ? 0 : 1;
                if (changed >= 2) {
                    p.move_to(r, c, now);
                    p.need_background(effective(now[c - 1]));
                    out += "\x1b[K";
                    break;
                }
            }
            int run = 0;  // blanks ahead in the new frame, and how many of them changed
            int changed = 0;
            while (c + run <= kColumns && blank(now[c + run - 1])) {
                changed += same(was[c + run - 1], now[c + run - 1]) ? 0 : 1;
                ++run;
            }
            if (changed >= 10) {  // erase the stretch in place, the cursor staying put
                p.move_to(r, c, now);
                p.need_background(effective(now[c - 1]));
                out += csi_n(run, 'X');
                c += run;
                continue;
            }
            p.move_to(r, c, now);
            p.put(c, now[c - 1]);
            ++c;
        }
    }
    return out;
}

void Renderer::forget() {
    known_ = false;
    state_ = State{};
    cursor_shown_ = -1;
}

void Renderer::flush(const Screen& screen) {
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
    // is built only when it could be the shorter.
    std::size_t visible = 0;
    if (known_ && difference.size() > 16)
        for (const Cell& cell : to) visible += blank(cell) ? 0 : 1;
    if (!known_ || (difference.size() > 16 && difference.size() > visible + 7)) {
        State by_clearing = state_;
        std::string clearing;
        Painter p{clearing, by_clearing.row, by_clearing.col, by_clearing.attr};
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
        Painter p{out, state_.row, state_.col, state_.attr};
        const Cell* row_cells = &to[static_cast<std::size_t>((screen.cursor_row() - 1) * kColumns)];
        p.move_to(screen.cursor_row(), screen.cursor_col(), row_cells);
        if (cursor_shown_ != 1) {
            out += "\x1b[?25h";
            cursor_shown_ = 1;
        }
    }
    if (!out.empty()) sink_.send(out);
}

}  // namespace plat
