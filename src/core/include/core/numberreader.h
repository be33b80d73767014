// The one lenient number reader of the game's files: the number at the start of a text, as every
// field of the settings, the top-ten tables and the board files is read. It never refuses a text;
// what a value may be is for its loader to decide.
#pragma once

#include <cstdint>
#include <string_view>

// Which leading characters are passed over before the number.
enum class Leading {
    kWhiteSpace,  // blank, tab, line feed, vertical tab, form feed and carriage return
    kBlanks,      // the blank alone
};

// The number at the start of text: the leading characters above, an optional '+' or '-', then
// decimal digits up to the first other character (a zero byte included). No digits give 0; a value
// beyond 16 bits is held at the nearest end (-32768 or 32767).
std::int16_t ReadNumber(std::string_view text, Leading leading = Leading::kWhiteSpace);
