// The light patterns (--patterns): whether every state of a light is drawn with glyphs of its own as
// well as its colour, and the glyph of each state. Used wherever a light's state is shown: the grid's
// cells and the colour swatches of the board screens and the settings screen.
#pragma once

#include <cstdint>

extern std::int16_t patterns;  // nonzero: each state has its own glyph (set once at start-up); 0: full blocks

// The glyph either side of a light's label, and the swatch of an ON colour, for a light state: 1 to 3
// an ON colour, anything else OFF. The full block for every state while patterns is 0.
char LightGlyph(int state);
