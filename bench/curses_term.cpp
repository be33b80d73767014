// The in-process curses peer. After every update a marker is written behind curses' output on the
// same terminal; everything read from the other side before the marker is what the update sent.
#include "curses_term.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <poll.h>
#include <unistd.h>

namespace bench {

namespace {

constexpr char kMarker[] = "\x01\x02quendar-bench-marker\x03";

}  // namespace

CursesTerminal::~CursesTerminal() {
    if (screen_ != nullptr) {
        set_term(screen_);
        endwin();
        delscreen(screen_);
    }
    if (out_ != nullptr) std::fclose(out_);
    if (in_ != nullptr) std::fclose(in_);
    pty_.slave = -1;  // closed with the streams
    drain_.stop();
    pty_.close();
}

bool CursesTerminal::open(Mode mode) {
    mode_ = mode;
    if (!pty_.open()) return false;
    out_ = fdopen(pty_.slave, "w");
    in_ = fdopen(dup(pty_.slave), "r");
    if (out_ == nullptr || in_ == nullptr) return false;
    if (mode_ == Mode::kDraining) drain_.start(pty_.master);
    screen_ = newterm("xterm-256color", out_, in_);
    if (screen_ == nullptr) return false;
    set_term(screen_);
    raw();
    noecho();
    nonl();
    typeahead(-1);
    start_color();
    curses_peer::init_colours();
    refresh();  // curses' own start: clears the screen it knows nothing about
    collect(&start_bytes_);
    return true;
}

std::size_t CursesTerminal::collect(std::string* bytes) {
    if (mode_ != Mode::kCounting) return 0;
    if (write(pty_.slave, kMarker, sizeof kMarker - 1) != static_cast<ssize_t>(sizeof kMarker - 1)) return 0;
    std::string got;
    const std::string marker(kMarker);
    while (got.size() < marker.size() || got.compare(got.size() - marker.size(), marker.size(), marker) != 0) {
        pollfd p{pty_.master, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0) return 0;
        char buffer[65536];
        ssize_t n = read(pty_.master, buffer, sizeof buffer);
        if (n <= 0) return 0;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    got.resize(got.size() - marker.size());
    if (bytes) bytes->append(got);
    return got.size();
}

void CursesTerminal::forget() {
    set_term(screen_);
    clearok(curscr, TRUE);
}

std::size_t CursesTerminal::update(const FrameCells* prev, const FrameCells& next, std::string* bytes) {
    set_term(screen_);
    curses_peer::draw(prev, next);
    wnoutrefresh(stdscr);
    doupdate();
    return collect(bytes);
}

}  // namespace bench
