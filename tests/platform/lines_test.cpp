// The line mode's own pieces, without a terminal: lines read as keys (line ends, UTF-8 cut between
// reads, which keys count as waiting), and the describer's lines as the bytes written in a UTF-8 or an
// ASCII locale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/line_input.h"
#include "platform/line_text.h"

namespace {

using plat::lines::LineInput;

// Every key the reads give, in order.
std::vector<int> Keys(const std::vector<std::string>& reads, bool utf8 = true) {
    LineInput input(utf8);
    for (const std::string& read : reads) input.arrived(read);
    std::vector<int> keys;
    while (input.has_key()) keys.push_back(input.take_key());
    return keys;
}

TEST(LineInput, EachCharacterAKeyAndEachLineEndEnter) {
    struct Case {
        const char* what;
        std::vector<std::string> reads;
        std::vector<int> keys;
        bool utf8 = true;
    };
    const Case cases[] = {
        {"a line", {"2\n"}, {'2', 13}},
        {"an empty line is ENTER alone", {"\n\n"}, {13, 13}},
        {"CR LF is one line end", {"A\r\nb\r\n"}, {'A', 13, 'b', 13}},
        {"CR LF cut between reads", {"A\r", "\nb"}, {'A', 13, 'b'}},
        {"a lone CR ends a line", {"A\rB"}, {'A', 13, 'B'}},
        {"controls are keys", {"\x1b\b.\t"}, {27, 8, '.', 9}},
        {"UTF-8 is the PC's code of the glyph", {"\xc3\xa9\n"}, {130, 13}},
        {"a character cut between reads", {"\xc3", "\xa9"}, {130}},
        {"a character CP437 lacks gives nothing", {"x\xe2\x82\xacy"}, {'x', 'y'}},
        {"a broken character gives nothing, the next byte stands", {"\xc3z\xa9"}, {'z'}},
        {"a line end cuts a character short", {"\xe2\x82\n"}, {13}},
        {"in another locale each byte is a key", {"\xe9\n"}, {0xE9, 13}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Keys(c.reads, c.utf8), c.keys);
    }
}

// The scramble drops the keys typed ahead; a pipe holds every line at once. Only the rest of the line
// the game is reading counts as typed, so that a pipe plays as the same lines typed one by one; and
// within a line, the keys before its end are typed together.
TEST(LineInput, OnlyTheLineBegunIsWaiting) {
    LineInput input(true);
    input.arrived("2\nAB\n\n");
    EXPECT_FALSE(input.line_waiting());  // nothing of the first line taken yet
    EXPECT_EQ(input.take_key(), '2');
    EXPECT_TRUE(input.line_waiting());  // its ENTER
    EXPECT_EQ(input.take_key(), 13);
    EXPECT_FALSE(input.line_waiting());  // "AB" not yet come to
    EXPECT_EQ(input.take_key(), 'A');
    EXPECT_TRUE(input.line_waiting());
    EXPECT_TRUE(input.mid_line());  // B: what A changed is said with what B changes
    EXPECT_EQ(input.take_key(), 'B');
    EXPECT_TRUE(input.line_waiting());
    EXPECT_FALSE(input.mid_line());  // the line's end: what the line changed is said before it
    EXPECT_EQ(input.take_key(), 13);
    EXPECT_FALSE(input.line_waiting());  // the empty line
    EXPECT_TRUE(input.has_key());
    EXPECT_EQ(input.take_key(), 13);
    EXPECT_FALSE(input.has_key());
    input.arrived("C");  // a line's first part, the rest to come
    EXPECT_FALSE(input.line_waiting());
    EXPECT_EQ(input.take_key(), 'C');
    input.arrived("D\n");
    EXPECT_TRUE(input.line_waiting());  // the same line, come in two reads
}

TEST(LineText, LinesInTheLocalesCharacterSet) {
    const std::vector<std::string> lines = {"Lights on: A colour 1", "\xe2\x94\x82 Hint: W \xe2\x96\x88",
                                            "caf\xc3\xa9"};
    EXPECT_EQ(plat::lines::line_bytes(lines, true, "\n"),
              "Lights on: A colour 1\n\xe2\x94\x82 Hint: W \xe2\x96\x88\ncaf\xc3\xa9\n");
    // The frame's line, a block and an accented letter as the drawn game's look-alikes; a character
    // beyond the PC's as '?'.
    EXPECT_EQ(plat::lines::line_bytes(lines, false, "\r\n"), "Lights on: A colour 1\r\n| Hint: W #\r\ncafe\r\n");
    EXPECT_EQ(plat::lines::line_bytes({"\xe2\x82\xac 5"}, false, "\n"), "? 5\n");
    // No control character reaches the output: no cursor movement, no colour, no bell.
    EXPECT_EQ(plat::lines::line_bytes({"a\x1b[2Jb\x07\x7f"}, true, "\n"), "a[2Jb \n");
    EXPECT_EQ(plat::lines::line_bytes({}, true, "\n"), "");
}

}  // namespace
