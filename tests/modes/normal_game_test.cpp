// The normal game from the first board to the ENTER prompt after "GAME OVER": the move budget, the
// colour legend, success and lost lives with their blinking values and waits, extra lives, quitting,
// the board a scramble leaves solved, and the top-ten entry and save at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "board/grid.h"
#include "board/scramble.h"
#include "core/state.h"
#include "modes/normal.h"
#include "platform/faults.h"
#include "platform/platform.h"
#include "store/scores.h"
#include "store/settings.h"
#include "support/console_checks.h"
#include "support/game_test.h"
#include "support/harness.h"
#include "support/tables.h"

namespace {

using support::DefaultTable;
using support::Entry;
using support::Join;
using support::kCue0;
using support::kCue1;
using support::kCue2;
using support::Played;
using support::Ranked;
using support::read_file;
using support::TableFile;
using support::write_file;

constexpr int kOmega = 234;
constexpr int kBlock = 219;
constexpr int kMarked = 5;  // the colour the screen is cleared in, so that standard output shows up

// The names of a table laid out by a test: "Old0" to "Old9", best first.
const std::vector<std::string> kOldNames = {"Old0", "Old1", "Old2", "Old3", "Old4",
                                            "Old5", "Old6", "Old7", "Old8", "Old9"};

const std::string kSuccess = "Success!  We will proceed to greater challenges . . .";
const std::string kLoss = "There has been a loss of life.  Let us bow our heads . . .";
const std::string kGreat1 = "While you are no longer competing, you have established yourself . . .";
const std::string kGreat2 = "as one of the greatest of all time!!!!";
const std::string kAskName = "Please enter your name, oh worthy one: ";
const std::string kGameOver = std::string(36, ' ') + "GAME OVER";
const std::string kNotSaved = "The top ten list could not be saved . . .";

std::string Text(const plat::Screen& s, int col, int row, int length) {
    return s.row_text(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(length));
}
// A row with its trailing blanks removed.
std::string Line(const plat::Screen& s, int row) {
    std::string text = s.row_text(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}
int Attr(const plat::Screen& s, int col, int row) { return s.at(col, row).attr; }

// What stood on the screen at every wait and every key read of a back end, so that what showed
// during a pause (a blinking value, a message) can be read afterwards.
class Recorder {
public:
    struct Moment {
        int ms;  // the wait's length; 0 for a key read
        plat::Screen screen;
    };

    explicit Recorder(headless::Backend& b) {
        b.on_key([this, &b] { keys.push_back({0, b.screen()}); });
        b.on_wait([this, &b](int ms) { waits.push_back({ms, b.screen()}); });
    }

    std::vector<int> wait_lengths() const {
        std::vector<int> out;
        for (const Moment& m : waits) out.push_back(m.ms);
        return out;
    }
    // The screen during the n-th wait of this length.
    const plat::Screen& during(int ms, int n = 0) const {
        for (const Moment& m : waits)
            if (m.ms == ms && n-- == 0) return m.screen;
        ADD_FAILURE() << "no wait of " << ms << " ms";
        return waits.empty() ? keys.back().screen : waits.back().screen;
    }

    std::vector<Moment> waits;
    std::vector<Moment> keys;
};

// The labels to press, one per scramble press, that solve the board GenerateGame deals at this clock
// second, depth and colour count.
std::string Solution(std::int64_t seconds, int level, int colours) {
    headless::Backend clock;  // in place of the game's back end for the deal alone
    clock.set_seconds(seconds);
    std::int16_t saved = nocolours;
    nocolours = static_cast<std::int16_t>(colours);
    InitBoard();
    GenerateGame(static_cast<std::int16_t>(level));
    std::string labels;
    for (int k = 1; k <= level; ++k) labels += CellLabel(RecordGet(k));
    nocolours = saved;
    return labels;
}

// A label that is not among these.
char Other(const std::string& labels) {
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        if (labels.find(c) == std::string::npos) return c;
    return '?';
}

class NormalGame : public support::GameTest {
protected:
    static void Settings(int colours, int first, int grace, int xlife) {
        nocolours = static_cast<std::int16_t>(colours);
        firstlevel = static_cast<std::int16_t>(first);
        GRACE = static_cast<std::int16_t>(grace);
        XLIFE = static_cast<std::int16_t>(xlife);
    }

    headless::RunResult Play() {
        return h.run([] {
            plat::set_colour(kMarked);
            PlayGame();
        });
    }
    static std::int64_t Seconds() { return 1'000'000; }  // the harness's clock, unless a test scripts it
    const plat::Screen& screen() { return h.screen(); }

    Recorder rec{h};
};

// What every first board of a game shows before the first move, by colour count and level.
TEST_F(NormalGame, BudgetLivesLegendAndScrambleDepthOfTheFirstBoard) {
    struct Case {
        int colours, level, grace, xlife;
        int budget, lives;
    };
    // clang-format off
    const Case cases[] = {
        {2, 4, 8, 5, 16, 3},   // 2 x 4 + 8
        {1, 1, 8, 5, 9, 3},    // the default settings
        {1, 16, 8, 5, 24, 6},
        {1, 17, 8, 5, 25, 6},  // one colour: the budget stops growing at 17 + GRACE
        {1, 30, 8, 5, 25, 9},
        {2, 17, 8, 5, 42, 6},  // two or three colours: it keeps growing
        {3, 20, 2, 5, 62, 7},
        {1, 10, 15, 5, 25, 5},
        {1, 5, 8, 5, 13, 4},
        {3, 15, 15, 15, 60, 4},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colours << " colours, level " << c.level);
        Settings(c.colours, c.level, c.grace, c.xlife);
        ASSERT_EQ(Play().how, headless::Ended::kKeysRanOut);
        const plat::Screen& s = screen();
        std::string budget = std::to_string(c.budget);
        EXPECT_EQ(Text(s, 67, 2, static_cast<int>(budget.size()) + 1), budget + " ");
        EXPECT_EQ(Attr(s, 67, 2), 7);
        EXPECT_EQ(Line(s, 1), "Level: " + std::to_string(c.level) +
                                  std::string(42 - std::to_string(c.level).size(), ' ') + "          Score: 0");
        EXPECT_EQ(lives, c.lives);
        for (int n = 1; n <= 9; ++n) EXPECT_EQ(s.at(60 + 2 * n, 25).ch, n <= c.lives ? kOmega : ' ') << n;
        // The scramble is as deep as the level, never the capped budget depth.
        EXPECT_NE(RecordGet(c.level), ' ');
        EXPECT_EQ(RecordGet(c.level + 1), ' ');
        // The colour legend, one block per colour in play.
        EXPECT_EQ(Text(s, 1, 8, 15), "ACTIVE COLOURS:");
        EXPECT_EQ(Attr(s, 1, 8), 7);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(s.at(5, 8 + 2 * k).ch, k <= c.colours ? kBlock : ' ') << k;
            if (k <= c.colours) {
                EXPECT_EQ(Attr(s, 5, 8 + 2 * k), lightcolour[k]) << k;
            }
        }
        EXPECT_EQ(Line(s, 22), "MOVE?");
        EXPECT_EQ(s.colour(), 7);
    }
}

