// The terminal's kind: the drawing chosen from TERM, NO_COLOR and the terminfo entry (a table), and
// the entries of a few terminal types as the system's terminfo library reads them.
#include <gtest/gtest.h>

#include <optional>

#include "platform/terminfo.h"

namespace {

using plat::terminal::Drawing;
using plat::terminal::Terminfo;

TEST(Terminfo, TheDrawingFollowsTheEntryElseTheRulesOfThumb) {
    struct Case {
        const char* term;
        const char* no_color;
        std::optional<Terminfo> entry;
        Drawing drawing;
    };
    const Case cases[] = {
        {"xterm-256color", nullptr, Terminfo{256, true}, {true, true}},
        {"xterm", nullptr, Terminfo{8, true}, {true, true}},
        {"tmux-256color", nullptr, Terminfo{256, false}, {true, false}},
        {"xterm-mono", nullptr, Terminfo{-1, false}, {false, false}},  // no colours named: none
        {"odd", nullptr, Terminfo{2, true}, {false, true}},            // fewer than 8
        {"xterm-256color", "1", Terminfo{256, true}, {false, true}},   // NO_COLOR wins
        {"xterm-256color", "", Terminfo{256, true}, {true, true}},     // ... when not empty
        // No entry: colour unless NO_COLOR asks, and only GNU screen's types do not fill erases.
        {"unknown", nullptr, std::nullopt, {true, true}},
        {"screen.xterm-256color", nullptr, std::nullopt, {true, false}},
        {"screen", "yes", std::nullopt, {false, false}},
        {nullptr, nullptr, std::nullopt, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term ? c.term : "(unset)") + " NO_COLOR=" + (c.no_color ? c.no_color : "(unset)"));
        Drawing got = plat::terminal::choose_drawing(c.term, c.no_color, c.entry);
        EXPECT_EQ(got.colour, c.drawing.colour);
        EXPECT_EQ(got.erase_fills, c.drawing.erase_fills);
    }
}

// Debian's ncurses-base entries, as every system the game is packaged for has them.
TEST(Terminfo, EntriesAreReadFromTheSystemsLibrary) {
    if (!plat::terminal::read_terminfo("xterm")) GTEST_SKIP() << "no terminfo library or no xterm entry here";
    struct Case {
        const char* term;
        int colours;
        bool erase_fills;
    };
    const Case cases[] = {
        {"xterm-256color", 256, true}, {"xterm", 8, true},   {"screen", 8, false}, {"linux", 8, true},
        {"xterm-mono", -1, false},     {"vt100", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        std::optional<Terminfo> entry = plat::terminal::read_terminfo(c.term);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->colours, c.colours);
        EXPECT_EQ(entry->erase_fills, c.erase_fills);
    }
    EXPECT_FALSE(plat::terminal::read_terminfo("no-such-terminal-type").has_value());
    EXPECT_FALSE(plat::terminal::read_terminfo("").has_value());
}

}  // namespace
