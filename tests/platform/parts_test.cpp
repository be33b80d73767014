// The screen read as its parts: the game's own screens drawn on the headless back end, each read back
// as its lights, fields, choices, prompts and click targets; and the JSON form of a screen built by
// hand.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/grid.h"
#include "core/console.h"
#include "core/fields.h"
#include "core/lineeditor.h"
#include "core/state.h"
#include "platform/parts.h"
#include "platform/platform.h"
#include "shell/menu.h"
#include "store/settings.h"
#include "support/harness.h"

namespace {

// Most tests here type keys into the whole game through the harness, let the run stop where the
// game waits for a key it does not get, and read the screen left behind as parts. What they expect
// comes partly from fixed text and positions and partly from the globals the run leaves, such as
// the board, the light states and the lives, so those are read after the run. Helpers in the
// fixture check what the board screens share. The last two tests skip the game's main loop: one
// runs the line editor alone, the other tags and writes cells by hand and compares the whole JSON
// string.
constexpr const char* kLabels = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Strips blanks from both ends, so "  42 " gives first 2 and last 3, hence two characters, "42".
// An empty or all-blank text has no first non-blank and returns "" before the subtraction can use
// npos.
std::string Trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// GoogleTest builds a new fixture for each test, so the harness and the text in shown start afresh
// there. Within one test they carry over from one Reach to the next.
class PartsTest : public ::testing::Test {
protected:
    // The parts of the screen the game shows after the keys are typed from start-up.
    plat::Parts Reach(const std::string& keys) {
        // The keys are queued before the game starts. They begin at the title screen, so each
        // string that goes further opens with the Enter that leaves it.
        h.keys(keys);
        // Running out of keys is the expected end: it stops the game at the screen to be read. The
        // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(h.run([] { QuendarMain(); }).how, headless::Ended::kKeysRanOut);
        // Rows are appended, not replaced, so a test that calls Reach twice has to clear shown in
        // between or its failure output holds both screens.
        for (int row = 1; row <= 25; ++row) shown += h.row(row) + "\n";
        return plat::read_parts(h.screen());
    }

    // The named fields, each as "name@col,row=text".
    static std::set<std::string> Fields(const plat::Parts& parts) {
        // A set makes the comparison independent of the order of the fields. Width, label and
        // value are not part of the entry, so tests that care about them check them apart.
        std::set<std::string> out;
        for (const plat::Part& f : parts.fields)
            out.insert(std::string(plat::field_name(f.field)) + "@" + std::to_string(f.col) + "," +
                       std::to_string(f.row) + "=" + f.text);
        return out;
    }

    // Every light in reading order, at its place, with the state the grid holds.
    void ExpectTheGrid(const plat::Parts& parts) {
        // The loops below index 36 lights, so a wrong count must stop here. ASSERT leaves only
        // this helper; the calling test carries on.
        ASSERT_EQ(parts.lights.size(), 36u) << shown;
        for (int y = 1; y <= 6; ++y) {
            for (int x = 1; x <= 6; ++x) {
                // The board arrays count from 1 and the parts from 0: x = 3, y = 2 gives 1 * 6 + 3
                // - 1 = 8, the ninth light.
                const plat::Part& light = parts.lights[static_cast<std::size_t>((y - 1) * 6 + x - 1)];
                SCOPED_TRACE(std::string(1, board[y][x]));
                EXPECT_EQ(light.keys, std::string(1, board[y][x]));
                EXPECT_EQ(light.col, LightColumn(x));
                EXPECT_EQ(light.row, LightRow(y));
                EXPECT_EQ(light.width, 3);
                // A status of -1 in the grid is expected as state 0 in the part; other values are
                // expected unchanged.
                EXPECT_EQ(light.state, status[y][x] == -1 ? 0 : status[y][x]);
            }
        }
        // A target for each light, and the panel's line that leaves the board (row 3, above them)
        // before them.
        ASSERT_EQ(parts.targets.size(), 37u);
        EXPECT_EQ(parts.targets[0].keys, ".");
        EXPECT_EQ(parts.targets[0].col, 1);
        EXPECT_EQ(parts.targets[0].row, 3);
        for (std::size_t i = 0; i < 36; ++i) {
            // Target 0 is the leave line, so light 0 pairs with target 1 and light 35 with target
            // 36.
            const plat::Target& target = parts.targets[i + 1];
            EXPECT_EQ(target.keys, parts.lights[i].keys);
            EXPECT_EQ(target.col, parts.lights[i].col);
            EXPECT_EQ(target.row, parts.lights[i].row);
            EXPECT_EQ(target.width, 3);
            EXPECT_EQ(target.height, 1);
        }
    }