TEST_F(NormalGame, SolvingALevelScoresTheMovesLeftAndBlinksThenGoesDeeper) {
    Settings(2, 3, 8, 5);  // budget 2 x 3 + 8 = 14
    std::string solution = Solution(Seconds(), 3, 2);
    h.keys(solution);
    ASSERT_EQ(Play().how, headless::Ended::kKeysRanOut);
    EXPECT_EQ(score, 11);
    EXPECT_EQ(levels, 4);
    EXPECT_EQ(lives, 3);

    // Three clicks, the chime, then the two waits of 1100 ms.
    EXPECT_EQ(rec.wait_lengths(), (std::vector<int>{20, 20, 20, 40, 24, 70, 42, 1100, 1100}));
    EXPECT_EQ(Played(h), Join({kCue0, kCue0, kCue0, kCue1}));

    // First wait: the moves left blink; the message; the score is not yet changed.
    const plat::Screen& first = rec.during(1100, 0);
    EXPECT_EQ(Text(first, 67, 2, 3), "11 ");
    EXPECT_EQ(Attr(first, 67, 2), 135);
    EXPECT_EQ(Attr(first, 68, 2), 135);
    EXPECT_EQ(Line(first, 22), kSuccess);
    EXPECT_EQ(Attr(first, 1, 22), kMarked);  // standard output: the row keeps its colour
    EXPECT_EQ(Text(first, 67, 1, 2), "0 ");
    // Second wait: the moves are cleared and the new score blinks.
    const plat::Screen& second = rec.during(1100, 1);
    EXPECT_EQ(Text(second, 67, 2, 3), "   ");
    EXPECT_EQ(Attr(second, 67, 2), 7);
    EXPECT_EQ(Text(second, 67, 1, 3), "11 ");
    EXPECT_EQ(Attr(second, 67, 1), 135);
    EXPECT_EQ(Attr(second, 68, 1), 135);
    EXPECT_EQ(Line(second, 22), kSuccess);

    // The last move's label, through standard output, behind "LAST MOVE: ".
    EXPECT_EQ(first.at(77, 19).ch, solution.back());
    EXPECT_EQ(Attr(first, 77, 19), kMarked);

    // The next level: panel redrawn in light grey, a full budget, the same three lives.
    const plat::Screen& s = screen();
    EXPECT_EQ(Text(s, 1, 1, 9), "Level: 4 ");
    EXPECT_EQ(Text(s, 67, 1, 3), "11 ");
    EXPECT_EQ(Attr(s, 67, 1), 7);
    EXPECT_EQ(Text(s, 67, 2, 3), "16 ");
    EXPECT_EQ(Attr(s, 67, 2), 7);
    EXPECT_EQ(Text(s, 62, 25, 8), "\xEA \xEA \xEA   ");
    // The board draws the marks through standard output, so they keep the colour of their cells; the
    // last one was redrawn in light grey after the score blinked.
    EXPECT_EQ(Attr(s, 62, 25), kMarked);
    EXPECT_EQ(Attr(s, 64, 25), kMarked);
    EXPECT_EQ(Attr(s, 66, 25), 7);
    EXPECT_EQ(Line(s, 22), "MOVE?");
}

