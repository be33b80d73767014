// The CP437 glyph table and its UTF-8 form, built once.
#include "platform/cp437.h"

#include <array>
#include <string>

namespace plat::cp437 {

namespace {

// Codes 0-31, then 127, then 128-255; 32-126 are ASCII.
// clang-format off
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
// clang-format on
constexpr char32_t kHouse = 0x2302;  // code 127
constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Look-alikes a keyboard may send for a CP437 character (Greek letters the PC font shares with
// mathematical signs).
struct Alias {
    char32_t cp;
    std::uint8_t code;
};
constexpr std::array<Alias, 5> kAliases = {{
    {0x03B2, 225},  // beta as sharp s
    {0x03BC, 230},  // mu as micro sign
    {0x2211, 228},  // n-ary sum as capital sigma
    {0x2126, 234},  // ohm sign as omega
    {0x2208, 238},  // element of as epsilon
}};

std::string encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

const std::array<std::string, 256>& utf8_table() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int code = 0; code < 256; ++code) t[code] = encode(to_unicode(static_cast<std::uint8_t>(code)));
        return t;
    }();
    return table;
}

// One byte for each CP437 code, for a terminal whose character set is not UTF-8: ASCII itself, a
// look-alike for the rest (the frame's lines as '|', '-' and '+' where the DEC set is not used).
// clang-format off
constexpr char kLowNarrow[] = " oo****.#o#mfdd*><|!PS_|^v><L-^v";
constexpr char kHighNarrow[] =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--?\?!<>"
    ".:%|++++++|+++++++++-++++++++-+++++++++++++#_[]^"
    "aBGpSsutFOOd8fen=+><()/~o..vn2* ";
// clang-format on
static_assert(sizeof kLowNarrow == 33 && sizeof kHighNarrow == 129);

}  // namespace

char32_t to_unicode(std::uint8_t code) {
    if (code < 32) return kLow[code];
    if (code == 127) return kHouse;
    if (code < 128) return code;
    return kHigh[code - 128];
}

std::string_view utf8(std::uint8_t code) { return utf8_table()[code]; }

int from_unicode(char32_t cp) {
    if (cp < 0x80) return -1;
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] == cp) return 128 + i;
    for (const Alias& alias : kAliases)
        if (alias.cp == cp) return alias.code;
    return -1;
}

char ascii(std::uint8_t code) {
    if (code < 32) return kLowNarrow[code];
    if (code == 127) return '^';
    if (code < 128) return static_cast<char>(code);
    return kHighNarrow[code - 128];
}

}  // namespace plat::cp437