    // The panel's line that names '.', which leaves the board.
    static void ExpectTheLeavePrompt(const plat::Part& prompt, const std::string& text) {
        EXPECT_EQ(prompt.role, plat::Role::kPrompt);
        EXPECT_EQ(prompt.keys, ".");
        EXPECT_EQ(prompt.text, text);
        EXPECT_EQ(prompt.col, 1);
        EXPECT_EQ(prompt.row, 3);
        // Each character takes one cell, so "----press '.' to exit----" must be 4 + 17 + 4 = 25
        // wide.
        EXPECT_EQ(prompt.width, static_cast<int>(text.size()));
    }

    support::Harness h;
    // The 25 rows as text, printed when a count check fails so that the screen can be seen in the
    // test's output.
    std::string shown;
};

TEST_F(PartsTest, TitleScreenAndTopTenAreTheirEnterPromptAlone) {
    // The empty string stays on the title screen; "\r7" passes it and picks the top-ten list. Each
    // round starts the game anew on the same harness.
    for (const char* keys : {"", "\r7"}) {
        SCOPED_TRACE(keys);
        shown.clear();
        plat::Parts parts = Reach(keys);
        ASSERT_EQ(parts.prompts.size(), 1u) << shown;
        const plat::Part& prompt = parts.prompts[0];
        EXPECT_EQ(prompt.keys, "\r");
        EXPECT_EQ(prompt.text, "Press ENTER to continue . . .");
        EXPECT_EQ(prompt.role, plat::Role::kPrompt);
        EXPECT_EQ(prompt.col, 49);
        EXPECT_EQ(prompt.row, 25);
        // The prompt runs from column 49 to 49 + 29 - 1 = 77, its spaced dots included.
        EXPECT_EQ(prompt.width, 29);
        ASSERT_EQ(parts.targets.size(), 1u);
        EXPECT_EQ(parts.targets[0].keys, "\r");
        EXPECT_EQ(parts.targets[0].col, 49);
        EXPECT_EQ(parts.targets[0].width, 29);
        EXPECT_TRUE(parts.lights.empty());
        EXPECT_TRUE(parts.fields.empty());
        EXPECT_TRUE(parts.choices.empty());
    }
}

TEST_F(PartsTest, MainMenuIsItsChoicesEachWithItsDigit) {
    plat::Parts parts = Reach("\r");
    ASSERT_EQ(parts.choices.size(), 9u) << shown;
    ASSERT_EQ(parts.targets.size(), 9u);
    // Choices are expected from the top of the screen down, and 0 stands last there, after 8.
    const std::string digits = "123456780";
    for (std::size_t i = 0; i < 9; ++i) {
        const plat::Part& choice = parts.choices[i];
        SCOPED_TRACE(choice.text);
        EXPECT_EQ(choice.keys, std::string(1, digits[i]));
        EXPECT_EQ(choice.text, Trimmed(h.row(choice.row)));
        EXPECT_EQ(choice.text.substr(0, 4), std::string(1, digits[i]) + " - ");
        EXPECT_EQ(choice.col, 1);
        // Choices stand on every other row: the first on row 4, the ninth on 4 + 2 * 8 = 20.
        EXPECT_EQ(choice.row, 4 + 2 * static_cast<int>(i));
        EXPECT_EQ(choice.width, static_cast<int>(choice.text.size()));
        EXPECT_EQ(parts.targets[i].keys, choice.keys);
        EXPECT_EQ(parts.targets[i].row, choice.row);
        EXPECT_EQ(parts.targets[i].width, choice.width);
    }
    EXPECT_EQ(Fields(parts), (std::set<std::string>{"message@1,24=Please enter a choice:"}));
    EXPECT_TRUE(parts.prompts.empty());
    EXPECT_TRUE(parts.lights.empty());
}

TEST_F(PartsTest, NormalGameBoardScreenNamesItsLightsAndFields) {
    plat::Parts parts = Reach("\r1");
    ExpectTheGrid(parts);
    std::string marks;
    // One mark for each life with a blank between them, so three lives make five cells. The byte
    // 0xEA is the screen's own code for the mark; the JSON test below shows it turned into an
    // omega.
    for (int k = 0; k < lives; ++k) marks += k == 0 ? "\xea" : " \xea";
    // Level and moves are compared with what the run produced, not with constants, while a new
    // game's score must be 0.
    EXPECT_EQ(Fields(parts), (std::set<std::string>{
                                 "level@8,1=" + std::to_string(levels),
                                 "score@67,1=0",
                                 "moves@67,2=" + Trimmed(h.text(67, 2, 5)),
                                 "message@1,22=MOVE?",
                                 "lives@62,25=" + marks,
                             }))
        << shown;
    EXPECT_EQ(lives, 3);
    // The lives field carries its count as a number beside its marks; the other fields on this
    // screen have -1 for no value.
    for (const plat::Part& f : parts.fields) EXPECT_EQ(f.value, f.field == static_cast<int>(Field::kLives) ? 3 : -1);
    // The legend's one swatch, of colour 1, is a part of its own.
    ASSERT_EQ(parts.swatches.size(), 1u);
    EXPECT_EQ(parts.swatches[0].state, 1);
    EXPECT_EQ(parts.swatches[0].col, 5);
    EXPECT_EQ(parts.swatches[0].row, 10);
    EXPECT_EQ(parts.swatches[0].width, 1);
    ASSERT_EQ(parts.prompts.size(), 1u);
    ExpectTheLeavePrompt(parts.prompts[0], "----press '.' to exit----");
    EXPECT_TRUE(parts.choices.empty());
}

TEST_F(PartsTest, PracticeBoardScreenShowsItsHint) {
    plat::Parts parts = Reach("\r2");
    ExpectTheGrid(parts);
    std::set<std::string> names;
    std::string hint;
    for (const plat::Part& f : parts.fields) {
        names.insert(plat::field_name(f.field));
        // A part holds its field as a plain int, so the enumerator is cast for the comparison.
        if (f.field == static_cast<int>(Field::kHint)) hint = f.text;
    }
    EXPECT_EQ(names, (std::set<std::string>{"level", "moves", "hint", "message"})) << shown;
    // This has to come before the search in kLabels: an empty hint would be found at position 0
    // and pass.
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint, h.text(69, 8, 1));
    EXPECT_NE(std::string(kLabels).find(hint), std::string::npos);
}

