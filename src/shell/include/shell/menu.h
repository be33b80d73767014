// The program's outer loop: start-up, the main menu, the title and farewell screens.
#pragma once

[[noreturn]] void QuendarMain();  // the whole game on the installed back end; ends through EndProgram
int Menu();                       // draws the main menu and returns a choice from 0 to 8
void DisplayIntro();              // the title screen
[[noreturn]] void EndProgram();   // the farewell screen, ENTER, exit status 0
