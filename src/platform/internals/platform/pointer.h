// What a click or a tap on the screen means: the keys it stands for, as the tag of the cell under it
// says (the code that drew the cell set it). A pure function of the screen model and a cell, shared by
// every back end that has a pointer.
#pragma once

#include <vector>

#include "platform/screen.h"

namespace plat::pointer {

// The key codes a click on the cell (column, row), both from 1, stands for: its tag's keys. Nothing
// for an untagged cell, or outside the screen.
std::vector<int> keys_at(const Screen& screen, int col, int row);

}  // namespace plat::pointer
