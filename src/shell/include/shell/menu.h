// The program's outer loop: start-up, the main menu, the title and farewell screens.
#pragma once

#include <string>

#include "board/boardfile.h"
#include "platform/platform.h"

// What the game opens with: the title screen, or, past it, a board played as menu choice 5 plays
// one, after whose ENTER prompt comes the main menu.
struct FirstBoard {
    enum class Kind { kTitle, kFile, kPuzzle, kDaily };
    Kind kind = Kind::kTitle;
    std::string file;      // File: the board file's path
    std::string shown;     // File: the name the messages give it
    BoardHeader puzzle{};  // Puzzle: the board of a code, kept as a file named after its title
    plat::Date day{};      // Daily: the day whose board is played; year 0 for today
};

// The whole game on the installed back end; ends through EndProgram.
[[noreturn]] void QuendarMain(const FirstBoard& first = {});
int Menu();                      // draws the main menu and returns a choice from 0 to 8
void DisplayIntro();             // the title screen
[[noreturn]] void EndProgram();  // the farewell screen, ENTER, exit status 0
