// The real-terminal back end: raw mode, the alternate screen and mouse reports over POSIX termios,
// the renderer's bytes to the terminal, keys (and clicks) through the decoder, the speaker, and the
// restore of the terminal on every way out (normal end, signals, crash, lost terminal). Only main
// uses it.
#pragma once

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace plat::terminal {

// True when standard input and standard output are both terminals.
bool usable();

// When standard output is not a terminal but the process has a controlling terminal, the game is
// played on that terminal (/dev/tty; standard input too, when it is not a terminal) and standard
// output is kept for the lines the game leaves behind. True when it moved; false, nothing changed,
// when standard output is a terminal or there is no controlling terminal.
bool take_controlling_terminal();
// Where the lines the game leaves behind go: standard output as the player gave it.
std::FILE* kept_output();

// The local date, before any back end is started (the command line's date checks).
Date today();

// True when the terminal's type (TERM) promises cursor control: set, not empty and not "dumb".
bool cursor_control();

// True when the locale's character set is UTF-8; else the game writes one byte a character.
bool utf8_locale();

// True when NO_COLOR is set and not empty, or the terminal's terminfo entry shows fewer than 8
// colours: the game then sends no colour and draws the patterns.
bool no_colour();

// Sets the terminal up and installs the back end; false (nothing changed) when it cannot be set up,
// with why, when given, set to the cause in a line for the player (kNeedsTerminal without one).
// A run made silent first (plat::set_silent) opens no sound device: neither the PC speaker nor the
// sound output. A second call installs the back end started first.
bool start(std::string* why = nullptr);

inline constexpr const char* kNeedsTerminal =
    "this game needs a terminal: run it with its input and output on a terminal.";
inline constexpr const char* kNeedsCursorControl =
    "this game needs a terminal with cursor control (TERM unset or dumb). "
    "Try 'quendar --accessible' to play in lines.";

// The exit statuses of the ways out that the game itself does not choose.
inline constexpr int kStatusInterrupt = 130;     // Ctrl-C (SIGINT); other signals give 128 + their number
inline constexpr int kStatusLostTerminal = 129;  // end of input: the terminal went away, as a hangup

}  // namespace plat::terminal
