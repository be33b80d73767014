// The settings and their file quendar.cfg.
#pragma once

#include <cstdint>

inline constexpr std::int16_t kOffColour = 8;  // dark grey: every OFF light, lightcolour[0]

extern std::int16_t nocolours;       // ON colours in play, 1 to 3
extern std::int16_t lightcolour[4];  // [0] the OFF colour 8; [1]..[3] the ON colours
extern std::int16_t firstlevel;      // depth of the starting level, 1 to 999
extern std::int16_t GRACE;           // extra moves allowed on each level, 1 to 999
extern std::int16_t XLIFE;           // levels between extra lives, 1 to 999

void GetSettings();         // loads quendar.cfg, or sets and writes the defaults
void SetDefaultSettings();  // puts the defaults in force and writes nothing (the tests' reset uses it too)
bool InitSettings();        // sets the defaults and writes them; false when the file could not be written
// Writes the settings in force to quendar.cfg; false when the file did not reach the disk whole (the
// old file, if any, is then left as it was).
bool SaveSettings();
