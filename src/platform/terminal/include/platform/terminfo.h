// What the game knows of the terminal it draws on: how many colours it shows and whether an erase
// fills with the background, from the terminal's terminfo entry (ncurses' libtinfo, loaded at run
// time), else from the rules of thumb the game used before (TERM=screen* does not fill erases).
#pragma once

#include <optional>

namespace plat::terminal {

// A terminfo entry's say: max_colors (-1 when the entry names none) and back_color_erase.
struct Terminfo {
    int colours;
    bool erase_fills;
};

// The entry of the terminal type term, read through the system's terminfo library; nothing when
// the library cannot be loaded or it has no entry for term.
std::optional<Terminfo> read_terminfo(const char* term);

// How the game draws on a terminal.
struct Drawing {
    bool colour;       // colour sequences sent; false: none, the light patterns on
    bool erase_fills;  // erases relied on; false: blanks written instead
};

// The choice for TERM term (may be null), NO_COLOR's value no_color (may be null) and the terminal's
// entry: no colour when NO_COLOR is set and not empty or the entry shows fewer than 8; erases as the
// entry says. Without an entry: colour unless NO_COLOR asks, erases filling unless TERM begins with
// "screen".
Drawing choose_drawing(const char* term, const char* no_color, const std::optional<Terminfo>& entry);

// The choice for this process's terminal (TERM, NO_COLOR and its entry), made once.
const Drawing& terminal_drawing();

}  // namespace plat::terminal
