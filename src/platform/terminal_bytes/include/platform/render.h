// The renderer: brings a terminal from the frame last sent to the screen model's frame by sending
// only what changed (cells, colour changes, cursor moves), built in one byte buffer and handed to a
// sink in one piece. It knows ECMA-48 / xterm sequences, nothing about the terminal device itself.
// It also owns where the 80 x 25 screen stands in a window of another size: centred in a larger one,
// and in a shorter one with rows that are blank on the screen left out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace plat {

// Where the renderer's bytes go: the terminal, or a test or a benchmark that keeps or counts them.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void send(std::string_view bytes) = 0;
};

// What the terminal can show, and so how the renderer writes to it.
struct Style {
    bool colour = true;       // false: no colour sequence at all; blink and the cursor as ever
    bool erase_fills = true;  // an erase fills with the background in force (bce); false: blanks are written
    bool utf8 = true;         // false: one byte a cell, the frame in the DEC line-drawing set
};

// Where the screen stands in the terminal's window, all counted from 1: the blank columns and rows
// before it, and the screen rows left out (shown nowhere) in a window of fewer than 25 rows.
struct Placement {
    int window_cols = kColumns;
    int window_rows = kRows;
    int left = 0;
    int top = 0;
    std::uint32_t left_out = 0;  // bit r-1 set: screen row r is not shown

    bool shown(int row) const { return (left_out >> (row - 1) & 1u) == 0; }
    int terminal_row(int row) const;  // 0 for a row left out
    int terminal_col(int col) const { return col + left; }
    int screen_row(int terminal_row) const;  // 0 where no screen row is shown
    int screen_col(int terminal_col) const;  // 0 beside the screen
    friend bool operator==(const Placement&, const Placement&) = default;
};

// The rows left out first, in this order: those blank on most of the game's screens all the time.
extern const std::array<int, kRows> kLeaveOutOrder;

// The screen in a window of cols x rows: centred both ways in a larger one; in one of fewer rows,
// as many rows left out as it lacks, taken in kLeaveOutOrder from those that are blank (and hold no
// visible cursor). The choice before is kept while its rows stay blank and the window the same, so
// that a left-out row that gets text is what changes it. Nothing when the window is narrower than
// the screen or the screen has too few blank rows.
std::optional<Placement> place(const Screen& screen, int cols, int rows, const std::optional<Placement>& before = {});

// The rows the screen needs as it stands: those that place() may not leave out (with text, or the
// visible cursor's).
int rows_needed(const Screen& screen);

class Renderer {
public:
    explicit Renderer(Sink& sink, Style style = {}) : sink_(sink), style_(style) {}

    // Sends the difference between the frame last sent and screen, the cursor's place and its
    // visibility; nothing when nothing changed. The terminal's output must be raw (no CR added to LF).
    // A placement other than the last one redraws everything.
    void flush(const Screen& screen, const Placement& placement = {});

    // The terminal's contents are unknown (start, resize, resume): the next flush redraws everything.
    void forget();

private:
    using Frame = std::array<Cell, kColumns * kRows>;
    // What the terminal is known to hold besides the cells: cursor place in the window (0 = unknown,
    // as after its last column, where terminals differ), the attribute in force (-1 = unknown) and
    // whether the DEC line-drawing set is in use.
    struct State {
        int row = 0;
        int col = 0;
        int attr = -1;
        bool lines = false;
    };

    // Builds the bytes that turn `from` into `to`, updating st as the terminal would.
    std::string paint(const Frame& from, const Frame& to, State& st) const;
    // Every cell of the window written, blanks included: for a terminal whose erase cannot be relied on.
    std::string fill(const Frame& to, State& st) const;
    // Whether an erase leaves the black the screen wants: on a terminal that fills erased areas with
    // the background, or where no colour is sent at all (the terminal's own background is then right).
    bool erases() const { return style_.erase_fills || !style_.colour; }

    Sink& sink_;
    Style style_;
    Placement placement_;
    Frame sent_{};
    bool known_ = false;  // sent_ is what the terminal shows
    State state_;
    int cursor_shown_ = -1;  // -1 unknown, 0 hidden, 1 shown
};

}  // namespace plat