TEST_F(NormalGame, TheRemainingMovesCountDownWithEveryMoveAndTheLastMoveIsShown) {
    Settings(1, 1, 8, 5);
    std::string solution = Solution(Seconds(), 1, 1);
    char other = Other(solution);
    h.keys(std::string(1, other) + std::string(1, static_cast<char>(other + 32 * (other >= 'A'))));
    ASSERT_EQ(Play().how, headless::Ended::kKeysRanOut);
    // The screen as each move was asked for: 9, then 8, then 7 moves left.
    ASSERT_EQ(rec.keys.size(), 3u);
    EXPECT_EQ(Text(rec.keys[0].screen, 67, 2, 2), "9 ");
    EXPECT_EQ(Text(rec.keys[1].screen, 67, 2, 2), "8 ");
    EXPECT_EQ(rec.keys[1].screen.at(77, 19).ch, other);
    EXPECT_EQ(Text(rec.keys[2].screen, 67, 2, 2), "7 ");
    EXPECT_EQ(rec.keys[2].screen.at(77, 19).ch, other);  // a lower-case key shows its cell's label
}

// A budget of three digits (three colours from level 33) must not leave its last digit behind when
// the count falls below 100: 99 moves left reads "99", not "990".
TEST_F(NormalGame, ABudgetFallingBelowAHundredShowsNoStaleDigit) {
    Settings(3, 33, 8, 5);  // budget 3 x 33 + 8 = 107
    std::string solution = Solution(Seconds(), 33, 3);
    h.keys(std::string(8, Other(solution)));
    ASSERT_EQ(Play().how, headless::Ended::kKeysRanOut);
    ASSERT_EQ(rec.keys.size(), 9u);
    EXPECT_EQ(Text(rec.keys[0].screen, 67, 2, 4), "107 ");
    EXPECT_EQ(Text(rec.keys[7].screen, 67, 2, 4), "100 ");
    EXPECT_EQ(Text(rec.keys[8].screen, 67, 2, 4), "99  ");
}

