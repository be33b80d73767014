// The light patterns (--patterns) on the headless screen: each state of a light has a glyph of its
// own, so that the characters alone (a monochrome copy) tell every state, while the colours and the
// labels stay as they are; the settings screen's swatches show the same glyphs. Without the option
// every swatch and cell keeps its full blocks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "board/boardscreen.h"
#include "board/grid.h"
#include "core/patterns.h"
#include "core/state.h"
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

// ---- The board ----

// Three colours in play, the board screen of the wildcat designer, and for every cell a state of its
// own by one to three single presses (-1 OFF left for every fourth cell); the states laid, by cell.
class PatternBoard : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 0; k < 4; ++k) saved_[k] = lightcolour[k];
        saved_count_ = nocolours;
        nocolours = 3;
        lightcolour[1] = 9;
        lightcolour[2] = 12;
        lightcolour[3] = 14;
        mode = 4;
    }
    void TearDown() override {
        for (int k = 0; k < 4; ++k) lightcolour[k] = saved_[k];
        nocolours = saved_count_;
        mode = 0;
        patterns = 0;
    }

    void Lay(Harness& h) {
        h.run([] {
            InitBoard();
            DisplayBoard();
            for (int y = 1; y <= 6; ++y)
                for (int x = 1; x <= 6; ++x)
                    for (int n = 0; n < ((y - 1) * 6 + x) % 4; ++n) Update(y, x);
        });
    }

    // The three characters of the cell at (y, x) on the screen.
    static std::string Cell(Harness& h, int y, int x) { return h.text(6 * x + 19, 2 * y + 5, 3); }

private:
    std::int16_t saved_[4] = {};
    std::int16_t saved_count_ = 0;
};

TEST_F(PatternBoard, TheCharactersAloneTellEveryLightsState) {
    patterns = 1;
    Harness h;
    Lay(h);
    std::map<std::string, int> state_of;  // a cell's three characters, with its label blanked
    for (int y = 1; y <= 6; ++y) {
        for (int x = 1; x <= 6; ++x) {
            SCOPED_TRACE(std::string("cell ") + board[y][x]);
            int s = status[y][x];
            ASSERT_TRUE(s == -1 || (s >= 1 && s <= 3));
            std::string cell = Cell(h, y, x);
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

TEST_F(PatternBoard, WithoutPatternsEveryStateKeepsItsFullBlocks) {
    Harness h;
    Lay(h);
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 6; ++x) {
            const char block = static_cast<char>(kFullBlock);
            EXPECT_EQ(Cell(h, y, x), std::string({block, board[y][x], block})) << board[y][x];
        }
}

TEST_F(PatternBoard, TheColourSwatchesBesideTheBoardShowThePatterns) {
    for (int on : {0, 1}) {
        SCOPED_TRACE(on ? "patterns" : "no patterns");
        patterns = static_cast<std::int16_t>(on);
        Harness h;
        h.run([] {
            ShowColourLegend();
            ShowBoardTitle("Swatches");
        });
        EXPECT_EQ(h.text(1, 8, 15), "ACTIVE COLOURS:");
        EXPECT_EQ(h.text(50, 1, 16), "ACTIVE COLOURS: ");
        for (int k = 1; k <= 3; ++k) {
            int glyph = on ? kPattern[k] : kFullBlock;
            EXPECT_EQ(h.ch(5, 8 + 2 * k), glyph) << "legend, colour " << k;
            EXPECT_EQ(h.colour(5, 8 + 2 * k), lightcolour[k]);
            EXPECT_EQ(h.ch(64 + 2 * k, 1), glyph) << "title row, colour " << k;
            EXPECT_EQ(h.colour(64 + 2 * k, 1), lightcolour[k]);
        }
    }
}

}  // namespace
