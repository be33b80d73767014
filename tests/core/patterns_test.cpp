// The light patterns (--patterns) on the headless screen: each state of a light has a glyph of its
// own, so that the characters alone (a monochrome copy) tell every state, while the colours and the
// labels stay as they are; the settings screen's swatches show the same glyphs. Without the option
// every swatch and cell keeps its full blocks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/patterns.h"
#include "store/settings_screen.h"
#include "support/board_fixture.h"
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

// Three colours in play (the ON colours at their defaults) and the board screen of the wildcat
// designer; the patterns are switched off again after each test.
class PatternTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        mode = 4;
        nocolours = 3;
    }
    void TearDown() override { patterns = 0; }

    // For every cell a state of its own by one to three single presses (-1 OFF left for every
    // fourth cell).
    void Lay() {
        h.run([] {
            InitBoard();
            DisplayBoard();
            for (int y = 1; y <= 6; ++y)
                for (int x = 1; x <= 6; ++x)
                    for (int n = 0; n < ((y - 1) * 6 + x) % 4; ++n) Update(y, x);
        });
    }
};

// The settings screen up to the third ON colour.
TEST_F(PatternTest, TheSettingsScreensSwatchesShowThePatterns) {
    for (int on : {0, 1}) {
        SCOPED_TRACE(on ? "patterns" : "no patterns");
        patterns = static_cast<std::int16_t>(on);
        Harness each;
        each.keys("\r\r\r");
        each.run(PutSettings);
        for (int i = 1; i <= 3; ++i) {
            int row = 2 * i + 3;
            EXPECT_EQ(each.text(1, row, 16), "\"ON\" colour #" + std::to_string(i) + ": ");
            EXPECT_EQ(each.ch(17, row), on ? kPattern[i] : kFullBlock) << "colour " << i;
            EXPECT_EQ(each.colour(17, row), lightcolour[i]);
        }
    }
}

// ---- The board ----

TEST_F(PatternTest, TheCharactersAloneTellEveryLightsState) {
    patterns = 1;
    Lay();
    std::map<std::string, int> state_of;  // a cell's three characters, with its label blanked
    for (int y = 1; y <= 6; ++y) {
        for (int x = 1; x <= 6; ++x) {
            SCOPED_TRACE(std::string("cell ") + board[y][x]);
            int s = status[y][x];
            ASSERT_TRUE(s == -1 || (s >= 1 && s <= 3));
            std::string cell = CellText(y, x);
            char glyph = static_cast<char>(kPattern[s < 0 ? 0 : s]);
            EXPECT_EQ(cell, std::string({glyph, board[y][x], glyph}));
            // The colour says the same as before: the ON colour, or dark grey for OFF.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(h.colour(6 * x + 19 + i, 2 * y + 5), s < 0 ? 8 : lightcolour[s]);
            cell[1] = ' ';
            EXPECT_EQ(state_of.emplace(cell, s).first->second, s) << "two states look alike";
        }
    }
    EXPECT_EQ(state_of.size(), 4u);
}

TEST_F(PatternTest, WithoutPatternsEveryStateKeepsItsFullBlocks) {
    Lay();
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 6; ++x) {
            const char block = static_cast<char>(kFullBlock);
            EXPECT_EQ(CellText(y, x), std::string({block, board[y][x], block})) << board[y][x];
        }
}

TEST_F(PatternTest, TheColourSwatchesBesideTheBoardShowThePatterns) {
    for (int on : {0, 1}) {
        SCOPED_TRACE(on ? "patterns" : "no patterns");
        patterns = static_cast<std::int16_t>(on);
        Harness each;
        each.run([] {
            ShowColourLegend();
            ShowBoardTitle("Swatches");
        });
        EXPECT_EQ(each.text(1, 8, 15), "ACTIVE COLOURS:");
        EXPECT_EQ(each.text(50, 1, 16), "ACTIVE COLOURS: ");
        for (int k = 1; k <= 3; ++k) {
            int glyph = on ? kPattern[k] : kFullBlock;
            EXPECT_EQ(each.ch(5, 8 + 2 * k), glyph) << "legend, colour " << k;
            EXPECT_EQ(each.colour(5, 8 + 2 * k), lightcolour[k]);
            EXPECT_EQ(each.ch(64 + 2 * k, 1), glyph) << "title row, colour " << k;
            EXPECT_EQ(each.colour(64 + 2 * k, 1), lightcolour[k]);
        }
    }
}

}  // namespace