TEST_F(NormalGame, SolvingWithTheLastMoveOfTheBudgetIsASuccessWorthNothing) {
    Settings(1, 1, 2, 5);  // budget 3: two wasted presses that cancel, then the solving one
    std::string solution = Solution(Seconds(), 1, 1);
    char other = Other(solution);
    h.keys(std::string(2, other) + solution);
    ASSERT_EQ(Play().how, headless::Ended::kKeysRanOut);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(levels, 2);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(rec.wait_lengths(), (std::vector<int>{20, 20, 20, 40, 24, 70, 42, 1100, 1100}));
    EXPECT_EQ(Text(rec.during(1100), 67, 2, 2), "0 ");
    EXPECT_EQ(Attr(rec.during(1100), 67, 2), 135);
}

TEST_F(NormalGame, ASpentBudgetCostsALifeAndDealsTheSameLevelAfresh) {
    Settings(1, 1, 2, 5);  // budget 3
    h.clock_script({1'000'000, 1'000'007});
    std::string first = Solution(1'000'000, 1, 1);
    std::string again = Solution(1'000'007, 1, 1);
    ASSERT_NE(first, again) << "pick another second for the second deal";
    h.keys(std::string(3, Other(first)));
    ASSERT_EQ(Play().how, headless::Ended::kKeysRanOut);
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(levels, 1);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(std::string(1, CellLabel(RecordGet(1))), again);  // a fresh scramble of the same depth

    // Three clicks, the knell, the Hold and its click.
    EXPECT_EQ(rec.wait_lengths(), (std::vector<int>{20, 20, 20, 40, 100, 160, 1500, 20}));
    EXPECT_EQ(Played(h), Join({kCue0, kCue0, kCue0, kCue2, {{0, 1500}}, kCue0}));

    // During the Hold: the lost life blinks, so does the spent budget, and the message stands.
    const plat::Screen& hold = rec.during(1500);
    EXPECT_EQ(hold.at(66, 25).ch, kOmega);
    EXPECT_EQ(Attr(hold, 66, 25), 135);
    EXPECT_EQ(Attr(hold, 62, 25), kMarked);  // the lives left, as the board drew them
    EXPECT_EQ(Attr(hold, 64, 25), kMarked);
    EXPECT_EQ(Text(hold, 67, 2, 2), "0 ");
    EXPECT_EQ(Attr(hold, 67, 2), 135);
    EXPECT_EQ(Line(hold, 22), kLoss);
    EXPECT_EQ(Attr(hold, 1, 22), kMarked);

    // The level again, with a full budget and two lives.
    const plat::Screen& s = screen();
    EXPECT_EQ(Text(s, 1, 1, 9), "Level: 1 ");
    EXPECT_EQ(Text(s, 67, 2, 2), "3 ");
    EXPECT_EQ(Attr(s, 67, 2), 7);
    EXPECT_EQ(Text(s, 62, 25, 6), "\xEA \xEA   ");
    EXPECT_EQ(Line(s, 22), "MOVE?");
}

