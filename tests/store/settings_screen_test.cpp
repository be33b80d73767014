// The settings screen: its labels and values, the number cycles, the ON-colour advance, the cues of
// SPACE and ENTER, and the settings file written (or not) at the end.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/console.h"
#include "platform/faults.h"
#include "store/settings.h"
#include "store/settings_screen.h"
#include "support/harness.h"

namespace {

using headless::Ended;
using support::Harness;

struct Values {
    int c1, c2, c3, count, first, grace, xlife;
};

constexpr Values kDefaults{9, 12, 14, 1, 1, 8, 5};

void Set(const Values& v) {
    lightcolour[0] = 8;
    lightcolour[1] = static_cast<std::int16_t>(v.c1);
    lightcolour[2] = static_cast<std::int16_t>(v.c2);
    lightcolour[3] = static_cast<std::int16_t>(v.c3);
    nocolours = static_cast<std::int16_t>(v.count);
    firstlevel = static_cast<std::int16_t>(v.first);
    GRACE = static_cast<std::int16_t>(v.grace);
    XLIFE = static_cast<std::int16_t>(v.xlife);
}

std::string FileOf(const Values& v) {
    std::string text;
    for (int n : {v.c1, v.c2, v.c3, v.count, v.first, v.grace, v.xlife}) text += std::to_string(n) + "\r\n";
    return text;
}

std::string Enters(int n) { return std::string(static_cast<std::size_t>(n), '\r'); }

// What the speaker does for one cue on its own, to compare a screen's sound with.
std::vector<headless::ToneEvent> CueLog(int cue) {
    Harness h;
    h.run([cue] { Tune(cue); });
    return h.tone_log();
}

// Every test edits the live settings; they are put back afterwards for the tests that follow.
class SettingsScreen : public ::testing::Test {
protected:
    void SetUp() override { Save(); }
    void TearDown() override { Restore(); }

private:
    void Save() {
        for (int k = 0; k < 4; ++k) colours_[k] = lightcolour[k];
        saved_ = {nocolours, firstlevel, GRACE, XLIFE};
    }
    void Restore() {
        for (int k = 0; k < 4; ++k) lightcolour[k] = colours_[k];
        nocolours = saved_[0];
        firstlevel = saved_[1];
        GRACE = saved_[2];
        XLIFE = saved_[3];
    }
    std::int16_t colours_[4] = {};
    std::array<std::int16_t, 4> saved_{};
};

TEST_F(SettingsScreen, FirstScreenShowsTheHeadingAndTheColourCountOnly) {
    Harness h;
    Set(kDefaults);
    EXPECT_EQ(h.run(PutSettings).how, Ended::kKeysRanOut);
    EXPECT_EQ(h.row(1), std::string("Press SPACE to change an option, press ENTER to accept.") + std::string(25, ' '));
    EXPECT_EQ(h.text(1, 3, 24), "Colours (difficulty): 1 ");
    EXPECT_EQ(h.colour(1, 3), 7);
    EXPECT_EQ(h.colour(23, 3), 7);
    for (int row : {2, 4, 5, 7, 9, 11, 13, 15}) EXPECT_EQ(h.row(row), std::string(80, ' ')) << row;
}

TEST_F(SettingsScreen, EveryLabelAndValueAtItsPlaceOnTheWay) {
    Harness h;
    Set({10, 13, 15, 3, 4, 2, 12});
    h.keys(Enters(6));  // up to the levels between extra lives
    EXPECT_EQ(h.run(PutSettings).how, Ended::kKeysRanOut);
    EXPECT_EQ(h.text(1, 3, 24), "Colours (difficulty): 3 ");
    const int colours[] = {10, 13, 15};
    for (int i = 1; i <= 3; ++i) {
        int row = 2 * i + 3;
        EXPECT_EQ(h.text(1, row, 16), "\"ON\" colour #" + std::to_string(i) + ": ");
        EXPECT_EQ(h.colour(1, row), 7);
        EXPECT_EQ(h.ch(17, row), 219);
        EXPECT_EQ(h.colour(17, row), colours[i - 1]);
        EXPECT_EQ(h.row(row).substr(17), std::string(63, ' '));
    }
    EXPECT_EQ(h.text(1, 11, 27), "Depth of starting level: 4 ");
    EXPECT_EQ(h.text(1, 13, 47), "Number of extra moves allowed on each level: 2 ");
    EXPECT_EQ(h.text(1, 15, 41), "Number of levels between extra lives: 12 ");
    for (int col : {1, 26, 46}) EXPECT_EQ(h.colour(col, 13), 7);
    EXPECT_EQ(h.colour(39, 15), 7);
}

TEST_F(SettingsScreen, LaterRowsStayBlankUntilTheirTurn) {
    Harness h;
    Set({9, 12, 14, 2, 1, 8, 5});
    h.keys(Enters(1));
    h.run(PutSettings);
    EXPECT_EQ(h.text(1, 5, 17), "\"ON\" colour #1: \xdb");
    EXPECT_EQ(h.row(7), std::string(80, ' '));
    EXPECT_EQ(h.row(11), std::string(80, ' '));

    Harness h2;
    Set({9, 12, 14, 2, 1, 8, 5});
    h2.keys(Enters(3));  // count, colour 1, colour 2: the depth is being edited
    h2.run(PutSettings);
    EXPECT_EQ(h2.row(9), std::string(80, ' '));  // colour 3 is not in play and never drawn
    EXPECT_EQ(h2.text(1, 11, 27), "Depth of starting level: 1 ");
    EXPECT_EQ(h2.row(13), std::string(80, ' '));
}

// Each number setting from a start value, the values after each SPACE: the wraps included.
struct Cycle {
    const char* name;
    int enters_before;  // ENTERs to reach the setting with one colour in play
    int col, row;
    int start;
    std::vector<int> after;
};

TEST_F(SettingsScreen, NumberCyclesAndTheirWrapValues) {
    const Cycle cycles[] = {
        {"colours", 0, 23, 3, 1, {2, 3, 1, 2}},
        {"depth", 2, 26, 11, 13, {14, 15, 1, 2}},
        {"extra moves", 3, 46, 13, 14, {15, 2, 3}},
        {"extra lives", 4, 39, 15, 14, {15, 5, 6}},
    };
    for (const Cycle& cycle : cycles) {
        for (std::size_t n = 1; n <= cycle.after.size(); ++n) {
            Harness h;
            Values v = kDefaults;
            if (cycle.row == 3) v.count = cycle.start;
            if (cycle.row == 11) v.first = cycle.start;
            if (cycle.row == 13) v.grace = cycle.start;
            if (cycle.row == 15) v.xlife = cycle.start;
            Set(v);
            h.keys(Enters(cycle.enters_before) + std::string(n, ' '));
            ASSERT_EQ(h.run(PutSettings).how, Ended::kKeysRanOut);
            int want = cycle.after[n - 1];
            std::int16_t got = cycle.row == 3    ? nocolours
                               : cycle.row == 11 ? firstlevel
                               : cycle.row == 13 ? GRACE
                                                 : XLIFE;
            EXPECT_EQ(got, want) << cycle.name << " after " << n;
            // "%d " over the old value: a one-digit value leaves no digit of a two-digit one behind.
            std::string shown = std::to_string(want) + " ";
            EXPECT_EQ(h.text(cycle.col, cycle.row, 3), shown + std::string(3 - shown.size(), ' '))
                << cycle.name << " after " << n;
        }
    }
}

// The ON colours from the defaults, each one with the others left at theirs.
TEST_F(SettingsScreen, OnColourAdvanceTables) {
    const std::vector<int> tables[3] = {
        {10, 11, 13, 15, 1, 2, 3, 4, 5, 6, 9},
        {13, 15, 1, 2, 3, 4, 5, 6, 10, 11, 12},
        {15, 1, 2, 3, 4, 5, 6, 10, 11, 13, 14},
    };
    for (int i = 1; i <= 3; ++i) {
        Harness h;
        for (std::size_t n = 1; n <= tables[i - 1].size(); ++n) {
            Set({9, 12, 14, 3, 1, 8, 5});
            h.keys(Enters(i) + std::string(n, ' '));  // the count, the colours before i, n SPACEs
            ASSERT_EQ(h.run(PutSettings).how, Ended::kKeysRanOut);
            int want = tables[i - 1][n - 1];
            EXPECT_EQ(lightcolour[i], want) << "colour " << i << " after " << n;
            EXPECT_EQ(h.ch(17, 2 * i + 3), 219);
            EXPECT_EQ(h.colour(17, 2 * i + 3), want) << "colour " << i << " after " << n;
            const int defaults[] = {8, 9, 12, 14};
            for (int j = 1; j <= 3; ++j) {
                if (j != i) {
                    EXPECT_EQ(lightcolour[j], defaults[j]);
                }
            }
        }
    }
}

TEST_F(SettingsScreen, OneColourInPlayStillSkipsTheColoursOfTheOtherSlots) {
    Harness h;
    const int want[] = {10, 11, 13, 15, 1};
    for (int n = 1; n <= 5; ++n) {
        Set(kDefaults);
        h.keys(Enters(1) + std::string(static_cast<std::size_t>(n), ' '));
        h.run(PutSettings);
        EXPECT_EQ(lightcolour[1], want[n - 1]) << n;
    }
}

// The five passes give what they promise: the next colour after the old one, 1 to 15 round, that is
// neither 7 nor 8 nor held by another slot, for every valid set of three.
TEST_F(SettingsScreen, OnColourAdvanceIsTheNextFreeColourForEveryValidTriple) {
    Harness h;
    std::vector<int> valid;
    for (int c = 1; c <= 15; ++c)
        if (c != 7 && c != 8) valid.push_back(c);
    for (int a : valid)
        for (int b : valid)
            for (int c : valid) {
                if (a == b || b == c || a == c) continue;
                int slots[4] = {8, a, b, c};
                for (int i = 1; i <= 3; ++i) {
                    int want = slots[i];
                    do {
                        want = want % 15 + 1;
                    } while (want == 7 || want == 8 || (want == slots[1] && i != 1) || (want == slots[2] && i != 2) ||
                             (want == slots[3] && i != 3));
                    Set({a, b, c, 3, 1, 8, 5});
                    h.keys(Enters(i) + " ");
                    h.run(PutSettings);
                    ASSERT_EQ(lightcolour[i], want) << a << " " << b << " " << c << " slot " << i;
                }
            }
}

TEST_F(SettingsScreen, RaisingTheCountOffersTheNewColoursAtOnce) {
    Harness h;
    Set(kDefaults);
    h.keys("  \r\r\r");  // 1 -> 3, then accept colours 1 and 2
    EXPECT_EQ(h.run(PutSettings).how, Ended::kKeysRanOut);
    EXPECT_EQ(nocolours, 3);
    EXPECT_EQ(h.text(1, 5, 17), "\"ON\" colour #1: \xdb");
    EXPECT_EQ(h.text(1, 7, 17), "\"ON\" colour #2: \xdb");
    EXPECT_EQ(h.text(1, 9, 17), "\"ON\" colour #3: \xdb");
    EXPECT_EQ(h.colour(17, 9), 14);
    EXPECT_EQ(h.row(11), std::string(80, ' '));  // still on colour 3
}

TEST_F(SettingsScreen, SpaceSoundsCueZeroEnterCueOneOtherKeysNothing) {
    auto cue0 = CueLog(0);
    auto cue1 = CueLog(1);
    ASSERT_FALSE(cue0.empty()) << "the cues are not built yet";
    auto both = cue1;
    both.insert(both.end(), cue0.begin(), cue0.end());
    auto shifted = [](std::vector<headless::ToneEvent> log) {  // each log from its first event
        long start = log.front().at_ms;
        for (auto& event : log) event.at_ms -= start;
        return log;
    };

    Harness space;
    Set(kDefaults);
    space.keys(" ");
    space.run(PutSettings);
    EXPECT_EQ(space.tone_log(), cue0);

    Harness enter;
    Set(kDefaults);
    enter.keys("\r");
    enter.run(PutSettings);
    EXPECT_EQ(enter.tone_log(), cue1);

    Harness colour;  // ENTER on the count, then SPACE on the first ON colour
    Set(kDefaults);
    colour.keys("\r ");
    colour.run(PutSettings);
    ASSERT_EQ(colour.tone_log().size(), both.size());
    std::vector<headless::ToneEvent> second(colour.tone_log().begin() + static_cast<long>(cue1.size()),
                                            colour.tone_log().end());
    EXPECT_EQ(shifted(second), shifted(cue0));

    Harness other;
    Set(kDefaults);
    other.keys("x\x1b\t");
    other.key(0);
    other.key(59);  // a function key: a zero, then its scan code
    other.keys("\ra");
    other.key(0);
    other.key(72);
    EXPECT_EQ(other.run(PutSettings).how, Ended::kKeysRanOut);
    EXPECT_EQ(other.tone_log(), cue1);  // only the ENTER sounded
    EXPECT_EQ(nocolours, 1);
    EXPECT_EQ(lightcolour[1], 9);
    EXPECT_EQ(other.text(23, 3, 2), "1 ");
}

// A hand-edited file can leave values no SPACE would produce; the first SPACE brings each into its
// cycle at the restart value (colours: the first free colour from 1).
TEST_F(SettingsScreen, ValueOutsideItsCycleStepsToTheRestartValue) {
    struct Case {
        const char* name;
        Values start;
        std::string keys;
        std::int16_t* value;
        int want;
    };
    const Case cases[] = {
        {"count 0", {9, 12, 14, 0, 1, 8, 5}, " ", &nocolours, 1},
        {"count 7", {9, 12, 14, 7, 1, 8, 5}, " ", &nocolours, 1},
        {"depth 0", {9, 12, 14, 1, 0, 8, 5}, "\r\r ", &firstlevel, 1},
        {"depth 40", {9, 12, 14, 1, 40, 8, 5}, "\r\r ", &firstlevel, 1},
        {"depth -3", {9, 12, 14, 1, -3, 8, 5}, "\r\r ", &firstlevel, 1},
        {"moves 0", {9, 12, 14, 1, 1, 0, 5}, "\r\r\r ", &GRACE, 2},
        {"moves 1", {9, 12, 14, 1, 1, 1, 5}, "\r\r\r ", &GRACE, 2},
        {"moves 16", {9, 12, 14, 1, 1, 16, 5}, "\r\r\r ", &GRACE, 2},
        {"lives 0", {9, 12, 14, 1, 1, 8, 0}, "\r\r\r\r ", &XLIFE, 5},
        {"lives 4", {9, 12, 14, 1, 1, 8, 4}, "\r\r\r\r ", &XLIFE, 5},
        {"lives 99", {9, 12, 14, 1, 1, 8, 99}, "\r\r\r\r ", &XLIFE, 5},
        {"colour 0", {0, 12, 14, 1, 1, 8, 5}, "\r ", &lightcolour[1], 1},
        {"colour 0, 1 taken", {0, 1, 2, 1, 1, 8, 5}, "\r ", &lightcolour[1], 3},
        {"colour 20", {20, 12, 14, 1, 1, 8, 5}, "\r ", &lightcolour[1], 1},
        {"colour 7", {7, 12, 14, 1, 1, 8, 5}, "\r ", &lightcolour[1], 9},
        {"neighbour 16", {14, 15, 16, 1, 1, 8, 5}, "\r ", &lightcolour[1], 1},
    };
    for (const Case& c : cases) {
        Harness h;
        Set(c.start);
        h.keys(c.keys);
        EXPECT_EQ(h.run(PutSettings).how, Ended::kKeysRanOut) << c.name;
        EXPECT_EQ(*c.value, c.want) << c.name;
    }

    // A wide value leaves no digit behind when it steps to a narrow one.
    Harness h;
    Set({9, 12, 14, 1, 1, 12345, 5});
    h.keys("\r\r\r ");
    h.run(PutSettings);
    EXPECT_EQ(GRACE, 2);
    EXPECT_EQ(h.row(13).substr(45), "2" + std::string(34, ' '));
}

TEST_F(SettingsScreen, EnterOnlyRewritesTheSameFile) {
    const Values kept[] = {kDefaults, {10, 13, 15, 3, 4, 2, 12}, {1, 2, 3, 2, 15, 15, 15}};
    for (const Values& v : kept) {
        Harness h;
        std::string lf = FileOf(v);
        std::erase(lf, '\r');
        support::write_file("quendar.cfg", lf);  // LF only: the rewrite shows as CR LF
        Set(v);
        int enters = 4 + v.count;
        h.keys(Enters(enters));
        EXPECT_EQ(h.run(PutSettings).how, Ended::kReturned);
        EXPECT_EQ(h.keys_left(), 0u);
        EXPECT_EQ(support::read_file("quendar.cfg"), FileOf(v));
        EXPECT_EQ(lightcolour[1], v.c1);
        EXPECT_EQ(XLIFE, v.xlife);
        EXPECT_EQ(h.row(22), std::string(80, ' '));  // no message, no prompt
        EXPECT_EQ(h.row(25), std::string(80, ' '));
        EXPECT_EQ(h.text(1, 1, 5), "Press");  // the screen is not cleared on return
    }
    Harness h;
    Set(kDefaults);
    h.keys(Enters(5));
    h.run(PutSettings);
    EXPECT_EQ(support::read_file("quendar.cfg"), "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n");  // 23 bytes
}

TEST_F(SettingsScreen, FileHoldsTheValuesLastShown) {
    Harness h;
    Set(kDefaults);
    // count 1 -> 2; colour 1: 9 -> 10 -> 11; colour 2: 12 -> 13; depth 1 -> 3; moves 8 -> 9;
    // lives 5 -> 6
    h.keys(" \r  \r \r  \r \r \r");
    EXPECT_EQ(h.run(PutSettings).how, Ended::kReturned);
    EXPECT_EQ(support::read_file("quendar.cfg"), FileOf({11, 13, 14, 2, 3, 9, 6}));
    EXPECT_EQ(h.text(23, 3, 2), "2 ");
    EXPECT_EQ(h.colour(17, 5), 11);
    EXPECT_EQ(h.colour(17, 7), 13);
    EXPECT_EQ(h.text(26, 11, 2), "3 ");
    EXPECT_EQ(h.text(46, 13, 2), "9 ");
    EXPECT_EQ(h.text(39, 15, 2), "6 ");
}

// The settings file cannot be written: the new values hold for the run, the player is told on the
// message line and reads it before ENTER; the old file is left as it was.
TEST_F(SettingsScreen, UnwritableFileKeepsTheNewValuesAndSaysSo) {
    auto set_fault = [](int which) {
        if (which == 0) plat::file_faults().fail_create = true;
        if (which == 1) plat::file_faults().fail_write_after = 4;
        if (which == 2) plat::file_faults().fail_rename = true;
    };
    for (int which = 0; which < 3; ++which) {
        Harness h;
        support::write_file("quendar.cfg", FileOf(kDefaults));
        Set(kDefaults);
        set_fault(which);
        h.keys(" " + Enters(6));                                         // two colours now, then everything accepted
        EXPECT_EQ(h.run(PutSettings).how, Ended::kKeysRanOut) << which;  // waiting in the ENTER prompt
        EXPECT_NE(h.row(22).find("could not be saved"), std::string::npos) << h.row(22);
        EXPECT_EQ(h.text(49, 25, 11), "Press ENTER");
        EXPECT_EQ(nocolours, 2);
        EXPECT_EQ(support::read_file("quendar.cfg"), FileOf(kDefaults));

        Harness h2;
        Set(kDefaults);
        set_fault(which);
        h2.keys(" " + Enters(7));
        EXPECT_EQ(h2.run(PutSettings).how, Ended::kReturned) << which;
        EXPECT_EQ(h2.keys_left(), 0u);
        EXPECT_EQ(nocolours, 2);
        EXPECT_FALSE(support::file_exists("quendar.cfg"));
    }
}

}  // namespace
