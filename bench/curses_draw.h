// The curses peer's drawing: one 80 x 25 frame of CP437 cells put into curses' standard screen,
// in the same colours on the same black background and with the same cursor, so that curses'
// optimiser decides what reaches the terminal. Shared by the benchmark and the stand-alone peer.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "platform/screen.h"

namespace bench {

// A frame as plain data: what a flush shows.
struct FrameCells {
    std::array<plat::Cell, plat::kColumns * plat::kRows> cells{};
    int col = 1;
    int row = 1;
    bool visible = true;

    static FrameCells of(const plat::Screen& screen);
    const plat::Cell& at(int c, int r) const { return cells[static_cast<std::size_t>((r - 1) * 80 + c - 1)]; }
    bool save(const std::string& path) const;
    bool load(const std::string& path);
};

namespace curses_peer {

// After start_color: one colour pair per PC colour, each on black, and a black background.
void init_colours();
// The frame as curses is given it: every blank a plain ' ' in the colour that costs curses least.
FrameCells prepare(const FrameCells& frame);
extern int blank_strategy;
// The terminal's own background instead of black (not the game's look: for comparison only).
extern bool default_background;  // which colour blanks get (see prepare); for comparing the choices
// Puts a prepared frame into stdscr: every cell, or with prev only the cells that differ; the
// cursor's place and visibility. Refreshing is the caller's.
void draw(const FrameCells* prev, const FrameCells& next);

}  // namespace curses_peer

}  // namespace bench
