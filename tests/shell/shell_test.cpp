// The program shell on the headless screen: the main menu, the title and farewell screens and the
// outer loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "shell/menu.h"
#include "support/console_checks.h"
#include "support/harness.h"

namespace {

using headless::Ended;
using support::Blanks;
using support::ExpectPausePrompt;
using support::Harness;
using support::Join;
using support::kCue1;
using support::kCue2;
using support::Played;
using support::Steps;

void ExpectMenuScreen(Harness& h) {
    EXPECT_EQ(h.text(35, 1, 9), "MAIN MENU");
    EXPECT_EQ(h.colour(35, 1), 9);
    const std::pair<int, std::string> lines[] = {
        {4, "1 - Play a normal game of QUENDAR!"},
        {6, "2 - Play a practice game of QUENDAR! -- answers at right"},
        {8, "3 - Board Generator - normal version"},
        {10, "4 - Board Generator - wildcat version"},
        {12, "5 - Play a previously generated board"},
        {14, "6 - View Instructions"},
        {16, "7 - View Top 10 Scores"},
        {18, "8 - Change game settings"},
        {20, "0 - Quit to DOS"},
    };
    for (const auto& [row, text] : lines) {
        EXPECT_EQ(h.row(row), text + Blanks(80 - static_cast<int>(text.size()))) << "row " << row;
        for (int col = 1; col <= static_cast<int>(text.size()); ++col)
            EXPECT_EQ(h.colour(col, row), 3) << "row " << row << " column " << col;
    }
    EXPECT_EQ(h.row(24), "Please enter a choice: " + Blanks(57));
    for (int col = 1; col <= 23; ++col) EXPECT_EQ(h.colour(col, 24), 7);
    for (int row : {2, 3, 5, 21, 22, 23, 25}) EXPECT_EQ(h.row(row), Blanks(80)) << "row " << row;
}

TEST(Menu, DropsEveryKeyButZeroToEightSilently) {
    Harness h;
    h.keys(std::string("9aZ\r\x1b \t-") + '\0' + ";" + '\0' + "H");
    auto r = h.run([] { Menu(); });
    EXPECT_EQ(r.how, Ended::kKeysRanOut);
    EXPECT_EQ(h.keys_left(), 0u);
    ExpectMenuScreen(h);
    EXPECT_EQ(h.cursor_col(), 24);
    EXPECT_EQ(h.cursor_row(), 24);
    EXPECT_TRUE(h.cursor_visible());
    EXPECT_TRUE(h.tone_log().empty());
}

TEST(Menu, TakesZeroToEightAtOnceWithoutEcho) {
    for (int digit = 0; digit <= 8; ++digit) {
        Harness h;
        h.keys("9x");
        h.key('0' + digit);
        h.keys("5");  // must stay unread
        int choice = -1;
        auto r = h.run([&] { choice = Menu(); });
        EXPECT_EQ(r.how, Ended::kReturned);
        EXPECT_EQ(choice, digit);
        EXPECT_EQ(h.keys_left(), 1u);
        EXPECT_EQ(h.row(24), "Please enter a choice: " + Blanks(57));
        EXPECT_FALSE(h.cursor_visible());
        EXPECT_TRUE(h.tone_log().empty());
    }
}

TEST(Title, ShowsTheTitleAndCreditsThenWaitsForEnter) {
    Harness h;
    auto r = h.run([] { QuendarMain(); });
    EXPECT_EQ(r.how, Ended::kKeysRanOut);
    EXPECT_EQ(h.text(28, 9, 14), "DELUXE QUENDAR");
    EXPECT_EQ(h.ch(27, 9), ' ');
    for (int col = 28; col < 42; ++col) EXPECT_EQ(h.colour(col, 9), 12);
    // Credit lines: their wording is the game's own; where they begin and their colours are fixed.
    EXPECT_EQ(h.text(1, 13, 17), Blanks(17));
    EXPECT_NE(h.ch(18, 13), ' ');
    EXPECT_EQ(h.colour(18, 13), 12);
    EXPECT_EQ(h.text(1, 20, 17), Blanks(17));
    EXPECT_NE(h.ch(18, 20), ' ');
    EXPECT_EQ(h.colour(18, 20), 7);
    ExpectPausePrompt(h);
    // The settings were loaded before the title: a first start has written the default file.
    EXPECT_EQ(support::read_file("quendar.cfg"), "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n");
}

TEST(Title, EnterLeadsToTheMenuOnAClearedScreen) {
    Harness h;
    h.keys(" \r");
    auto r = h.run([] { QuendarMain(); });
    EXPECT_EQ(r.how, Ended::kKeysRanOut);
    ExpectMenuScreen(h);
    EXPECT_EQ(h.row(9), Blanks(80));
    EXPECT_EQ(h.tone_steps(), kCue1);  // the title's ENTER only; dropped keys make no sound
}

// A board to start with is played past the title as choice 5 plays one; its ENTER prompt leads to
// the main menu, and the game goes on from there as ever.
TEST(Title, ABoardToStartWithIsPlayedPastTheTitleThenTheMenu) {
    Harness h;
    support::write_file("Cross.brd", "Cross\r\n12A[A 100\r\n\r\n");
    FirstBoard first;
    first.kind = FirstBoard::Kind::kFile;
    first.file = "Cross.brd";
    first.shown = "Cross.brd";
    h.keys(".");
    EXPECT_EQ(h.run([&] { QuendarMain(first); }).how, Ended::kKeysRanOut);
    EXPECT_EQ(h.text(20, 1, 5), "Cross");
    EXPECT_EQ(h.text(1, 3, 25), "----press '.' to exit----");  // the saved board's panel: mode 5
    ExpectPausePrompt(h);
    for (int row = 1; row <= 25; ++row)  // no title screen came first
        EXPECT_EQ(h.row(row).find("DELUXE QUENDAR"), std::string::npos) << "row " << row;

    Harness again;
    support::write_file("Cross.brd", "Cross\r\n12A[A 100\r\n\r\n");
    again.keys(".\r");
    EXPECT_EQ(again.run([&] { QuendarMain(first); }).how, Ended::kKeysRanOut);
    ExpectMenuScreen(again);
}

TEST(Farewell, ChoiceZeroPlaysCueTwoShowsTheFarewellAndWaits) {
    Harness h;
    h.keys("\r0");
    auto r = h.run([] { QuendarMain(); });
    EXPECT_EQ(r.how, Ended::kKeysRanOut);
    const std::string text = "Thank you for playing.  Have a pleasant existence.";
    EXPECT_EQ(h.row(12), Blanks(9) + text + Blanks(80 - 9 - static_cast<int>(text.size())));
    for (int col = 10; col < 10 + static_cast<int>(text.size()); ++col) EXPECT_EQ(h.colour(col, 12), 7);
    for (int row = 1; row <= 24; ++row) {
        if (row == 12) continue;
        EXPECT_EQ(h.row(row), Blanks(80)) << "row " << row;
    }
    ExpectPausePrompt(h);
    EXPECT_EQ(Played(h), Join({kCue1, kCue2}));
    EXPECT_EQ(mode, 0);
}

TEST(Farewell, EnterEndsTheProcessWithStatusZeroOnAClearedScreen) {
    Harness h;
    h.keys("\r0x\r");
    auto r = h.run([] { QuendarMain(); });
    EXPECT_EQ(r.how, Ended::kExited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(h.keys_left(), 0u);
    EXPECT_EQ(Played(h), Join({kCue1, kCue2, kCue1}));
    EXPECT_EQ(h.tone_log().back().hz, 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(h.row(row), Blanks(80)) << "row " << row;
    EXPECT_TRUE(h.cursor_visible());
}

TEST(MainLoop, AChoicePlaysCueOneBeforeItsScreen) {
    Harness h;
    h.keys("\r7");
    h.run([] { QuendarMain(); });
    Steps steps = Played(h);
    ASSERT_GE(steps.size(), 2 * kCue1.size());
    EXPECT_EQ(Steps(steps.begin(), steps.begin() + 2 * static_cast<long>(kCue1.size())), Join({kCue1, kCue1}));
    EXPECT_EQ(mode, 7);
}

struct GameState {
    int score, wildcat, levels, lives;
    friend bool operator==(const GameState&, const GameState&) = default;
};

TEST(MainLoop, GameStateIsZeroAtEveryShowingOfTheMenu) {
    Harness h;
    // Every tone leaves the game state dirty (as any screen may), and every key read by the menu
    // prompt records the state at that moment.
    std::vector<GameState> at_menu;
    h.on_tone([](int) {
        score = 120;
        wildcat = 1;
        levels = 7;
        lives = 3;
    });
    h.on_key([&] {
        if (h.row(1).find("MAIN MENU") != std::string::npos && h.cursor_row() == 24 && h.cursor_col() == 24)
            at_menu.push_back({score, wildcat, levels, lives});
    });
    // Choices 7 and 6 run their screens and come back; each cue dirties the state on the way.
    h.keys("\r7\r9\r6\r\r");
    score = 5;
    wildcat = 1;
    levels = 2;
    lives = 4;
    auto r = h.run([] { QuendarMain(); });
    EXPECT_EQ(r.how, Ended::kKeysRanOut);
    ASSERT_GE(at_menu.size(), 3u);
    for (const auto& state : at_menu) EXPECT_EQ(state, (GameState{0, 0, 0, 0}));
    EXPECT_NE(h.row(1).find("MAIN MENU"), std::string::npos);
}

}  // namespace
