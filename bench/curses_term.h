// The curses peer inside the benchmark: a curses screen (newterm, xterm-256color) on a
// pseudo-terminal of its own. Counting mode reads back exactly what each update sent; draining
// mode lets a thread swallow the output so that updates can be timed.
#pragma once

#include <cstdio>
#include <string>

#include "curses_draw.h"
#include "ptyio.h"

struct screen;

namespace bench {

class CursesTerminal {
public:
    enum class Mode { kCounting, kDraining };
    ~CursesTerminal();

    bool open(Mode mode);
    // Draws next (only the cells that differ from prev, when given) and updates the terminal; in
    // counting mode the bytes the update sent are returned and appended to *bytes.
    std::size_t update(const FrameCells* prev, const FrameCells& next, std::string* bytes = nullptr);
    // The terminal's contents are unknown: the next update redraws it whole.
    void forget();
    // The bytes curses sent while starting (before the first update), counting mode.
    const std::string& start_bytes() const { return start_bytes_; }

private:
    std::size_t collect(std::string* bytes);

    Mode mode_ = Mode::kCounting;
    PtyPair pty_;
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    screen* screen_ = nullptr;
    PtyDrain drain_;
    std::string start_bytes_;
};

}  // namespace bench
