// Golden screens: a whole screen as a small text file (its characters as UTF-8, then a block of its
// colours, one code a cell, then the cursor), either the screen model's 80 x 25 or what a terminal
// emulator shows; and the comparison with a stored file that tells which rows differ and where.
#pragma once

#include <string>

#include "platform/screen.h"
#include "support/vt.h"

namespace support {

// The screen model as a golden file. Colour codes: 0-9 a-f the PC colour 0 to 15, g-v the same
// colour blinking (g blinking black ... n blinking light grey ... v blinking white), ? anything else.
std::string ScreenImage(const plat::Screen& screen);
// What a terminal of cols x rows shows, with a note on the first line (say which rows are left out).
// The same codes for the foreground; a blank has none (' '), since a terminal shows a blank alike
// in every colour; '-' the terminal's default colour; '?' a background other than black.
std::string TerminalImage(const Vt& vt, int cols, int rows, const std::string& note);

// The environment variable that turns every comparison into a write of the file (tools/regen-golden.sh).
inline constexpr const char* kRegenerateGolden = "QUENDAR_REGENERATE_GOLDEN";

// "" when the file at path holds image; otherwise a readable account of the difference: each row
// that differs, expected over what was got, with a column ruler and a caret under each differing
// column. With kRegenerateGolden set, image is written to path instead and "" returned (or why not).
std::string CompareGolden(const std::string& path, const std::string& image);

}  // namespace support
