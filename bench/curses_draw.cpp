// Curses drawing for the peer. A blank looks the same in every colour on the black background, so
// every blank is given one attribute: curses then never repaints a blank only for its colour, which
// is what our renderer knows too.
#include "curses_draw.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <fstream>

#include "platform/cp437.h"

namespace bench {

FrameCells FrameCells::of(const plat::Screen& screen) {
    FrameCells f;
    for (int r = 1; r <= plat::kRows; ++r)
        for (int c = 1; c <= plat::kColumns; ++c)
            f.cells[static_cast<std::size_t>((r - 1) * 80 + c - 1)] = screen.at(c, r);
    f.col = screen.cursor_col();
    f.row = screen.cursor_row();
    f.visible = screen.cursor_visible();
    return f;
}

bool FrameCells::save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const plat::Cell& c : cells) out.put(static_cast<char>(c.ch)).put(static_cast<char>(c.attr));
    out.put(static_cast<char>(col)).put(static_cast<char>(row)).put(visible ? 1 : 0);
    return static_cast<bool>(out);
}

bool FrameCells::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    for (plat::Cell& c : cells) {
        c.ch = static_cast<std::uint8_t>(in.get());
        c.attr = static_cast<std::uint8_t>(in.get());
    }
    col = in.get();
    row = in.get();
    visible = in.get() != 0;
    return static_cast<bool>(in);
}

namespace curses_peer {

namespace {

constexpr short kCursesOfPc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
constexpr short kBlankPair = 8;  // the pair of colour 7, used for every blank

short pair_of(int colour) { return static_cast<short>((colour & 15) + 1); }

}  // namespace

bool default_background = false;

void init_colours() {
    if (default_background) use_default_colors();
    for (int pc = 0; pc < 16; ++pc) {
        short fg = static_cast<short>(kCursesOfPc[pc & 7] + (pc >= 8 ? 8 : 0));
        init_pair(pair_of(pc), fg, default_background ? -1 : COLOR_BLACK);
    }
    cchar_t blank;
    wchar_t space[2] = {L' ', 0};
    setcchar(&blank, space, A_NORMAL, kBlankPair, nullptr);
    wbkgrndset(stdscr, &blank);
}

// The attribute curses is given for each blank. A blank looks the same in any colour; curses does
// not know that, so each blank gets the colour that costs curses least: between two visible cells
// of a row the colour of the cell before it (no colour change around the gap), and at the ends of
// a row the background's (so that curses may erase the rest of a line).
int blank_strategy = 3;  // 1: every blank the background's; 2: always the cell before; 3: as above

FrameCells prepare(const FrameCells& f) {
    FrameCells out = f;
    for (int r = 1; r <= plat::kRows; ++r) {
        int last_visible = 0;
        for (int c = 1; c <= plat::kColumns; ++c) {
            char32_t g = plat::cp437::to_unicode(f.at(c, r).ch);
            if (g != U' ' && g != 0xA0) last_visible = c;
        }
        int carry = -1;
        for (int c = 1; c <= plat::kColumns; ++c) {
            plat::Cell& cell = out.cells[static_cast<std::size_t>((r - 1) * 80 + c - 1)];
            char32_t g = plat::cp437::to_unicode(cell.ch);
            if (g != U' ' && g != 0xA0) {
                carry = cell.attr;
                continue;
            }
            cell.ch = ' ';
            if (blank_strategy == 1 || carry < 0 || (blank_strategy == 3 && c > last_visible))
                cell.attr = 7;
            else
                cell.attr = static_cast<std::uint8_t>(carry);
        }
    }
    return out;
}

void draw(const FrameCells* prev, const FrameCells& next) {
    for (int r = 1; r <= plat::kRows; ++r) {
        for (int c = 1; c <= plat::kColumns; ++c) {
            const plat::Cell& cell = next.at(c, r);
            if (prev != nullptr && prev->at(c, r) == cell) continue;
            char32_t glyph = plat::cp437::to_unicode(cell.ch);
            cchar_t cc;
            wchar_t text[2] = {static_cast<wchar_t>(glyph), 0};
            setcchar(&cc, text, (cell.attr & 128) ? A_BLINK : A_NORMAL, pair_of(cell.attr), nullptr);
            mvwadd_wch(stdscr, r - 1, c - 1, &cc);  // the last cell of the screen answers ERR, but is set
        }
    }
    if (next.visible) {
        leaveok(stdscr, FALSE);
        wmove(stdscr, next.row - 1, next.col - 1);
    } else {
        leaveok(stdscr, TRUE);
    }
    curs_set(next.visible ? 1 : 0);  // curses sends nothing when the visibility stays
}

}  // namespace curses_peer

}  // namespace bench
