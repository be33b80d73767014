// The game state shared by every screen: program-wide, 16-bit signed, zeroed by the main loop
// (score, wildcat, levels, lives) before every showing of the menu.
#pragma once

#include <cstdint>

namespace plat {
struct File;
}

extern std::int16_t mode;     // current menu choice: 1 normal, 2 practice, 3/4 designers, 5 saved board,
                              // 6 instructions, 7 top ten, 8 settings, 0 quit
extern std::int16_t levels;   // current level, which is also the scramble depth
extern std::int16_t score;    // score of the normal game
extern std::int16_t lives;    // lives left in the normal game
extern std::int16_t wildcat;  // nonzero while a wildcat board file is replayed (single-cell presses)
extern std::int16_t movex;    // column, 1 to 6, of the last press
extern std::int16_t movey;    // row, 1 to 6, of the last press

extern plat::File* reading;  // the one open file of the game, one file at a time
