// The window's size and what the game shows while it is too small for the 80 x 25 screen: the
// request for a larger window, worded to fit whatever room there is, and the ask to grow.
#pragma once

#include <string>
#include <vector>

namespace plat::terminal {

struct WindowSize {
    int cols;
    int rows;
    bool large_enough() const;  // holds the whole screen
};

// The size of the terminal's window; one that cannot tell is taken to be just large enough.
WindowSize measure();

// The text asking for a larger window: the first variant that fits in the window.
std::vector<std::string> size_request(WindowSize window);

// The bytes that show the request on a window of that size, cursor hidden, in place of the screen;
// without colour, in the terminal's own.
std::string size_request_bytes(WindowSize window, bool colour = true);

// xterm's window-size sequence asking for room for the screen, never shrinking either side.
std::string grow_bytes(WindowSize window);

}  // namespace plat::terminal
