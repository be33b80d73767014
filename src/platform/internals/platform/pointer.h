// What a click or a tap on the screen means: the keys it stands for, read from what the screen shows
// (the game itself knows nothing of pointers). A pure function of the screen model and a cell, shared
// by every back end that has a pointer.
#pragma once

#include <vector>

#include "platform/screen.h"

namespace plat::pointer {

// The key codes a click on the cell (column, row), both from 1, stands for: on the board screen a
// light's label, on the main menu a choice's digit, on "Press ENTER to continue" ENTER (13), on the
// y or the n of "(y/n)" that letter. Anywhere else, or outside the screen, nothing.
std::vector<int> keys_at(const Screen& screen, int col, int row);

// The key of every cell at once, row by row from (1, 1), 0 where a click means nothing: what keys_at
// gives (every target stands for one key), for a back end that hands the whole table over with each
// screen.
std::vector<int> key_map(const Screen& screen);

}  // namespace plat::pointer