TEST_F(PartsTest, TheLineEditorsFieldIsAnEntryWhileItTakesKeys) {
    plat::Parts parts = Reach("\r3mi");  // the designer's file name, two letters typed
    // No Enter follows "mi", so the editor is still taking keys when the run stops and its entry
    // is the one prompt.
    ASSERT_EQ(parts.prompts.size(), 1u) << shown;
    EXPECT_EQ(parts.prompts[0].role, plat::Role::kEntry);
    EXPECT_EQ(parts.prompts[0].text, "mi");
    // An entry stands for no key of its own, so it has empty keys and gives no click target.
    EXPECT_EQ(parts.prompts[0].keys, "");
    // The question fills columns 1 to 40 and a blank follows, which puts the entry at 42.
    EXPECT_EQ(parts.prompts[0].col, 42);  // just after the question
    EXPECT_EQ(parts.prompts[0].row, 22);
    // The width is the room kept for the name, not the two letters typed so far.
    EXPECT_EQ(parts.prompts[0].width, 8);  // the longest name
    EXPECT_TRUE(parts.targets.empty());
    EXPECT_EQ(Fields(parts), (std::set<std::string>{"message@1,22=Please Enter the filename of your board:"}));
}

TEST_F(PartsTest, DesignerBoardScreenWhileItsTitleIsTyped) {
    plat::Parts parts = Reach("\r3mine\r");
    ExpectTheGrid(parts);
    ASSERT_EQ(parts.prompts.size(), 2u) << shown;
    // Prompts are expected from the top down: the leave line on row 3 comes before the entry
    // beside the question on row 22.
    ExpectTheLeavePrompt(parts.prompts[0], "----press '.' when done----");
    EXPECT_EQ(parts.prompts[1].role, plat::Role::kEntry);
    EXPECT_EQ(parts.prompts[1].text, "");  // nothing typed yet: the field is there all the same
    // This question is 37 characters long, so with one blank after it the entry starts at 39.
    EXPECT_EQ(parts.prompts[1].col, 39);
    EXPECT_EQ(Fields(parts), (std::set<std::string>{"message@1,22=Please Enter the title of your board:"}));
}

