// The PC character set: the Unicode glyph of each of the 256 CP437 codes (0-31 and 127 as the PC's
// pictures, 0 and 255 as blanks), its UTF-8 bytes, the way back from a typed character, and an
// ASCII look-alike of each.
#pragma once

#include <cstdint>
#include <string_view>

namespace plat::cp437 {

// The Unicode code point the PC shows for this code.
char32_t to_unicode(std::uint8_t code);

// The UTF-8 bytes of that glyph (1 to 3 bytes; never a control character).
std::string_view utf8(std::uint8_t code);

// The CP437 code (128-255) of a typed non-ASCII character, or -1 when CP437 has none. ASCII is the
// decoder's own business, and the pictures of the control codes are never taken for control keys.
int from_unicode(char32_t cp);

// One byte for the code where the character set is not UTF-8: ASCII itself, a look-alike for the
// rest (frame lines as '|', '-' and '+').
char ascii(std::uint8_t code);

}  // namespace plat::cp437
