// The console helpers on the headless screen: the ENTER prompt, the cues and the pause after a
// message, the lower-case converter, the message-row blanker, the line editor and the digit reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "platform/platform.h"
#include "support/console_checks.h"
#include "support/harness.h"

namespace {

using headless::Ended;
using support::Blanks;
using support::ExpectPausePrompt;
using support::Harness;
using support::kCue0;
using support::kCue1;
using support::kCue2;
using support::Steps;

TEST(Tune, EachCueStepByStepEndingWithTheSpeakerOff) {
    const Steps cues[] = {kCue0, kCue1, kCue2};
    const long lengths[] = {20, 176, 300};
    for (int cue = 0; cue < 3; ++cue) {
        SCOPED_TRACE(cue);
        // The clock and the tone log start afresh with this harness; one shared by the three cues
        // would stand at 20 + 176 = 196 ms after the second.
        Harness h;
        h.run([&] { Tune(cue); });
        EXPECT_EQ(h.tone_steps(), cues[cue]);
        // Fatal, because back() on an empty log in the next line would be undefined.
        ASSERT_FALSE(h.tone_log().empty());
        EXPECT_EQ(h.tone_log().back().hz, 0);
        EXPECT_EQ(h.now_ms(), lengths[cue]);
    }
}

TEST(Tune, OtherValuesAreSilent) {
    // 3 and -1 are the nearest values outside the cues 0 to 2. The clock is checked along with the
    // log, since a wait without a tone would leave the log empty.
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
    // The silence counts as a step of its own at 0 Hz, so 1500 + 20 gives the 1520 ms below. The 0
    // Hz entry that ends the raw log is not among the steps.
    EXPECT_EQ(h.tone_steps(), (Steps{{0, 1500}, {220, 20}}));
    EXPECT_EQ(h.tone_log().back().hz, 0);
    EXPECT_EQ(h.now_ms(), 1520);
}

// The key string is pieced together because \x1b directly followed by "a" would be read as one
// longer hex escape, and a zero inside a literal would cut the text short. ENTER is '\r'; the line
// feed among the keys must not pass for it.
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
    // With no '\r' queued, Pause is still asking when the keys run out, so the checks below see
    // the screen in mid-wait: cursor shown, cue one not yet played.
    EXPECT_EQ(r.how, Ended::kKeysRanOut);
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
    // A colour other than 7, so that the 7 found at the end must have been set during the pause.
    plat::set_colour(12);
    auto r = h.run([] { Pause(); });
    EXPECT_EQ(r.how, Ended::kReturned);
    EXPECT_EQ(h.keys_left(), 0u);
    ExpectPausePrompt(h);
    EXPECT_EQ(h.tone_steps(), kCue1);
    EXPECT_FALSE(h.cursor_visible());
    EXPECT_EQ(h.screen().colour(), 7);
}

TEST(CaseConverters, LcaseTable) {
    struct Case {
        int in, lcase;
    };
    // '@' (64) and '[' (91) border the capitals on either side. Codes from 128 on turn negative
    // where char is signed, so the result goes back through unsigned char: 255 is passed as -1 and
    // compared as 255 again.
    const Case cases[] = {
        {'a', 'a'}, {'z', 'z'}, {'A', 'a'}, {'Z', 'z'}, {'@', '@'}, {'[', '['}, {'d', 'd'},
        {123, 123}, {132, 132}, {'.', '.'}, {'0', '0'}, {0, 0},     {128, 128}, {255, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<unsigned char>(Lcase(static_cast<char>(c.in))), c.lcase) << "Lcase of " << c.in;
}

// A cell code goes back to its move code through Lcase only for the letter cells; the digit cells'
// codes lie above 'Z'.
TEST(CaseConverters, LcaseTurnsOnlyTheLetterCellsIntoTheirMoveCodes) {
    // n = 1 gives 'A' (65), which becomes 97 = 96 + 1. n = 27 gives '[' (91) and stays; 33 to 36
    // give 97 to 100, lower-case letters already, and stay as well.
    for (int n = 1; n <= 36; ++n) {
        unsigned char cell = static_cast<unsigned char>(64 + n);
        EXPECT_EQ(static_cast<unsigned char>(Lcase(static_cast<char>(cell))), n <= 26 ? 96 + n : 64 + n);
    }
}

TEST(Statement, BlanksOneRowKeepingItsColoursAndLeavesTheCursorAtItsStart) {
    Harness h;
    h.run([] {
        plat::set_colour(4);
        // The rows on both sides are filled too, so that blanking past either end of row 22 would
        // show.
        for (int row = 21; row <= 23; ++row) {
            plat::move_cursor(1, row);
            for (int col = 1; col <= 80; ++col) plat::con_printf("X");
        }
        // Colour and cursor now differ from what is expected: the 4 below can only come from the
        // old cells, and column 1 of row 22 only from Statement.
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

// slength counts the terminating zero: 20 leaves room for 19 characters, 9 for 8. name and echo
// differ once a zero code is typed, as the row shows all that was taken while the returned text
// stops at the zero.
struct EditCase {
    const char* what;
    int slength;
    int filename;
    std::string keys;
    std::string name;  // what comes back
    std::string echo;  // what stands on the row from the start column on
};

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Keys beyond a full field are dropped, so a backspace there takes off the last stored character:
// of "abcdefghij" eight letters fit, the backspace removes the h, and k makes "abcdefgk".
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
        // Eight guard bytes follow the slength bytes GetString may use. For slength 9 the
        // terminator may stand at index 8 at the latest, and indexes 9 to 16 must still hold 0x55.
        std::string buffer(static_cast<std::size_t>(c.slength) + 8, '\x55');
        auto r = h.run([&] {
            plat::move_cursor(1, 22);
            plat::std_printf("Name: ");
            GetString(c.slength, c.filename, buffer.data());
        });
        ASSERT_EQ(r.how, Ended::kReturned);
        EXPECT_EQ(h.keys_left(), 0u);
        EXPECT_EQ(std::string(buffer.c_str()), c.name);
        for (std::size_t i = static_cast<std::size_t>(c.slength); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], '\x55') << "written past the caller's buffer at " << i;
        // "Name: " fills columns 1 to 6, so the field starts at 7. One cell more than the echo is
        // read: it must be blank, which shows that backspace wiped its character.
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
    // No ENTER follows, so the run ends inside GetString and the cursor can be seen as it is
    // during the wait.
    h.keys("ab");
    char name[20];
    auto r = h.run([&] {
        plat::set_colour(14);
        Statement(22);
        plat::set_colour(2);
        plat::move_cursor(1, 22);
        GetString(20, 0, name);
    });
    EXPECT_EQ(r.how, Ended::kKeysRanOut);
    EXPECT_EQ(h.text(1, 22, 3), "ab ");
    EXPECT_EQ(h.colour(1, 22), 7);  // standard output keeps the colour the cell had
    EXPECT_TRUE(h.cursor_visible());
}

TEST(GetNum, ReturnsTheCodeLessZeroUnjudged) {
    struct Case {
        int key, value;
    };
    // The value is the key's code less 48: 'H' (72) gives 24 and ENTER (13) gives -35. A caller
    // that needs a digit must check for 0 to 9 itself.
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

}  // namespace
