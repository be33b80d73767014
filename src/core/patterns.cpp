// The glyphs of the light patterns: shapes that differ at a glance even without colour, from the
// faint OFF to the solid first colour and the half blocks of the other two.
#include "core/patterns.h"

std::int16_t patterns = 0;

namespace {

constexpr char kFullBlock = static_cast<char>(219);
constexpr char kLightShade = static_cast<char>(176);  // OFF
constexpr char kLowerHalf = static_cast<char>(220);   // colour 2
constexpr char kUpperHalf = static_cast<char>(223);   // colour 3

}  // namespace

char LightGlyph(int state) {
    if (patterns == 0) return kFullBlock;
    switch (state) {
    case 1: return kFullBlock;
    case 2: return kLowerHalf;
    case 3: return kUpperHalf;
    default: return kLightShade;
    }
}
