// The curses peer on its own: draws one frame saved by the benchmark (the title screen) with curses
// and waits for a key, so that its start-up can be timed beside the game's in a pseudo-terminal.
#include "curses_draw.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv) {
    bench::FrameCells frame;
    if (argc != 2 || !frame.load(argv[1])) {
        std::fputs("usage: quendar_curses_peer FRAME-FILE\n", stderr);
        return 2;
    }
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    nonl();
    start_color();
    bench::curses_peer::init_colours();
    bench::curses_peer::draw(nullptr, bench::curses_peer::prepare(frame));
    refresh();
    getch();
    endwin();
    return 0;
}