TEST_F(PartsTest, DesignerBoardScreenAfterTwoPresses) {
    plat::Parts parts = Reach("\r3mine\rt\ra0");  // the title, then A and 0 pressed: lit, 0 the last move
    ExpectTheGrid(parts);
    EXPECT_EQ(parts.lights[0].state, 1);
    // The label 0 follows the 26 letters, so its index is 26: row 5, column 3 of the grid, 4 * 6 +
    // 3 - 1.
    EXPECT_EQ(parts.lights[26].state, 1);
    ASSERT_EQ(parts.prompts.size(), 1u);  // the title's entry is over
    ExpectTheLeavePrompt(parts.prompts[0], "----press '.' when done----");
    EXPECT_EQ(Fields(parts), (std::set<std::string>{"moves@67,2=2", "lastmove@77,19=0", "message@1,22=MOVE?"}));
}

TEST_F(PartsTest, YesNoQuestionIsOnePromptWithATargetForEachLetter) {
    plat::Parts parts = Reach("\r5nosuchboard\r");
    ASSERT_EQ(parts.prompts.size(), 1u) << shown;
    const plat::Part& question = parts.prompts[0];
    EXPECT_EQ(question.role, plat::Role::kPrompt);
    EXPECT_EQ(question.keys, "yn");
    EXPECT_EQ(question.text, "(y/n)");
    // The column is not fixed by the test; reading the screen at the reported place proves that it
    // is where the text stands.
    EXPECT_EQ(h.text(question.col, 22, 5), "(y/n)");
    ASSERT_EQ(parts.targets.size(), 2u);
    EXPECT_EQ(parts.targets[0].keys, "y");
    // The bracket is at the prompt's column, so y is one cell on and n three, past the slash.
    // Bracket and slash belong to the prompt but to neither target.
    EXPECT_EQ(parts.targets[0].col, question.col + 1);
    EXPECT_EQ(parts.targets[0].width, 1);
    EXPECT_EQ(parts.targets[1].keys, "n");
    EXPECT_EQ(parts.targets[1].col, question.col + 3);
    // The message stops before "(y/n)", whose cells belong to the prompt.
    EXPECT_EQ(Fields(parts), (std::set<std::string>{"message@1,22=That is not a valid filename.  Try Again?"}));
}

TEST_F(PartsTest, SettingsScreenPromptsForSpaceAndEnter) {
    plat::Parts parts = Reach("\r8");
    ASSERT_EQ(parts.prompts.size(), 2u) << shown;
    EXPECT_EQ(parts.prompts[0].keys, " ");
    EXPECT_EQ(parts.prompts[0].text, "Press SPACE to change an option");
    EXPECT_EQ(parts.prompts[0].col, 1);
    EXPECT_EQ(parts.prompts[1].keys, "\r");
    EXPECT_EQ(parts.prompts[1].text, "press ENTER to accept.");
    // The first prompt covers columns 1 to 31 and the comma and blank after it belong to neither,
    // so the second starts at 34.
    EXPECT_EQ(parts.prompts[1].col, 34);
    ASSERT_EQ(parts.targets.size(), 2u);
    EXPECT_EQ(parts.targets[0].keys, " ");
    EXPECT_EQ(parts.targets[0].width, 31);
    EXPECT_EQ(parts.targets[1].keys, "\r");
    EXPECT_EQ(parts.targets[1].col, 34);
    EXPECT_EQ(parts.targets[1].width, 22);
    // The value being set is a field of its own, its label the text before it.
    EXPECT_EQ(Fields(parts), (std::set<std::string>{"colours@23,3=" + std::to_string(nocolours)}));
    EXPECT_TRUE(parts.choices.empty());
}

// The key filter handed to EditLine; it accepts whatever code it is given, so the filter plays no
// part in the test.
bool AnyKey(int) { return true; }

