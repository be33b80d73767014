// The line-mode back end, for a player who cannot see the screen and for a terminal without cursor
// control: every screen and every change told as lines of plain text (the describer's sentences),
// with no cursor addressing, colour, alternate screen or blink. Keys come one at a time in raw mode
// from a terminal that has a type; from a dumb terminal, a pipe or a file they come as lines. Only
// main uses it.
#pragma once

#include <string>

namespace plat::lines {

// True when the environment asks for the line mode: ACCESSIBLE set and not empty.
bool asked();

// True when keys are read as lines: standard input is no terminal, or TERM is unset, empty or dumb.
bool reads_lines();

// Sets standard input up (raw mode when it reads single keys) and installs the back end; false
// (nothing changed) when it cannot be set up, with why, when given, set to the cause in a line for
// the player. A run made silent first (plat::set_silent) opens no sound device. The end of input
// ends the game with status 0; output that can no longer be written, with kStatusLostOutput.
bool start(std::string* why = nullptr);

inline constexpr int kStatusLostOutput = 129;  // as a hangup: nobody is reading any more

}  // namespace plat::lines
