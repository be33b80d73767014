// Clicks read off real screens: the game's own screens drawn on the headless back end, and for each a
// table of cells with the keys a click there stands for (nothing, for every cell that is not a target).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/parts.h"
#include "platform/pointer.h"
#include "shell/menu.h"
#include "support/harness.h"

namespace {

using Keys = std::vector<int>;

struct Click {
    int col;
    int row;
    Keys keys;
};

// The screen the game shows after the keys are typed from start-up, printed when a case fails.
class PointerTest : public ::testing::Test {
protected:
    void Reach(const std::string& keys) {
        h.keys(keys);
        EXPECT_EQ(h.run([] { QuendarMain(); }).how, headless::Ended::kKeysRanOut);
    }

    void Expect(const std::vector<Click>& clicks) {
        std::string shown;
        for (int row = 1; row <= 25; ++row) shown += h.row(row) + "\n";
        for (const Click& click : clicks)
            EXPECT_EQ(plat::pointer::keys_at(h.screen(), click.col, click.row), click.keys)
                << "click at (" << click.col << ", " << click.row << ") on\n"
                << shown;
        // The screen's targets, which the page takes its clicks from, say the same for every cell.
        std::vector<std::vector<int>> table(80 * 25);
        for (const plat::Target& target : plat::read_parts(h.screen()).targets)
            for (int row = target.row; row < target.row + target.height; ++row)
                for (int col = target.col; col < target.col + target.width; ++col)
                    for (unsigned char key : target.keys)
                        table[static_cast<std::size_t>((row - 1) * 80 + col - 1)].push_back(key);
        for (int row = 1; row <= 25; ++row) {
            for (int col = 1; col <= 80; ++col) {
                EXPECT_EQ(plat::pointer::keys_at(h.screen(), col, row),
                          table[static_cast<std::size_t>((row - 1) * 80 + col - 1)])
                    << "cell (" << col << ", " << row << ") on\n"
                    << shown;
            }
        }
    }

