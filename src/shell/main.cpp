// The program's entry: make sure there is a terminal to play on, set it up, then run the game.
// Nothing else happens first: without a terminal no file is read or written.
#include <cstdio>

#include "platform/terminal.h"
#include "shell/menu.h"

int main() {
    if (!plat::terminal::start()) {
        std::fputs("quendar: this game needs a terminal: run it with its input and output on one\n", stderr);
        return 2;
    }
    QuendarMain();
}
