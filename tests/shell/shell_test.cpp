// The program shell and the console helpers on the headless screen: the ENTER prompt, the cues, the
// case converters, the message-row blanker, the line editor, the digit reader, the main menu, the
// title and farewell screens and the outer loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "core/state.h"
#include "platform/platform.h"
#include "shell/menu.h"
#include "support/harness.h"

namespace {

using headless::Ended;
using headless::ToneStep;
using support::Harness;
using Steps = std::vector<ToneStep>;

const Steps kCue0 = {{220, 20}};
const Steps kCue1 = {{0, 40}, {220, 24}, {400, 70}, {300, 42}};
const Steps kCue2 = {{0, 40}, {200, 100}, {100, 160}};

Steps Join(std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// What the speaker played over a run of several cues: the tone steps without the empty silences
// where one cue's closing speaker-off meets the next cue's opening one (no virtual time passes
// while the game waits for a key).
Steps Played(const Harness& h) {
    Steps played;
    for (const ToneStep& step : h.tone_steps())
        if (step.ms != 0) played.push_back(step);
    return played;
}

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

const std::string kPromptRow = Blanks(48) + "Press ENTER to continue . . ." + Blanks(3);

// The prompt of Pause on row 25: its text and colours.
void ExpectPausePrompt(Harness& h) {
    EXPECT_EQ(h.row(25), kPromptRow);
    for (int col = 49; col <= 77; ++col) {
        bool enter = col >= 55 && col <= 59;
        EXPECT_EQ(h.attr(col, 25), enter ? 135 : 7) << "column " << col;
    }
}

TEST(Tune, EachCueStepByStepEndingWithTheSpeakerOff) {
    const Steps cues[] = {kCue0, kCue1, kCue2};
    const long lengths[] = {20, 176, 300};
    for (int cue = 0; cue < 3; ++cue) {
        SCOPED_TRACE(cue);
        Harness h;
        h.run([&] { Tune(cue); });
        EXPECT_EQ(h.tone_steps(), cues[cue]);
        ASSERT_FALSE(h.tone_log().empty());
        EXPECT_EQ(h.tone_log().back().hz, 0);
        EXPECT_EQ(h.now_ms(), lengths[cue]);
    }
}

TEST(Tune, OtherValuesAreSilent) {
    for (int cue : {3, -1, 100}) {
        Harness h;
        h.run([&] { Tune(cue); });
        EXPECT_TRUE(h.tone_log().empty()) << cue;
        EXPECT_EQ(h.now_ms(), 0) << cue;
    }
}

TEST(Hold, SilenceThenCueZero) {
    Harness h;
    h.run([] { Hold(); });
    EXPECT_EQ(h.tone_steps(), (Steps{{0, 1500}, {220, 20}}));
    EXPECT_EQ(h.tone_log().back().hz, 0);
    EXPECT_EQ(h.now_ms(), 1520);
}

TEST(Pause, SwallowsEveryKeyButEnterWithoutChangingItsRow) {
    Harness h;
    // Space, Escape, a letter, a cursor key (zero and scan code), Tab, backspace, Ctrl-J and Ctrl-Z.
    h.keys(std::string(" \x1b"
                       "a") +
           '\0' + "H\t\b\n\x1a");
    auto r = h.run([] {
        plat::move_cursor(1, 1);
        plat::con_printf("top row");
        plat::move_cursor(1, 24);
        plat::con_printf("row above");
        Pause();
    });
    EXPECT_EQ(r.how, Ended::KeysRanOut);
    ExpectPausePrompt(h);
    EXPECT_EQ(h.text(1, 1, 7), "top row");  // nothing scrolled
    EXPECT_EQ(h.text(1, 24, 9), "row above");
    EXPECT_EQ(h.cursor_col(), 78);
    EXPECT_EQ(h.cursor_row(), 25);
    EXPECT_TRUE(h.cursor_visible());
    EXPECT_TRUE(h.tone_log().empty());
}

TEST(Pause, EnterPlaysCueOneAndHidesTheCursor) {
    Harness h;
    h.keys("x \r");
    plat::set_colour(12);
    auto r = h.run([] { Pause(); });
    EXPECT_EQ(r.how, Ended::Returned);
    EXPECT_EQ(h.keys_left(), 0u);
    ExpectPausePrompt(h);
    EXPECT_EQ(h.tone_steps(), kCue1);
    EXPECT_FALSE(h.cursor_visible());
    EXPECT_EQ(h.screen().colour(), 7);
}

TEST(CaseConverters, UcaseAndLcaseTables) {
    struct Case {
        int in, ucase, lcase;
    };
    const Case cases[] = {
        {'a', 'A', 'a'}, {'z', 'Z', 'z'}, {'A', 'A', 'a'}, {'Z', 'Z', 'z'}, {'@', ' ', '@'},
        {'[', ';', '['}, {'d', 'D', 'd'}, {123, '[', 123}, {132, 'd', 132}, {'.', 14, '.'},
        {'0', 16, '0'},  {0, 224, 0},     {128, 96, 128},  {255, 223, 255},
    };
    for (const Case& c : cases) {
        char in = static_cast<char>(c.in);
        EXPECT_EQ(static_cast<unsigned char>(Ucase(in)), c.ucase) << "Ucase of " << c.in;
        EXPECT_EQ(static_cast<unsigned char>(Lcase(in)), c.lcase) << "Lcase of " << c.in;
    }
}

TEST(CaseConverters, UcaseTurnsEveryMoveCodeIntoItsCellCode) {
    for (int n = 1; n <= 36; ++n) {
        char move = static_cast<char>(96 + n);  // 128 to 132 read as negative in a signed char
        EXPECT_EQ(static_cast<unsigned char>(Ucase(move)), 64 + n) << "cell " << n;
        unsigned char cell = static_cast<unsigned char>(64 + n);
        // Lcase goes back only for the letter cells; the digit cells' codes lie above 'Z'.
        EXPECT_EQ(static_cast<unsigned char>(Lcase(static_cast<char>(cell))), n <= 26 ? 96 + n : 64 + n);
    }
}

TEST(Statement, BlanksOneRowKeepingItsColoursAndLeavesTheCursorAtItsStart) {
    Harness h;
    h.run([] {
        plat::set_colour(4);
        for (int row = 21; row <= 23; ++row) {
            plat::move_cursor(1, row);
            for (int col = 1; col <= 80; ++col) plat::con_printf("X");
        }
        plat::set_colour(7);
        plat::move_cursor(40, 10);
        Statement(22);
    });
    EXPECT_EQ(h.row(22), Blanks(80));
    EXPECT_EQ(h.row(21), std::string(80, 'X'));
    EXPECT_EQ(h.row(23), std::string(80, 'X'));
    EXPECT_EQ(h.colour(1, 22), 4);
    EXPECT_EQ(h.colour(80, 22), 4);
    EXPECT_EQ(h.cursor_col(), 1);
    EXPECT_EQ(h.cursor_row(), 22);
}

struct EditCase {
    const char* what;
    int slength;
    int filename;
    std::string keys;
    std::string name;  // what comes back
    std::string echo;  // what stands on the row from the start column on
};

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

TEST(GetString, RuleTable) {
    const std::string nul(1, '\0');
    // clang-format off
    const EditCase cases[] = {
        {"ENTER and backspace on an empty field are ignored", 20, 0, "\r\b\r" "ab\r", "ab", "ab"},
        {"backspace removes the last character", 20, 0, "ab\bc\r", "ac", "ac"},
        {"backspace down to empty, then the field must be filled again", 20, 0, "a\b\rz\r", "z", "z"},
        {"free text takes blanks, punctuation, Escape and Tab", 20, 0, " x.-_\x1b\t!\r", " x.-_\x1b\t!",
         " x.-_\x1b\t!"},
        {"free text takes the zero code; the text ends at the first zero", 20, 0, "ab" + nul + "Hcd\r", "ab",
         "ab" + nul + "Hcd"},
        {"free text refuses a line feed", 20, 0, "a\nb\r", "ab", "ab"},
        {"top-ten name: 19 characters", 20, 0, Repeat('n', 25) + "\r", Repeat('n', 19), Repeat('n', 19)},
        {"champion: 20 characters", 21, 0, Repeat('c', 25) + "\r", Repeat('c', 20), Repeat('c', 20)},
        {"board title: 40 characters", 41, 0, Repeat('t', 45) + "\r", Repeat('t', 40), Repeat('t', 40)},
        {"a full field still takes backspace", 20, 0, Repeat('n', 19) + "xy\bz\r", Repeat('n', 18) + "z",
         Repeat('n', 18) + "z"},
        {"file name: 8 characters, no '.', '-', '_' or blank", 9, 1, "ab.c-d_e f!1234\r", "abcdef!1",
         "abcdef!1"},
        {"file name: ENTER and backspace on an empty field are ignored", 9, 1, "\r\b" "Q\r", "Q", "Q"},
        {"file name: the zero code is refused, a letter scan code taken", 9, 1, nul + "H" + nul + "K1\r", "HK1",
         "HK1"},
        {"file name: control keys refused, case kept", 9, 1, "\x1b\tAb\n9\r", "Ab9", "Ab9"},
        {"file name: a full field still takes backspace", 9, 1, "abcdefghij\bk\r", "abcdefgk", "abcdefgk"},
    };
    // clang-format on
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.keys(c.keys);
        std::string buffer(static_cast<std::size_t>(c.slength) + 8, '\x55');
        auto r = h.run([&] {
            plat::move_cursor(1, 22);
            plat::std_printf("Name: ");
            GetString(c.slength, c.filename, buffer.data());
        });
        ASSERT_EQ(r.how, Ended::Returned);
        EXPECT_EQ(h.keys_left(), 0u);
        EXPECT_EQ(std::string(buffer.c_str()), c.name);
        for (std::size_t i = static_cast<std::size_t>(c.slength); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], '\x55') << "written past the caller's buffer at " << i;
        EXPECT_EQ(h.text(7, 22, static_cast<int>(c.echo.size()) + 1), c.echo + " ");
        EXPECT_EQ(h.text(1, 22, 6), "Name: ");
        EXPECT_EQ(h.cursor_col(), 7 + static_cast<int>(c.echo.size()));
        EXPECT_EQ(h.cursor_row(), 22);
        EXPECT_FALSE(h.cursor_visible());
        EXPECT_TRUE(h.tone_log().empty());
    }
}