    support::Harness h;
};

TEST_F(PointerTest, TitleScreenOnlyThePromptIsEnter) {
    Reach("");
    Expect({
        {49, 25, {13}},  // "Press"
        {55, 25, {13}},  // the blinking ENTER
        {77, 25, {13}},  // the last dot
        {48, 25, {}},
        {78, 25, {}},
        {30, 9, {}},  // the title
        {1, 1, {}},
        {0, 25, {}},  // outside the screen
        {81, 25, {}},
        {50, 26, {}},
    });
}

TEST_F(PointerTest, MainMenuEachChoiceLineIsItsDigit) {
    Reach("\r");
    Expect({
        {1, 4, {'1'}},
        {34, 4, {'1'}},  // the last letter of choice 1's line
        {35, 4, {}},     // past its end
        {20, 6, {'2'}},
        {1, 12, {'5'}},
        {22, 18, {'8'}},
        {3, 20, {'0'}},
        {1, 5, {}},   // the blank rows between choices
        {36, 1, {}},  // the heading
        {5, 24, {}},  // "Please enter a choice: "
    });
}

TEST_F(PointerTest, BoardScreenEveryLightIsItsLabel) {
    Reach("\r3mine\r");  // the designer's board
    const std::string labels = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<Click> clicks;
    for (int y = 1; y <= 6; ++y) {
        for (int x = 1; x <= 6; ++x) {
            int label = labels[static_cast<std::size_t>((y - 1) * 6 + x - 1)];
            int col = 6 * x + 19;
            int row = 2 * y + 5;
            for (int part = 0; part < 3; ++part) clicks.push_back({col + part, row, {label}});
            clicks.push_back({col + 3, row, {}});      // the gap to the next light
            clicks.push_back({col + 1, row + 1, {}});  // the blank row under it
        }
    }
    clicks.push_back({24, 7, {}});     // inside the frame, left of A
    clicks.push_back({23, 7, {}});     // the frame
    clicks.push_back({10, 3, {'.'}});  // "----press '.' when done----", from its first column to its last
    clicks.push_back({1, 3, {'.'}});
    clicks.push_back({27, 3, {'.'}});
    clicks.push_back({28, 3, {}});
    Expect(clicks);
}

TEST_F(PointerTest, BoardScreensLeaveLineIsTheDot) {
    Reach("\r1");  // the normal game
    Expect({{1, 3, {'.'}}, {25, 3, {'.'}}, {26, 3, {}}, {1, 1, {}}, {10, 2, {}}});
}

TEST_F(PointerTest, SettingsScreenEachHalfOfItsPromptIsTheKeyItNames) {
    Reach("\r8");
    Expect({
        {1, 1, {' '}},  // "Press SPACE to change an option"
        {7, 1, {' '}},
        {31, 1, {' '}},
        {32, 1, {}},  // ", "
        {33, 1, {}},
        {34, 1, {13}},  // "press ENTER to accept."
        {55, 1, {13}},
        {56, 1, {}},
        {1, 3, {}},  // "Colours (difficulty): "
    });
}

TEST_F(PointerTest, BoardScreenLightsKeepTheirMeaningOnceLit) {
    Reach("\r3mine\ra0");  // A and 0 pressed in the designer: lit, with their labels
    Expect({{26, 7, {'A'}}, {27, 7, {'A'}}, {32, 7, {'B'}}, {38, 15, {'0'}}, {44, 15, {'1'}}});
}

TEST_F(PointerTest, YesNoQuestionOnlyItsTwoLetters) {
    Reach("\r5nosuchboard\r");  // a board file that does not exist
    std::string row = h.row(22);
    int open = static_cast<int>(row.find("(y/n)")) + 1;
    ASSERT_GT(open, 0) << row;
    Expect({
        {open + 1, 22, {'y'}},
        {open + 3, 22, {'n'}},
        {open, 22, {}},
        {open + 2, 22, {}},
        {open + 4, 22, {}},
        {1, 22, {}},
    });
}

// Screens built by hand: text that reads like a target means nothing, wherever it stands and
// whatever else the screen shows; only cells drawn as a target are one, until drawn over.
TEST(PointerScreen, LookAlikesMeanNothingOnlyTaggedCellsDo) {
    plat::Screen screen;
    screen.move_cursor(1, 4);
    screen.console_write("1 - a line that reads like a choice, with no menu heading");
    screen.move_cursor(25, 7);
    screen.console_write(
        "\xdb"
        "A"
        "\xdb");  // a light with no frame around it
    EXPECT_EQ(plat::pointer::keys_at(screen, 1, 4), Keys{});
    EXPECT_EQ(plat::pointer::keys_at(screen, 26, 7), Keys{});

    screen.move_cursor(35, 1);
    screen.console_write("MAIN MENU");
    screen.move_cursor(1, 25);
    screen.console_write("Press ENTER to continue . . . (y/n)");
    EXPECT_EQ(plat::pointer::keys_at(screen, 1, 4), Keys{});
    EXPECT_EQ(plat::pointer::keys_at(screen, 5, 25), Keys{});
    EXPECT_EQ(plat::pointer::keys_at(screen, 32, 25), Keys{});

    screen.move_cursor(1, 4);
    screen.set_tag(plat::choice_tag('1'));
    screen.console_write("1 - a choice");
    screen.set_tag({});
    EXPECT_EQ(plat::pointer::keys_at(screen, 1, 4), Keys{'1'});
    EXPECT_EQ(plat::pointer::keys_at(screen, 12, 4), Keys{'1'});
    EXPECT_EQ(plat::pointer::keys_at(screen, 13, 4), Keys{});
    screen.move_cursor(5, 4);
    screen.stdout_write("plain");  // drawn over, through either channel: no longer the choice
    EXPECT_EQ(plat::pointer::keys_at(screen, 5, 4), Keys{});
    EXPECT_EQ(plat::pointer::keys_at(screen, 4, 4), Keys{'1'});
    screen.clear();
    EXPECT_EQ(plat::pointer::keys_at(screen, 1, 4), Keys{});
}

}  // namespace
