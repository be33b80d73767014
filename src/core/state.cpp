// The shared game state and the one file handle.
#include "core/state.h"

std::int16_t mode = 0;
std::int16_t levels = 0;
std::int16_t score = 0;
std::int16_t lives = 0;
std::int16_t wildcat = 0;
std::int16_t movex = 0;
std::int16_t movey = 0;

plat::File* reading = nullptr;
