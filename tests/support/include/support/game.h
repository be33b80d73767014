// The game as a test starts it: the program-wide state as the main loop leaves it before a menu
// choice (score, levels, lives, the wildcat flag and the last press zeroed, no file open) and the
// settings at their defaults, as a first start in an empty folder makes them, with the light patterns
// off, as a start without --patterns leaves them.
#pragma once

namespace support {

void ResetGame(int mode);  // mode: the menu choice being played

}  // namespace support