TEST_F(NormalGame, EveryXlifeLevelsSolvedGiveALife) {
    Settings(1, 5, 8, 5);  // 5 / 5 + 3 = 4 lives; solving level 5 gives a fifth, level 6 none
    h.keys(Solution(Seconds(), 5, 1) + Solution(Seconds(), 6, 1));
    ASSERT_EQ(Play().how, headless::Ended::kKeysRanOut);
    EXPECT_EQ(levels, 7);
    EXPECT_EQ(lives, 5);
    ASSERT_EQ(rec.keys.size(), 5u + 6u + 1u);
    EXPECT_EQ(Text(rec.keys[0].screen, 62, 25, 9), "\xEA \xEA \xEA \xEA  ");

    // The new life blinks in its place through both waits, then stands still.
    EXPECT_EQ(rec.during(1100, 0).at(70, 25).ch, kOmega);
    EXPECT_EQ(Attr(rec.during(1100, 0), 70, 25), 135);
    EXPECT_EQ(Attr(rec.during(1100, 1), 70, 25), 135);
    EXPECT_EQ(Attr(rec.keys[5].screen, 70, 25), 7);
    EXPECT_EQ(Text(rec.keys[5].screen, 62, 25, 11), "\xEA \xEA \xEA \xEA \xEA  ");
    // Level 6 gives none: nothing new blinks, the last life is redrawn as it was.
    EXPECT_EQ(rec.during(1100, 2).at(72, 25).ch, ' ');
    EXPECT_EQ(Attr(rec.during(1100, 2), 70, 25), 7);
    EXPECT_EQ(Text(screen(), 62, 25, 11), "\xEA \xEA \xEA \xEA \xEA  ");
}

TEST_F(NormalGame, QuittingAtOnceCostsNoLifeAndEndsTheGame) {
    h.keys(".\r");
    ASSERT_EQ(Play().how, headless::Ended::kReturned);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(levels, 1);
    const plat::Screen& s = screen();
    EXPECT_EQ(Text(s, 67, 2, 2), "9 ");  // the budget as it was
    EXPECT_EQ(Attr(s, 67, 2), 7);
    EXPECT_EQ(s.at(77, 19).ch, ' ');  // no last move
    EXPECT_EQ(Line(s, 22), kGameOver);
    EXPECT_EQ(Attr(s, 37, 22), kMarked);
    EXPECT_EQ(Text(s, 49, 25, 29), "Press ENTER to continue . . .");
    EXPECT_EQ(Text(s, 1, 1, 9), "Level: 1 ");
    EXPECT_EQ(Text(s, 1, 8, 15), "ACTIVE COLOURS:");  // the legend stays
    // No knell, no messages: only the chime of ENTER.
    EXPECT_EQ(rec.wait_lengths(), (std::vector<int>{40, 24, 70, 42}));
    // A score of 0 does not enter the default table, which is saved as it was.
    EXPECT_EQ(read_file("highsco1.sav"), TableFile(DefaultTable(1)));
}

TEST_F(NormalGame, QuittingLaterEntersTheScoreReachedAtTheLevelBeingPlayed) {
    Settings(1, 1, 3, 5);  // budget 4; one press solves, 3 left: just above the tenth entry's 0
    h.keys(Solution(Seconds(), 1, 1) + ".Quitter\r\r");
    ASSERT_EQ(Play().how, headless::Ended::kReturned);
    std::vector<Entry> table = DefaultTable(1);
    table[9] = {"Quitter", 2, 3};
    EXPECT_EQ(read_file("highsco1.sav"), TableFile(table));
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(Text(rec.during(1500, 2), 1, 22, 36), "You are #10 on the top ten list!!!  ");
}

