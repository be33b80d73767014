// The screen model's two output channels: wrap, scroll, newline, backspace, colour set or kept.
#include <gtest/gtest.h>

#include "platform/screen.h"

namespace {

using plat::Screen;

TEST(Screen, ConsoleOutputWritesInCurrentColourAndNewlineKeepsColumn) {
    Screen s;
    s.set_colour(12);
    s.move_cursor(10, 5);
    s.console_write("ab\ncd");
    EXPECT_EQ(s.at(10, 5).ch, 'a');
    EXPECT_EQ(s.at(11, 5).attr, 12);
    EXPECT_EQ(s.at(12, 6).ch, 'c');  // "\n" moved down one row in the same column
    EXPECT_EQ(s.at(13, 6).attr, 12);
    EXPECT_EQ(s.cursor_col(), 14);
    EXPECT_EQ(s.cursor_row(), 6);
}

TEST(Screen, StandardOutputKeepsTheCellsColourAndNewlineGoesToColumnOne) {
    Screen s;
    s.set_colour(4);
    s.move_cursor(3, 2);
    s.console_write("xy");
    s.set_colour(14);
    s.move_cursor(3, 2);
    s.stdout_write("Q\nR");
    EXPECT_EQ(s.at(3, 2).ch, 'Q');
    EXPECT_EQ(s.at(3, 2).attr, 4);  // the colour the cell already had
    EXPECT_EQ(s.at(1, 3).ch, 'R');
    EXPECT_EQ(s.at(1, 3).attr, 7);  // a cleared cell's colour, not the current 14
}

TEST(Screen, BackspaceStopsAtColumnOneAndNeverErases) {
    Screen s;
    s.move_cursor(2, 4);
    s.stdout_write("ab\b\b\b");
    EXPECT_EQ(s.cursor_col(), 1);
    EXPECT_EQ(s.at(2, 4).ch, 'a');
    s.console_write("\b");
    EXPECT_EQ(s.cursor_col(), 1);
    s.stdout_write("\rZ");
    EXPECT_EQ(s.at(1, 4).ch, 'Z');
}

TEST(Screen, WrapsAfterColumnEightyAndScrollsPastTheLastRow) {
    Screen s;
    s.move_cursor(80, 24);
    s.stdout_write("AB");
    EXPECT_EQ(s.at(80, 24).ch, 'A');
    EXPECT_EQ(s.at(1, 25).ch, 'B');
    s.move_cursor(1, 1);
    s.console_write("top");
    s.move_cursor(80, 25);
    s.console_write("C");  // the last cell: the screen scrolls up one row
    EXPECT_EQ(s.at(80, 24).ch, 'C');
    EXPECT_EQ(s.at(1, 24).ch, 'B');
    EXPECT_EQ(s.at(1, 1).ch, ' ');
    EXPECT_EQ(s.cursor_row(), 25);
    EXPECT_EQ(s.cursor_col(), 1);
    s.console_write("\n");
    EXPECT_EQ(s.at(80, 23).ch, 'C');
}

TEST(Screen, ClearUsesTheCurrentColourAndHomesTheCursor) {
    Screen s;
    s.set_colour(3);
    s.move_cursor(40, 12);
    s.clear();
    EXPECT_EQ(s.at(80, 25), (plat::Cell{' ', 3}));
    EXPECT_EQ(s.cursor_col(), 1);
    EXPECT_EQ(s.cursor_row(), 1);
}

TEST(Screen, ControlCodesOtherThanNewlineReturnAndBackspaceAreGlyphs) {
    Screen s;
    s.console_write(std::string("\x1b\x07\t", 3));
    EXPECT_EQ(s.at(1, 1).ch, 27);
    EXPECT_EQ(s.at(2, 1).ch, 7);
    EXPECT_EQ(s.at(3, 1).ch, 9);
}

}  // namespace
