// The renderer: brings a terminal from the frame last sent to the screen model's frame by sending
// only what changed (cells, colour changes, cursor moves), built in one byte buffer and handed to a
// sink in one piece. It knows ECMA-48 / xterm sequences, nothing about the terminal device itself.
#pragma once

#include <array>
#include <cstddef>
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

class Renderer {
public:
    explicit Renderer(Sink& sink) : sink_(sink) {}

    // Sends the difference between the frame last sent and screen, the cursor's place and its
    // visibility; nothing when nothing changed. The terminal's output must be raw (no CR added to LF).
    void flush(const Screen& screen);

    // The terminal's contents are unknown (start, resize, resume): the next flush redraws everything.
    void forget();

private:
    using Frame = std::array<Cell, kColumns * kRows>;
    // What the terminal is known to hold besides the cells: cursor place (0 = unknown, as after the
    // last column, where terminals differ) and the attribute in force (-1 = unknown).
    struct State {
        int row = 0;
        int col = 0;
        int attr = -1;
    };

    // Builds the bytes that turn `from` into `to`, updating st as the terminal would.
    static std::string paint(const Frame& from, const Frame& to, State& st);

    Sink& sink_;
    Frame sent_{};
    bool known_ = false;  // sent_ is what the terminal shows
    State state_;
    int cursor_shown_ = -1;  // -1 unknown, 0 hidden, 1 shown
};

}  // namespace plat