TEST_F(NormalGame, PlaceInTheTableByStrictComparison) {
    struct Case {
        const char* what;
        std::vector<int> scores;  // of the table before the game; the game scores 0
        int place;                // 1 to 10, or 0 for no entry
    };
    const Case cases[] = {
        {"above all", {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10}, 1},
        {"equal to the best", {0, -2, -3, -4, -5, -6, -7, -8, -9, -10}, 2},
        {"just above the last", {9, 8, 7, 6, 5, 4, 3, 2, 1, -1}, 10},
        {"equal to the last", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 0},
        {"all equal", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"equal to some", {5, 0, 0, 0, -1, -1, -1, -1, -1, -1}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::Harness local;
        Recorder r{local};
        std::vector<Entry> table = Ranked(kOldNames, [&c](int k) { return c.scores[k]; });
        write_file("highsco1.sav", TableFile(table));
        local.keys(c.place != 0 ? ".Newcomer\r\r" : ".\r");
        ASSERT_EQ(local.run([] { PlayGame(); }).how, headless::Ended::kReturned);
        EXPECT_EQ(local.keys_left(), 0u);
        if (c.place != 0) {
            table.insert(table.begin() + (c.place - 1), Entry{"Newcomer", 1, 0});
            table.pop_back();
            EXPECT_EQ(Line(r.during(1500, 2), 22), "You are #" + std::to_string(c.place) + " on the top ten list!!!");
        } else {
            EXPECT_TRUE(r.waits.size() == 4u) << "no messages, only the chime of ENTER";
        }
        EXPECT_EQ(read_file("highsco1.sav"), TableFile(table));
    }
}

// The whole road to the end: every life lost, the three messages, the name, the table shifted and
// saved, the board redrawn, "GAME OVER" and the ENTER prompt.
TEST_F(NormalGame, LosingTheLastLifeEntersTheNameAndEndsTheGame) {
    Settings(1, 1, 1, 5);  // budget 2: the same wrong cell twice never solves a one-press scramble
    std::vector<Entry> table = Ranked(kOldNames, [](int k) { return 50 - 10 * k; });
    write_file("highsco1.sav", TableFile(table));
    char other = Other(Solution(Seconds(), 1, 1));
    h.keys(std::string(6, other) + "Nineteen characters" + "!" + "\r" + " \r");
    ASSERT_EQ(Play().how, headless::Ended::kReturned);
    EXPECT_EQ(h.keys_left(), 0u);
    EXPECT_EQ(lives, 0);
    EXPECT_EQ(levels, 1);

    // Three losses (each two clicks, the knell and the Hold), three messages with their Holds, then
    // the chime of ENTER.
    std::vector<int> loss = {20, 20, 40, 100, 160, 1500, 20};
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), loss.begin(), loss.end());
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), {1500, 20});
    expected.insert(expected.end(), {40, 24, 70, 42});
    EXPECT_EQ(rec.wait_lengths(), expected);

    // The last life blinks during its Hold, then it is wiped (the blank keeps the blinking colour).
    const plat::Screen& last = rec.during(1500, 2);
    EXPECT_EQ(last.at(62, 25).ch, kOmega);
    EXPECT_EQ(Attr(last, 62, 25), 135);
    EXPECT_EQ(Line(last, 22), kLoss);
    const plat::Screen& great1 = rec.during(1500, 3);
    EXPECT_EQ(Text(great1, 62, 25, 2), "  ");
    EXPECT_EQ(Attr(great1, 62, 25), 135);
    EXPECT_EQ(Text(great1, 67, 2, 2), "0 ");  // the spent budget no longer blinks
    EXPECT_EQ(Attr(great1, 67, 2), 7);
    EXPECT_EQ(Line(great1, 22), kGreat1);
    EXPECT_EQ(Line(rec.during(1500, 4), 22), kGreat2);
    EXPECT_EQ(Line(rec.during(1500, 5), 22), "You are #7 on the top ten list!!!");

    // The name follows the prompt; a twentieth character is refused.
    const plat::Screen& typed = rec.keys[rec.keys.size() - 3].screen;  // as ENTER ends the name
    EXPECT_EQ(Line(typed, 22), kAskName + "Nineteen characters");

    // The table: 0 goes below the old 0, so entry 7 is the newcomer, the old 7 to 9 move down and
    // the old tenth drops out.
    table.insert(table.begin() + 6, Entry{"Nineteen characters", 1, 0});
    table.pop_back();
    EXPECT_EQ(read_file("highsco1.sav"), TableFile(table));
    EXPECT_STREQ(champs[6], "Nineteen characters\n");
    EXPECT_STREQ(champs[5], "Old5\n");

    // The board redrawn, the final panel, "GAME OVER" and the prompt.
    const plat::Screen& s = screen();
    EXPECT_EQ(Line(s, 22), kGameOver);
    EXPECT_EQ(Attr(s, 40, 22), kMarked);
    EXPECT_EQ(Text(s, 1, 1, 9), "Level: 1 ");
    EXPECT_EQ(Text(s, 50, 1, 18), "          Score: 0");
    EXPECT_EQ(Text(s, 1, 8, 15), "ACTIVE COLOURS:");
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 6; ++x) EXPECT_EQ(Attr(s, 6 * x + 19, 2 * y + 5), 8);
    EXPECT_EQ(Text(s, 49, 25, 29), "Press ENTER to continue . . .");
    EXPECT_EQ(Attr(s, 37, 22), kMarked);
}

