// The game reset: every program-wide variable a test could have left behind, set as a fresh start
// would set it.
#include "support/game.h"

#include <cstdint>

#include "core/patterns.h"
#include "core/state.h"
#include "store/settings.h"

namespace support {

void ResetGame(int mode_chosen) {
    mode = static_cast<std::int16_t>(mode_chosen);
    score = levels = lives = wildcat = movex = movey = 0;
    reading = nullptr;
    SetDefaultSettings();
    patterns = 0;
}

}  // namespace support
