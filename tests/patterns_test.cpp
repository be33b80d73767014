// The light patterns (--patterns) on the headless screen: each state of a light has a glyph of its
// own, so that the characters alone (a monochrome copy) tell every state, while the colours and the
// labels stay as they are; the settings screen's swatches show the same glyphs. Without the option
// every swatch and cell keeps its full blocks.
#include <gtest/gtest.h>

#include <string>

#include "core/patterns.h"
#include "store/settings.h"
#include "store/settings_screen.h"
#include "support/harness.h"

namespace {

using support::Harness;

constexpr int kFullBlock = 219;
// The glyphs the manual page names: OFF light shades, colour 1 full blocks, colour 2 lower half blocks,
// colour 3 upper half blocks.
constexpr int kPattern[4] = {176, 219, 220, 223};

// Sets patterns for as long as it lives.
class Patterns {
public:
    explicit Patterns(int on) { patterns = static_cast<std::int16_t>(on); }
    ~Patterns() { patterns = 0; }
};

int Glyph(int state) { return static_cast<unsigned char>(LightGlyph(state)); }

TEST(LightGlyph, EveryStateItsOwnGlyphWithPatternsAndFullBlocksWithout) {
    {
        Patterns on(1);
        EXPECT_EQ(Glyph(-1), kPattern[0]);
        for (int state = 1; state <= 3; ++state) EXPECT_EQ(Glyph(state), kPattern[state]) << state;
        EXPECT_EQ(Glyph(0), kPattern[0]);  // a cell outside the grid reads as OFF
    }
    for (int state : {-1, 0, 1, 2, 3}) EXPECT_EQ(Glyph(state), kFullBlock) << state;
}

// The settings screen up to the third ON colour, with three colours in play.
void ShowColourSwatches(Harness& h) {
    nocolours = 3;
    lightcolour[1] = 9;
    lightcolour[2] = 12;
    lightcolour[3] = 14;
    h.keys("\r\r\r");
    h.run(PutSettings);
}

TEST(LightGlyph, TheSettingsScreensSwatchesShowThePatterns) {
    const std::int16_t saved[4] = {lightcolour[0], lightcolour[1], lightcolour[2], lightcolour[3]};
    const std::int16_t count = nocolours;
    for (int on : {0, 1}) {
        SCOPED_TRACE(on ? "patterns" : "no patterns");
        Patterns set(on);
        Harness h;
        ShowColourSwatches(h);
        for (int i = 1; i <= 3; ++i) {
            int row = 2 * i + 3;
            EXPECT_EQ(h.text(1, row, 16), "\"ON\" colour #" + std::to_string(i) + ": ");
            EXPECT_EQ(h.ch(17, row), on ? kPattern[i] : kFullBlock) << "colour " << i;
            EXPECT_EQ(h.colour(17, row), lightcolour[i]);
        }
    }
    for (int k = 0; k < 4; ++k) lightcolour[k] = saved[k];
    nocolours = count;
}

}  // namespace