// Once the line is taken, its cells are what the row was before: here the message, now with the
// typed text in it.
TEST(PartsEntry, AnEndedEntryTakesBackTheTagBeforeIt) {
    support::Harness h;
    // The final Enter ends the line, so EditLine returns and the run ends by returning instead of
    // by running out of keys.
    h.keys("ab\r");
    ASSERT_EQ(h.run([] {
                   char name[9];
                   Statement(23);
                   plat::std_printf("Name: ");
                   EditLine(9, AnyKey, name);
               }).how,
              headless::Ended::kReturned);
    plat::Parts parts = plat::read_parts(h.screen());
    EXPECT_TRUE(parts.prompts.empty());
    // A single field shows that the typed cells joined the message again; a tag left on them would
    // have split the row.
    ASSERT_EQ(parts.fields.size(), 1u);
    EXPECT_EQ(parts.fields[0].text, "Name: ab");
    // The width counts the tagged cells of the whole row, while the text leaves out the blanks at
    // its end.
    EXPECT_EQ(parts.fields[0].width, 80);
}

TEST(PartsJson, EveryKindOfPartWithItsTextAndKeysEscaped) {
    plat::Screen screen;
    screen.move_cursor(2, 1);
    // A tag applies to what is written after it until another is set, so each set_tag comes before
    // its text.
    screen.set_tag(plat::light_tag('A', 2));
    // The literal is split because A is a hexadecimal digit: "\xdbA" would be read as one escape
    // too large for a character.
    screen.console_write(
        "\xdb"
        "A"
        "\xdb");
    // The cursor is left at column 5, right behind the light, so this checks that neighbouring
    // cells with different tags become separate parts.
    screen.set_tag(plat::swatch_tag(3));
    screen.console_write("\xdb");
    screen.move_cursor(1, 2);
    // The value 12 has nothing to do with the single mark written, which shows that the JSON takes
    // the number from the tag and not from the text.
    screen.set_tag(FieldTag(Field::kLives, 12));
    // Seven cells with a blank at each end: the width stays 7 and the column 1 while the text is
    // trimmed. The quote and the backslash need escaping in JSON.
    screen.console_write(" \xea \"x\\ ");
    screen.move_cursor(1, 3);
    screen.set_tag(plat::choice_tag('7'));
    screen.console_write("7 - Go");
    screen.move_cursor(1, 4);
    screen.set_tag(plat::prompt_tag(13));
    screen.console_write("Press ENTER");
    // The entry follows the 11 cells of the prompt without a gap, so it starts at column 12 as a
    // part of its own.
    screen.set_tag(plat::entry_tag());
    screen.console_write("me");
    // An empty tag ends the tagging; the text after it must appear nowhere in the JSON.
    screen.set_tag({});
    screen.console_write("  plain");
    // Sentences are UTF-8 already, so the two bytes of the omega must pass through unchanged,
    // unlike the screen's one-byte code for it.
    const std::vector<std::string> said = {"A \"said\"", "\xce\xa9"};
    // The comparison is of the exact string, so the order of members counts too. Light, choice and
    // prompt each give a target; swatch, field and entry give none. Enter is written as an escape,
    // the omega as the character itself.
    EXPECT_EQ(plat::parts_json(plat::read_parts(screen), &said),
              "{\"lights\":[{\"label\":\"A\",\"state\":2,\"col\":2,\"row\":1,\"width\":3}],"
              "\"swatches\":[{\"state\":3,\"col\":5,\"row\":1,\"width\":1}],"
              "\"fields\":[{\"name\":\"lives\",\"label\":\"Lives\",\"text\":\"\u03a9 \\\"x\\\\\",\"col\":1,"
              "\"row\":2,\"width\":7,\"value\":12}],"
              "\"choices\":[{\"keys\":\"7\",\"text\":\"7 - Go\",\"col\":1,\"row\":3,\"width\":6}],"
              "\"prompts\":[{\"keys\":\"\\u000d\",\"text\":\"Press ENTER\",\"col\":1,\"row\":4,\"width\":11,"
              "\"entry\":false},{\"keys\":\"\",\"text\":\"me\",\"col\":12,\"row\":4,\"width\":2,\"entry\":true}],"
              "\"targets\":[{\"keys\":\"A\",\"col\":2,\"row\":1,\"width\":3,\"height\":1},"
              "{\"keys\":\"7\",\"col\":1,\"row\":3,\"width\":6,\"height\":1},"
              "{\"keys\":\"\\u000d\",\"col\":1,\"row\":4,\"width\":11,\"height\":1}],"
              "\"said\":[\"A \\\"said\\\"\",\"\u03a9\"]}");
    // Without sentences, no "said" member at all.
    EXPECT_EQ(plat::parts_json(plat::read_parts(screen)).find("said"), std::string::npos);
}

}  // namespace
