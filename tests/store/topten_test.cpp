// The top-ten screen: heading in the highest ON colour in play, the champion block, entries 2 to 5 and
// 6 to 10 at their columns and colours, the ENTER prompt, and the file it creates when none is there.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "platform/platform.h"
#include "store/scores.h"
#include "store/settings.h"
#include "store/topten.h"
#include "support/game_test.h"
#include "support/golden_checks.h"
#include "support/tables.h"

namespace {

using support::read_file;
using support::write_file;

class TopTenScreen : public support::GameTest {
protected:
    TopTenScreen() : GameTest(7) {}
};

// The table a first run makes, waiting at its ENTER prompt (a stray key echoed and wiped): heading,
// champion block and both columns of entries at their places and colours are the whole screen's
// golden file, which the main menu's way to it shows too.
TEST_F(TopTenScreen, DefaultTableOfOneColourOnAFirstRun) {
    h.keys("x");
    ASSERT_EQ(h.run([] { TopTen(); }).how, headless::Ended::kKeysRanOut);
    EXPECT_EQ(read_file("highsco1.sav").size(), 179u);  // viewing created the missing file
    support::ExpectGolden("topten", support::ScreenImage(h.screen()));
    EXPECT_EQ(h.screen().colour(), 7);
}

TEST_F(TopTenScreen, ThreeColoursHeadInYellowAndShowTheirOwnTable) {
    nocolours = 3;
    write_file("highsco1.sav", "not this one\r\n");
    h.keys("\r");
    ASSERT_EQ(h.run([] { TopTen(); }).how, headless::Ended::kReturned);
    EXPECT_EQ(h.text(60, 3, 15), " 3-COLOUR MODE ");
    EXPECT_EQ(h.attr(60, 2), 14);
    EXPECT_EQ(h.attr(65, 3), 14);
    EXPECT_EQ(h.text(32, 3, 4), "135 ");
    EXPECT_EQ(h.text(77, 18, 3), "60 ");
    EXPECT_EQ(read_file("highsco1.sav"), "not this one\r\n");
    EXPECT_EQ(read_file("highsco3.sav").size(), 183u);
}

TEST_F(TopTenScreen, AStoredTableIsShownAsItStands) {
    const std::string file = support::TableFile({{"Zed", 120, 9999},
                                                 {"Nineteen characters", 99, 800},
                                                 {"b", 8, 700},
                                                 {"c", 7, 600},
                                                 {"d", 6, 500},
                                                 {"e", 5, 400},
                                                 {"f", 4, 300},
                                                 {"g", 3, 200},
                                                 {"h", 2, 100},
                                                 {"Last of all", -9, -32768}});
    write_file("highsco1.sav", file);
    h.keys("\r");
    ASSERT_EQ(h.run([] { TopTen(); }).how, headless::Ended::kReturned);
    EXPECT_EQ(h.row(3).substr(0, 36), " Zed                      120  9999 ");
    EXPECT_EQ(h.text(21, 9, 30), "2   Nineteen characters      9");
    // A score of five digits or more runs past column 80 onto the next row, as the layout allows
    // for four.
    EXPECT_EQ(h.text(43, 22, 38), "10  Last of all              -9   -327");
    EXPECT_EQ(h.text(1, 23, 3), "68 ");
    EXPECT_EQ(read_file("highsco1.sav"), file);  // viewing writes nothing
}

TEST_F(TopTenScreen, AColourCountOutOfRangeHeadsInLightGrey) {
    nocolours = 7;
    h.keys("\r");
    ASSERT_EQ(h.run([] { TopTen(); }).how, headless::Ended::kReturned);
    EXPECT_EQ(h.text(60, 3, 15), " 7-COLOUR MODE ");
    EXPECT_EQ(h.attr(60, 2), 7);
}

}  // namespace