TEST_F(NormalGame, AScrambleThatLeavesTheBoardSolvedIsWonWithTheWholeBudget) {
    // Find a second at which a depth-4 one-colour scramble cancels itself out (A B A B).
    long seconds = 0;
    {
        headless::Backend quiet;  // in place of the game's back end for the search alone
        for (long s = 1; s < 2'000'000 && seconds == 0; ++s) {
            quiet.set_seconds(s);
            InitBoard();
            GenerateGame(4);
            if (Check()) seconds = s;
        }
    }
    ASSERT_NE(seconds, 0) << "no self-cancelling scramble found";
    std::cout << "self-cancelling scramble at second " << seconds << "\n";
    h.clock_script({seconds, seconds + 1});
    Settings(1, 4, 8, 5);  // budget 12
    h.keys(".");
    ASSERT_EQ(Play().how, headless::Ended::kKeysRanOut);
    EXPECT_EQ(score, 12);
    EXPECT_EQ(levels, 5);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(Text(rec.during(1100, 1), 67, 1, 3), "12 ");
    EXPECT_EQ(Text(screen(), 1, 1, 9), "Level: 5 ");
}

TEST_F(NormalGame, ATableThatCannotBeSavedIsSaidSo) {
    plat::file_faults().fail_create = true;
    Settings(1, 1, 3, 5);
    h.keys(Solution(Seconds(), 1, 1) + ".Hopeful\r\r");
    ASSERT_EQ(Play().how, headless::Ended::kReturned);
    // The default table in memory took the score at place 10; the save failed and the player is told.
    EXPECT_EQ(Line(rec.during(1500, 2), 22), "You are #10 on the top ten list!!!");
    EXPECT_STREQ(champs[9], "Hopeful\n");
    EXPECT_STREQ(champs[8], "The Champ\n");
    EXPECT_EQ(highscores[8], 5);
    EXPECT_EQ(Line(rec.during(1500, 3), 22), kNotSaved);
    EXPECT_EQ(Line(screen(), 22), kGameOver);
    EXPECT_FALSE(support::file_exists("highsco1.sav"));
}

TEST_F(NormalGame, MoreThanNineLivesNeverRunOffTheScreen) {
    Settings(1, 7, 2, 1);  // a life every level: 7 / 1 + 3 = 10 lives
    std::string solution = Solution(Seconds(), 7, 1);
    h.keys(std::string(9, Other(solution)) + solution);  // lose one (budget 9), then solve
    ASSERT_EQ(Play().how, headless::Ended::kKeysRanOut);
    EXPECT_EQ(lives, 10);
    EXPECT_EQ(levels, 8);
    EXPECT_EQ(Text(screen(), 1, 1, 9), "Level: 8 ");  // nothing scrolled
    EXPECT_EQ(Text(screen(), 50, 2, 17), "Remaining Moves: ");
    for (const Recorder::Moment& m : rec.waits) EXPECT_EQ(Text(m.screen, 1, 3, 25), "----press '.' to exit----");
}

TEST_F(NormalGame, HandEditedSettingsBelowOnePlayAsOne) {
    Settings(1, 0, 8, 0);
    h.keys(".\r");
    ASSERT_EQ(Play().how, headless::Ended::kReturned);
    EXPECT_EQ(levels, 1);
    EXPECT_EQ(lives, 4);
}

}  // namespace
