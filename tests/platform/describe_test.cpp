// The describer's sentences on the game's own screens, drawn on the headless back end: what a key
// changed (a table of the kinds of change), a screen on arrival, and screens built by hand for the
// rules that no game screen shows alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/boardscreen.h"
#include "core/fields.h"
#include "core/state.h"
#include "platform/describe.h"
#include "platform/parts.h"
#include "shell/menu.h"
#include "store/settings.h"
#include "support/board_files.h"
#include "support/game.h"
#include "support/harness.h"

namespace {

using Lines = std::vector<std::string>;

std::string Shown(const plat::Screen& screen) {
    std::string out;
    for (int row = 1; row <= 25; ++row) out += screen.row_text(row) + "\n";
    return out;
}

// The game from start-up with reach typed; then, on the screen that asks for the next key, press
// (given that screen) is typed. What the describer says of the change the press made.
struct Played {
    plat::Screen before;
    plat::Screen after;
};
Played Play(support::Harness& h, const std::string& reach, const std::function<std::string()>& press) {
    Played played;
    bool asked = false;
    std::string pending;
    h.keys(reach);
    h.key_source([&]() -> int {
        if (!asked) {
            asked = true;
            played.before = h.screen();
            pending = press();
        }
        if (pending.empty()) return headless::kNoKey;
        int key = static_cast<unsigned char>(pending[0]);
        pending.erase(0, 1);
        return key;
    });
    EXPECT_EQ(h.run([] { QuendarMain(); }).how, headless::Ended::kKeysRanOut);
    played.after = h.screen();
    return played;
}

// The key of the first light that is off, as many times as the moves left: a level's budget spent
// without solving it (an OFF light is never the scramble's one press).
std::string SpendTheBudget(support::Harness& h) {
    std::string first_off;
    for (const plat::Part& light : plat::read_parts(h.screen()).lights)
        if (light.state == 0 && first_off.empty()) first_off = light.keys;
    int moves = std::stoi(h.text(67, 2, 5));
    std::string keys;
    for (int k = 0; k < moves; ++k) keys += first_off;
    return keys;
}

std::function<std::string(support::Harness&)> Typed(std::string keys) {
    return [keys](support::Harness&) { return keys; };
}

struct Change {
    const char* what;
    std::string reach;
    std::function<std::string(support::Harness&)> press;
    Lines said;
};

// The rules' first page as the fixture writes it: an option's dashes are text, a rule of dashes
// around a line is not.
Lines FirstPage() {
    Lines said = {"--dir DIR keeps the game's files in DIR", "a rule of dashes frames this line"};
    for (int n = 3; n <= 20; ++n) said.push_back("Line " + std::to_string(n) + " of the rules");
    said.push_back("Press ENTER to continue . . . [ENTER]");
    return said;
}

TEST(Describe, WhatEachKindOfKeyChanged) {
    const std::vector<Change> cases = {
        {"a press in the designer",
         "\r3mine\rt\r",
         Typed("a"),
         {"A colour 1, B colour 1, G colour 1", "Depth: 1", "Last move: A"}},
        // The designer takes the same press again back: its last move is gone from the screen, and a
        // field gone blank is said so.
        {"a press taken back", "\r3mine\rt\ra", Typed("a"), {"A off, B off, G off", "Depth: 0", "Last move: none"}},
        // The board drawn again for the ending wipes the practice count: said once, with its field.
        {"a practice game left",
         "\r2",
         Typed("."),
         {"C off, H off, I off, J off, O off", "Remaining moves: none", "GAME OVER",
          "Press ENTER to continue . . . [ENTER]"}},
        {"a key the menu drops", "\r", Typed("x"), {}},
        {"a life lost", "\r1", SpendTheBudget, {"Last move: A", "Lives: 2"}},
        // The next level's scramble begins with the same press as the last (the clock stands still):
        // only the lights that differ are said.
        {"a level solved",
         "\r2",
         [](support::Harness& h) { return h.text(69, 8, 1); },
         {"M colour 1, S colour 1, T colour 1, Y colour 1", "Level: 2", "Remaining moves: 2", "Hint: S",
          "Last move: I"}},
        {"the menu shown",
         "",
         Typed("\r"),
         {"MAIN MENU", "1 - Play a normal game of QUENDAR!", "2 - Play a practice game of QUENDAR! -- answers at right",
          "3 - Board Generator - normal version", "4 - Board Generator - wildcat version",
          "5 - Play a previously generated board", "6 - View Instructions", "7 - View Top 10 Scores",
          "8 - Change game settings", "0 - Quit to DOS", "Please enter a choice:"}},
        {"a settings value changed", "\r8", Typed(" "), {"Colours: 2"}},
        {"the next setting", "\r8", Typed("\r"), {"\"ON\" colour #1: light blue"}},
        {"the instructions opened", "\r", Typed("6"), FirstPage()},
        {"a page turned",
         "\r6",
         Typed("\r"),
         {"Line 21 of the rules", "Line 22 of the rules", "Line 23 of the rules", "Line 24 of the rules",
          "Line 25 of the rules", "Line 26 of the rules", "Line 27 of the rules", "Line 28 of the rules",
          "Line 29 of the rules", "Line 30 of the rules", "Press ENTER to continue . . . [ENTER]"}},
        {"a name typed", "\r3", Typed("mi"), {"Entry: mi"}},
        // What was typed stays on the screen as text once ENTER takes it: nothing new to say.
        {"a champion's name entered", "\r5cross\rA0BBob", Typed("\r"), {"Press ENTER to continue . . . [ENTER]"}},
        // Columns of one row in one line, runs far apart (the champion's level and score too) with a
        // comma between; the heading in a column of its own read whole before the champion's row.
        {"the top ten shown",
         "\r",
         Typed("7"),
         {"HIGH SCORES FOR", "1-COLOUR MODE", "The Champ, 10, 45", "2 The Champ, 9, 40", "3 The Champ, 8, 35",
          "4 The Champ, 7, 30", "5 The Champ, 6, 25", "6 The Champ, 5, 20", "7 The Champ, 4, 15", "8 The Champ, 3, 10",
          "9 The Champ, 2, 5", "10 The Champ, 1, 0", "Press ENTER to continue . . . [ENTER]"}},
    };
    for (const Change& change : cases) {
        SCOPED_TRACE(change.what);
        support::Harness h;
        support::ResetGame(0);
        std::string rules = "--dir DIR keeps the game's files in DIR\r\n----a rule of dashes frames this line----\r\n";
        for (int n = 3; n <= 30; ++n) rules += "Line " + std::to_string(n) + " of the rules\r\n";
        support::write_file("rules.txt", rules);
        support::write_file("cross.brd", support::DesignedBoard("Cross", '1', '1', "A[B"));
        Played played = Play(h, change.reach, [&] { return change.press(h); });
        EXPECT_EQ(plat::describe_change(played.before, played.after), change.said) << "before:\n"
                                                                                   << Shown(played.before) << "after:\n"
                                                                                   << Shown(played.after);
    }
}

// A board on arrival: its fields, its prompt with the key it takes, the lights that are on in one
// line where the grid begins, the legend's swatch by its colour's name, the message, the lives.
TEST(Describe, ABoardScreenOnArrival) {
    support::Harness h;
    support::ResetGame(0);
    h.keys("\r1");
    ASSERT_EQ(h.run([] { QuendarMain(); }).how, headless::Ended::kKeysRanOut);
    EXPECT_EQ(plat::describe_screen(h.screen()),
              (Lines{"Level: 1", "Score: 0", "Remaining moves: 9", "press '.' to exit [.]",
                     "Lights on: C colour 1, H colour 1, I colour 1, J colour 1, O colour 1",
                     "ACTIVE COLOURS:", "Colour 1: light blue", "MOVE?", "Lives: 3"}))
        << Shown(h.screen());
}

// A board as it is dealt, before the mode fills in its fields: each label leads to its field while
// the field is still blank, and neither is said until the field has a value.
TEST(Describe, ABoardBeingDealt) {
    struct Dealt {
        int mode;
        Lines said;
    };
    const std::vector<Dealt> cases = {
        {1, {"Level: 1", "Score: 0", "press '.' to exit [.]", "All lights off", "Lives: 3"}},
        {2, {"Level: 1", "press '.' to exit [.]", "All lights off"}},  // no lives: their blanks run over the count
        {5, {"press '.' to exit [.]", "All lights off"}},
    };
    for (const Dealt& dealt : cases) {
        SCOPED_TRACE(dealt.mode);
        support::Harness h;
        support::ResetGame(dealt.mode);
        levels = 1;
        lives = dealt.mode == 1 ? 3 : 0;
        ASSERT_EQ(h.run(DisplayBoard).how, headless::Ended::kReturned);
        EXPECT_EQ(plat::describe_screen(h.screen()), dealt.said) << Shown(h.screen());
    }
}

// The designer's board before its first press: its depth's label leads to a field still empty, and
// says nothing until it has a value.
TEST(Describe, TheDesignersBoardOnArrival) {
    support::Harness h;
    support::ResetGame(0);
    h.keys("\r3mine\rt\r");
    ASSERT_EQ(h.run([] { QuendarMain(); }).how, headless::Ended::kKeysRanOut);
    EXPECT_EQ(plat::describe_screen(h.screen()), (Lines{"press '.' when done [.]", "All lights off", "MOVE?"}))
        << Shown(h.screen());
}

// Past nine lives the row shows one mark and the count ("x12"): its tag carries the count, which is
// what the page's account and the reader give.
TEST(Describe, TwelveLivesAreTwelve) {
    support::Harness h;
    support::ResetGame(1);
    levels = 1;
    lives = 12;
    ASSERT_EQ(h.run(DisplayBoard).how, headless::Ended::kReturned);
    ASSERT_EQ(h.text(55, 25, 12), "Lives: \xea x12");
    plat::Parts parts = plat::read_parts(h.screen());
    auto found = std::find_if(parts.fields.begin(), parts.fields.end(),
                              [](const plat::Part& f) { return std::string(plat::field_name(f.field)) == "lives"; });
    ASSERT_NE(found, parts.fields.end());
    EXPECT_EQ(found->value, 12);
    EXPECT_NE(plat::parts_json(parts).find("\"text\":\"\u03a9 x12\",\"col\":62,\"row\":25,\"width\":18,\"value\":12}"),
              std::string::npos);
    Lines said = plat::describe_screen(h.screen());
    EXPECT_EQ(said.back(), "Lives: 12");

    // A life lost from there: eleven, and the marks' row says it whole.
    plat::Screen before = h.screen();
    ASSERT_EQ(h.run([] {
                   --lives;
                   ShowLives();
               }).how,
              headless::Ended::kReturned);
    EXPECT_EQ(plat::describe_change(before, h.screen()), Lines{"Lives: 11"});
}

// The rules that the game's screens do not show alone: a screen that did not change says nothing; a
// text that leads to a field is its label, never said twice; the lights all off; a typed value kept;
// a message that grows.
TEST(Describe, HandBuiltScreens) {
    plat::Screen screen;
    EXPECT_TRUE(plat::describe_screen(screen).empty());
    EXPECT_TRUE(plat::describe_change(screen, screen).empty());

    screen.move_cursor(1, 1);
    screen.console_write("Score: ");
    screen.set_tag(FieldTag(Field::kScore));
    screen.console_write("40");
    screen.set_tag({});
    screen.console_write("        Far apart");
    screen.move_cursor(10, 3);
    screen.set_tag(plat::light_tag('Q', 0));
    screen.console_write("\xdbQ\xdb");
    screen.set_tag(plat::prompt_tag('y'));
    screen.move_cursor(1, 5);
    screen.console_write("(y");
    screen.set_tag(plat::prompt_tag('n'));
    screen.console_write("/n)");
    // What is typed is said as it is, dashes and all.
    screen.move_cursor(1, 6);
    screen.set_tag(plat::entry_tag());
    screen.console_write("-Bob_");
    screen.set_tag({});
    EXPECT_EQ(plat::describe_screen(screen),
              (Lines{"Score: 40", "Far apart", "All lights off", "(y/n) [Y, N]", "Entry: -Bob_"}));

    plat::Screen after = screen;
    after.move_cursor(8, 1);
    after.set_tag(FieldTag(Field::kScore));
    after.console_write("41");
    EXPECT_EQ(plat::describe_change(screen, after), Lines{"Score: 41"});

    // A message that grows where it stands says what it gained.
    plat::Screen growing = screen;
    growing.move_cursor(1, 22);
    growing.set_tag(FieldTag(Field::kMessage));
    growing.console_write("Writing to file . . .");
    plat::Screen grown = growing;
    grown.console_write(" A H");
    EXPECT_EQ(plat::describe_change(screen, growing), Lines{"Writing to file . . ."});
    EXPECT_EQ(plat::describe_change(growing, grown), Lines{"A H"});
}

// Swatches are said by their colours' names: behind the text that leads to them, or on their own.
TEST(Describe, SwatchesByTheirColoursNames) {
    plat::Screen screen;
    screen.move_cursor(50, 1);
    screen.console_write("ACTIVE COLOURS: ");
    for (int k = 1; k <= 2; ++k) {
        screen.set_colour(k == 1 ? 12 : 14);
        screen.set_tag(plat::swatch_tag(k));
        screen.console_write("\xdb");
        screen.set_tag({});
        screen.console_write(" ");
    }
    screen.move_cursor(5, 10);
    screen.set_colour(10);
    screen.set_tag(plat::swatch_tag(3));
    screen.console_write("\xdb");
    EXPECT_EQ(plat::describe_screen(screen), (Lines{"ACTIVE COLOURS: light red, yellow", "Colour 3: light green"}));
}

}  // namespace
