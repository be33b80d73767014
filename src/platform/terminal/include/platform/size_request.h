// The window's size and what the game shows while it is too small for the screen on view: the
// request for a larger window, worded to fit whatever room there is, and the ask to grow.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/input_pump.h"
#include "platform/platform.h"

namespace plat::terminal {

struct WindowSize {
    int cols;
    int rows;
    bool large_enough() const;  // holds the whole screen
};

// The size of the terminal's window; one that cannot tell is taken to be just large enough.
WindowSize measure();

// The text asking for a window of the size needed (the screen on view's): the first variant that fits
// in the window.
std::vector<std::string> size_request(WindowSize window, WindowSize needed = {kColumns, kRows});

// The bytes that show the request on a window of that size, cursor hidden, in place of the screen;
// without colour, in the terminal's own. Where erases do not fill with the background, every cell of
// the window is written instead of erased.
std::string size_request_bytes(WindowSize window, WindowSize needed = {kColumns, kRows}, bool colour = true,
                               bool erase_fills = true);

// xterm's window-size sequence asking for room for the screen, never shrinking either side.
std::string grow_bytes(WindowSize window);

// How long start-up waits for the window to grow after asking it to.
inline constexpr int kGrowWaitMs = 300;

// Start-up's wait after grow_bytes(): pump(ms) waits up to ms for input or a signal and may find the
// window measured anew. Ends once window is large enough or kGrowWaitMs have passed by now(); the keys
// typed meanwhile stay with the pump.
void wait_to_grow(const WindowSize& window, const std::function<Clock::time_point()>& now,
                  const std::function<void(long ms)>& pump);

}  // namespace plat::terminal
