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
#include "support/tables.h"

namespace {

using support::read_file;
using support::write_file;

class TopTenScreen : public support::GameTest {
protected:
    TopTenScreen() : GameTest(7) {}
};

TEST_F(TopTenScreen, DefaultTableOfOneColourOnAFirstRun) {
    h.keys("x\r");
    ASSERT_EQ(h.run([] { TopTen(); }).how, headless::Ended::kReturned);
    EXPECT_EQ(h.keys_left(), 0u);
    EXPECT_EQ(read_file("highsco1.sav").size(), 179u);  // viewing created the missing file

    // Heading, in the highest ON colour in play.
    EXPECT_EQ(h.text(60, 2, 16), "HIGH SCORES FOR ");
    EXPECT_EQ(h.text(60, 3, 16), " 1-COLOUR MODE  ");
    for (int col = 60; col <= 74; ++col) EXPECT_EQ(h.attr(col, 2), 9) << col;
    for (int col = 61; col <= 73; ++col) EXPECT_EQ(h.attr(col, 3), 9) << col;

    // The champion between two rows of asterisks, light red, no number.
    EXPECT_EQ(h.row(2).substr(0, 22), " " + std::string(20, '*') + " ");
    EXPECT_EQ(h.row(4).substr(0, 22), " " + std::string(20, '*') + " ");
    EXPECT_EQ(h.row(3).substr(0, 35), " The Champ                10   45  ");
    for (int col : {2, 10, 27, 28, 32, 33}) EXPECT_EQ(h.attr(col, 3), 12) << col;
    EXPECT_EQ(h.attr(2, 2), 12);
    EXPECT_EQ(h.attr(21, 4), 12);

    // Entries 2 to 5 on rows 9 to 12 in red; 6 to 10 on rows 18 to 22 in cyan.
    for (int n = 2; n <= 5; ++n) {
        SCOPED_TRACE(n);
        int row = n + 7;
        std::string expected = std::string(20, ' ') + std::to_string(n) + "   The Champ" + std::string(16, ' ') +
                               std::to_string(11 - n) + (11 - n < 10 ? "    " : "   ") + std::to_string((10 - n) * 5);
        EXPECT_EQ(h.row(row).substr(0, expected.size()), expected);
        for (int col : {21, 25, 50, 55}) EXPECT_EQ(h.attr(col, row), 4) << col;
    }
    for (int n = 6; n <= 10; ++n) {
        SCOPED_TRACE(n);
        int row = n + 12;
        EXPECT_EQ(h.text(43, row, 2), n < 10 ? std::to_string(n) + " " : "10");
        EXPECT_EQ(h.text(47, row, 10), "The Champ ");
        EXPECT_EQ(h.text(72, row, 2), std::to_string(11 - n) + " ");
        std::string points = std::to_string((10 - n) * 5);
        EXPECT_EQ(h.text(77, row, static_cast<int>(points.size()) + 1), points + " ");
        for (int col : {43, 47, 72, 77}) EXPECT_EQ(h.attr(col, row), 3) << col;
    }
    EXPECT_EQ(h.text(43, 22, 2), "10");
    EXPECT_EQ(h.text(72, 22, 1), "1");
    EXPECT_EQ(h.text(77, 22, 1), "0");

    // Nothing of a name's line end shows, and nothing else stands on the screen.
    for (int row : {1, 5, 6, 7, 13, 14, 15, 16, 17, 23, 24}) EXPECT_EQ(h.row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(h.text(49, 25, 29), "Press ENTER to continue . . .");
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