TEST(GetString, EchoKeepsTheRowsColoursAndShowsTheCursorWhileWaiting) {
    Harness h;
    h.keys("ab");
    char name[20];
    auto r = h.run([&] {
        plat::set_colour(14);
        Statement(22);
        plat::set_colour(2);
        plat::move_cursor(1, 22);
        GetString(20, 0, name);
    });
    EXPECT_EQ(r.how, Ended::KeysRanOut);
    EXPECT_EQ(h.text(1, 22, 3), "ab ");
    EXPECT_EQ(h.colour(1, 22), 7);  // standard output keeps the colour the cell had
    EXPECT_TRUE(h.cursor_visible());
}

TEST(GetNum, ReturnsTheCodeLessZeroUnjudged) {
    struct Case {
        int key, value;
    };
    const Case cases[] = {{'0', 0}, {'8', 8}, {'9', 9}, {0, -48}, {'H', 24}, {27, -21}, {13, -35}};
    for (const Case& c : cases) {
        Harness h;
        h.key(c.key);
        int value = 1000;
        h.run([&] { value = GetNum(); });
        EXPECT_EQ(value, c.value) << "key " << c.key;
        EXPECT_FALSE(h.cursor_visible());
    }
    Harness h;
    h.run([] { GetNum(); });
    EXPECT_TRUE(h.cursor_visible());  // shown while the key is awaited
}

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
    EXPECT_EQ(r.how, Ended::KeysRanOut);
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
        EXPECT_EQ(r.how, Ended::Returned);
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
    EXPECT_EQ(r.how, Ended::KeysRanOut);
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
    EXPECT_EQ(r.how, Ended::KeysRanOut);
    ExpectMenuScreen(h);
    EXPECT_EQ(h.row(9), Blanks(80));
    EXPECT_EQ(h.tone_steps(), kCue1);  // the title's ENTER only; dropped keys make no sound
}

TEST(Farewell, ChoiceZeroPlaysCueTwoShowsTheFarewellAndWaits) {
    Harness h;
    h.keys("\r0");
    auto r = h.run([] { QuendarMain(); });
    EXPECT_EQ(r.how, Ended::KeysRanOut);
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
    EXPECT_EQ(r.how, Ended::Exited);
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
    EXPECT_EQ(r.how, Ended::KeysRanOut);
    ASSERT_GE(at_menu.size(), 3u);
    for (const auto& state : at_menu) EXPECT_EQ(state, (GameState{0, 0, 0, 0}));
    EXPECT_NE(h.row(1).find("MAIN MENU"), std::string::npos);
}

}  // namespace
