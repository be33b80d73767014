// The size request's wordings, longest first, down to the two numbers alone; the last is cut to fit
// a window smaller still. The ask to grow, and start-up's short wait for it.
#include "platform/size_request.h"

#include <sys/ioctl.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/terminal_signals.h"

namespace plat::terminal {

bool WindowSize::large_enough() const { return cols >= kColumns && rows >= kRows; }

// A failed query or a zero dimension counts as the full kColumns by kRows, so a terminal that
// won't tell its size is taken as large enough and never asked to grow.
WindowSize measure() {
    winsize size{};
    if (ioctl(kOutput, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) return {size.ws_col, size.ws_row};
    return {kColumns, kRows};
}

std::vector<std::string> size_request(WindowSize window, WindowSize needed) {
    int cols = window.cols;
    int rows = window.rows;
    std::string need = std::to_string(needed.cols) + " x " + std::to_string(needed.rows);
    std::string have = std::to_string(cols) + " x " + std::to_string(rows);
    std::string need_short = std::to_string(needed.cols) + "x" + std::to_string(needed.rows);
    std::string have_short = std::to_string(cols) + "x" + std::to_string(rows);
    const std::vector<std::vector<std::string>> variants = {
        {"DELUXE QUENDAR needs a window of " + need + " or more.", "This one is " + have + ": please make it larger."},
        {"Window too small: need " + need + ", have " + have + "."},
        {"Window too small:", "need " + need + ",", "have " + have + "."},
        {"need " + need_short + ", have " + have_short},
        {"need " + need_short, "have " + have_short},
        {need_short, have_short},
    };
    // The first wording whose line count and longest line both fit wins. With 80 x 24 needed, a 20
    // x 5 window gets the three lines from "Window too small:"; at 20 x 2 those are too many and
    // "need 80x24, have 20x2" is 21 wide, so the next pair is taken.
    for (const auto& lines : variants) {
        bool fits = static_cast<int>(lines.size()) <= rows;
        for (const std::string& line : lines) fits = fits && static_cast<int>(line.size()) <= cols;
        if (fits) return lines;
    }
    std::vector<std::string> cut = variants.back();
    // At least one line and one character survive, even for a zero size; at 3 columns "80x24"
    // becomes "80x".
    cut.resize(static_cast<std::size_t>(std::max(1, std::min(rows, 2))));
    for (std::string& line : cut)
        line.resize(static_cast<std::size_t>(std::max(1, std::min<int>(cols, static_cast<int>(line.size())))));
    return cut;
}

std::string size_request_bytes(WindowSize window, WindowSize needed, bool colour, bool erase_fills) {
    // The colours are set before the erase below, which fills with the background then in force.
    std::string out = colour ? "\x1b[?25l\x1b[0;40;37m" : "\x1b[?25l\x1b[0m";
    std::vector<std::string> lines = size_request(window, needed);
    if (erase_fills) {
        out += "\x1b[H\x1b[2J";
        for (std::size_t i = 0; i < lines.size(); ++i) out += "\x1b[" + std::to_string(i + 1) + "H" + lines[i];
        return out;
    }
    // Every cell of the window written, the blanks too, where an erase would leave the terminal's own
    // background.
    for (int row = 1; row <= window.rows; ++row) {
        std::string line = static_cast<std::size_t>(row) <= lines.size() ? lines[static_cast<std::size_t>(row - 1)]
                                                                         : "";
        // Padding to the full width overwrites whatever stood in the row.
        line.resize(static_cast<std::size_t>(window.cols), ' ');
        out += "\x1b[" + std::to_string(row) + "H" + line;
    }
    return out;
}

// The window is taken by reference because pump is what updates it; a copy would never be seen to
// grow. The deadline is fixed once, so a pump that returns early, for a key say, does not lengthen
// the wait.
void wait_to_grow(const WindowSize& window, const std::function<Clock::time_point()>& now,
                  const std::function<void(long ms)>& pump) {
    auto deadline = now() + std::chrono::milliseconds(kGrowWaitMs);
    while (!window.large_enough()) {
        long left = ms_between(now(), deadline);
        if (left <= 0) break;
        pump(left);
    }
}

// Rows go first in this sequence. Each dimension is only ever raised: a window 100 columns wide
// but too short keeps its 100.
std::string grow_bytes(WindowSize window) {
    return "\x1b[8;" + std::to_string(std::max(window.rows, kRows)) + ";" +
           std::to_string(std::max(window.cols, kColumns)) + "t";
}

}  // namespace plat::terminal
