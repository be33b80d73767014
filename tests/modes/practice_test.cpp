// The practice game played headless: a player's strategy gives the headless back end each key after
// looking at the screen, so the hint and the stack count are read the way a front end reads them,
// through the tags of their fields. Scrambles are seeded from the clock; every seed in use is printed.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "board/grid.h"
#include "board/scramble.h"
#include "core/state.h"
#include "modes/practice.h"
#include "store/settings.h"
#include "support/fields.h"
#include "support/game.h"
#include "support/harness.h"

namespace {

constexpr const char* kSuccess = "Success!  We will proceed to greater challenges . . .";

// The player: a strategy that sees the screen gives the headless back end each key, and every wait
// is kept with the message line that stood during it. The clock stands at the second given, which a
// strategy may move on between levels.
class Player {
public:
    using Strategy = std::function<int(Player&)>;  // the next key, or -1 to stop the run

    struct Wait {
        int ms;
        std::string row22;  // the message line while the wait ran
    };

    Player(std::int64_t start, Strategy strategy) : seconds_(start), strategy_(std::move(strategy)) {
        h_.set_seconds(start);
        h_.key_source([this] {
            if (h_.keys_read() > 40'000) {  // a game that never moves on: stop rather than hang
                ADD_FAILURE() << "more than 40000 keys asked for";
                return headless::kNoKey;
            }
            return strategy_(*this);
        });
        h_.on_wait([this](int ms) { waits.push_back({ms, h_.row(22)}); });
    }

    // Plays PlayPrac in a scratch folder of its own; true when it returned to the menu by itself.
    bool play() {
        return h_.run([] { PlayPrac(); }).how == headless::Ended::kReturned;
    }
    void advance_clock(int seconds) { h_.set_seconds(seconds_ += seconds); }

    // What the player sees.
    const plat::Screen& screen() { return h_.screen(); }
    // The fields by their tags, a blank one as a blank; the hint's label is plain text beside them.
    char hint() { return Letter(support::FieldText(screen(), "hint")); }
    std::string count_field() { return support::FieldText(screen(), "moves"); }
    int count() { return std::stoi(count_field()); }
    int level() { return std::stoi(support::FieldText(screen(), "level")); }
    bool shows_hint_label() { return screen().row_text(8).find("Hint: ") != std::string::npos; }
    char last_move() { return Letter(support::FieldText(screen(), "lastmove")); }
    bool asks_move() { return support::FieldText(screen(), "message").rfind("MOVE?", 0) == 0; }
    bool asks_enter() { return support::PromptText(screen(), "\r") == "Press ENTER to continue . . ."; }

    std::vector<Wait> waits;

private:
    static char Letter(const std::string& text) { return text.empty() ? ' ' : text[0]; }

    support::Harness h_;
    std::int64_t seconds_;
    Strategy strategy_;
};

// The settings and state the main menu leaves behind before choice 2.
void Prepare(int colours, int first) {
    support::ResetGame(2);
    nocolours = static_cast<std::int16_t>(colours);
    firstlevel = static_cast<std::int16_t>(first);
}

// The key that presses the cell of a cell code: its label, a letter or a digit.
char KeyOf(signed char code) { return CellLabel(static_cast<char>(code)); }

std::vector<signed char> Pending(int depth) {
    std::vector<signed char> slots;
    for (int slot = 1; slot <= depth; ++slot) slots.push_back(RecordGet(slot));
    return slots;
}

// The first clock second from 1'000'000 on whose scramble of `depth` satisfies `wanted`, which sees
// the record (slots 1..depth) and the grid right after the scramble. The search runs the board
// module's own scramble, so it holds whatever generator that uses.
long FindSeconds(int depth, const std::function<bool(const std::vector<signed char>&)>& wanted) {
    support::Harness h;
    long found = -1;
    h.run([&] {
        for (long s = 1'000'000; s < 1'400'000 && found < 0; ++s) {
            h.set_seconds(s);
            InitBoard();
            GenerateGame(static_cast<std::int16_t>(depth));
            if (wanted(Pending(depth))) found = s;
        }
    });
    std::cout << "[ seed ] scramble of depth " << depth << " at clock second " << found << "\n";
    return found;
}

bool Distinct(const std::vector<signed char>& rec) {
    for (std::size_t i = 0; i < rec.size(); ++i)
        for (std::size_t j = i + 1; j < rec.size(); ++j)
            if (rec[i] == rec[j]) return false;
    return true;
}

bool Holds(const std::vector<signed char>& rec, char label) {
    for (signed char c : rec)
        if (KeyOf(c) == label) return true;
    return false;
}

// Three letter cells that are none of the record's, for stray presses that cannot cancel it.
std::string StrayCells(const std::vector<signed char>& rec) {
    std::string cells;
    for (char c = 'A'; c <= 'Z' && cells.size() < 3; ++c)
        if (!Holds(rec, c)) cells += c;
    return cells;
}

bool SuccessShown(const Player& p) {
    for (const auto& w : p.waits)
        if (w.ms == 1500 && w.row22.rfind(kSuccess, 0) == 0 &&
            w.row22.find_first_not_of(' ', std::string(kSuccess).size()) == std::string::npos)
            return true;
    return false;
}

// A seeded level solved by the hints: each hint names the scramble's presses from the last back,
// the count falls by one with each, and the last one solves the board and deals the next level.
TEST(PracticeGame, SeededLevelIsSolvedByFollowingTheHints) {
    Prepare(1, 5);
    long s = FindSeconds(5, Distinct);
    ASSERT_GE(s, 0);
    std::vector<signed char> rec;
    {  // learn the scramble in a scratch run with the same clock second
        support::Harness h;
        h.set_seconds(s);
        h.run([] {
            InitBoard();
            GenerateGame(5);
        });
        rec = Pending(5);
    }
    std::vector<char> hints;
    std::vector<int> counts;
    Player p(s, [&](Player& me) {
        if (me.level() == 6) return -1;
        EXPECT_TRUE(me.shows_hint_label());
        hints.push_back(me.hint());
        counts.push_back(me.count());
        return static_cast<int>(me.hint());
    });
    EXPECT_FALSE(p.play());
    ASSERT_EQ(hints.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(hints[k], KeyOf(rec[4 - k])) << "press " << k;
        EXPECT_EQ(counts[k], 5 - k);
    }
    EXPECT_TRUE(SuccessShown(p));
    EXPECT_EQ(p.count(), 6);  // the next level's fresh stack
}

// Level 1 to level 2 through the stack's one entry, with the hint label, the count, the last move,
// the success message and its timed pause; then "." ends the game on the game-over screen, and ENTER
// returns to the menu.
TEST(PracticeGame, FirstLevelThenQuitShowsGameOver) {
    Prepare(1, 1);
    long s = FindSeconds(1, [](const std::vector<signed char>&) { return true; });
    char first = 0;
    int step = 0;
    Player p(s, [&](Player& me) -> int {
        switch (step++) {
        case 0:
            EXPECT_TRUE(me.asks_move());
            EXPECT_EQ(me.level(), 1);
            EXPECT_TRUE(me.shows_hint_label());
            EXPECT_EQ(me.count_field(), "1");
            EXPECT_EQ(RecordGet(0), ' ');
            first = me.hint();
            EXPECT_EQ(first, KeyOf(RecordGet(1)));
            return first;
        case 1:
            EXPECT_EQ(me.level(), 2);  // solved at once: the next level is dealt
            EXPECT_EQ(me.count(), 2);
            EXPECT_EQ(me.last_move(), first);
            return '.';
        case 2:
            EXPECT_TRUE(me.asks_enter());
            EXPECT_EQ(me.screen().row_text(22), std::string(36, ' ') + "GAME OVER" + std::string(35, ' '));
            EXPECT_EQ(me.level(), 2);                  // "." on an unsolved board raises nothing
            EXPECT_TRUE(me.shows_hint_label());        // the label survives the redraw
            EXPECT_EQ(me.screen().at(25, 7).attr, 8);  // every cell redrawn OFF
            return '\r';
        default: ADD_FAILURE() << "a key was asked for after ENTER"; return -1;
        }
    });
    EXPECT_TRUE(p.play());
    EXPECT_EQ(step, 3);
    EXPECT_TRUE(SuccessShown(p));
    std::size_t successes = 0;
    for (const auto& w : p.waits) successes += w.ms == 1500 && w.row22.rfind(kSuccess, 0) == 0;
    EXPECT_EQ(successes, 1u);  // only level 1 was solved
    EXPECT_EQ(score, 0);
}

// One colour: a stray press goes on top and becomes the hint; pressing it takes it off and the
// previous hint returns. Digit cells show as their digit and match their entry both ways.
TEST(PracticeGame, StrayPressesArePushedAndPoppedWithOneColour) {
    Prepare(1, 3);
    long s = FindSeconds(3, [](const std::vector<signed char>& rec) {
        return Distinct(rec) && !Holds(rec, 'A') && !Holds(rec, 'B') && !Holds(rec, '7');
    });
    ASSERT_GE(s, 0);
    struct Step {
        char key;   // what the player presses
        char hint;  // the hint then shown (0: the scramble's last press)
        int count;
    };
    // clang-format off
    const std::vector<Step> steps = {
        {'A', 'A', 4}, {'a', 0, 3},               // pushed, then popped (either case)
        {'7', '7', 4}, {'B', 'B', 5}, {'B', '7', 4}, {'7', 0, 3},
    };
    // clang-format on
    std::size_t k = 0;
    char scrambled_hint = 0;
    Player p(s, [&](Player& me) -> int {
        if (k == 0) {
            scrambled_hint = me.hint();
            EXPECT_EQ(me.count(), 3);
        } else {
            const Step& done = steps[k - 1];
            SCOPED_TRACE(std::string("after pressing ") + done.key);
            EXPECT_EQ(me.hint(), done.hint ? done.hint : scrambled_hint);
            EXPECT_EQ(me.count(), done.count);
            EXPECT_EQ(me.last_move(), static_cast<char>(std::toupper(done.key)));
            EXPECT_EQ(me.level(), 3);
            if (done.key == '7' && done.count == 4) {
                EXPECT_EQ(RecordGet(4), 'b');  // 7's cell code
            }
        }
        if (k == steps.size()) return -1;
        return steps[k++].key;
    });
    EXPECT_FALSE(p.play());
    EXPECT_EQ(k, steps.size());
}

// A level-1 scramble on a digit cell: the hint is the digit, and pressing it solves the board.
TEST(PracticeGame, DigitHintNamesTheDigitAndPressingItSolves) {
    Prepare(1, 1);
    long s = FindSeconds(1, [](const std::vector<signed char>& rec) { return rec[0] == 'd'; });
    ASSERT_GE(s, 0);
    int step = 0;
    Player p(s, [&](Player& me) -> int {
        if (step++ == 0) {
            EXPECT_EQ(me.hint(), '9');
            return '9';
        }
        EXPECT_EQ(me.level(), 2);
        EXPECT_EQ(me.last_move(), '9');
        return -1;
    });
    p.play();
    EXPECT_EQ(step, 2);
    EXPECT_TRUE(SuccessShown(p));
}

// Two colours: a stray press of X is pushed once, so after every hint has been followed X stands
// one step short; the hint is blank, the count 0, and one more press of X solves the board.
TEST(PracticeGame, TwoColoursLeaveTheStrayCellOnePressShort) {
    Prepare(2, 3);
    long s = FindSeconds(3, [](const std::vector<signed char>& rec) { return Distinct(rec) && !Holds(rec, 'O'); });
    ASSERT_GE(s, 0);
    enum { Stray, Follow, Last, Done } phase = Stray;
    int presses = 0;
    Player p(s, [&](Player& me) -> int {
        ++presses;
        switch (phase) {
        case Stray: phase = Follow; return 'O';  // row 3, column 3: touches O, I, U, N and P
        case Follow:
            EXPECT_EQ(me.level(), 3);
            if (me.hint() != ' ') return me.hint();
            EXPECT_EQ(me.count(), 0);
            EXPECT_EQ(presses, 6);  // the stray, its own hint, and the three of the scramble
            EXPECT_EQ(Check(), 0);
            for (auto [y, x] : {std::pair{3, 3}, {2, 3}, {4, 3}, {3, 2}, {3, 4}}) {
                EXPECT_EQ(status[y][x], 2) << y << "," << x;
                EXPECT_EQ(me.screen().at(6 * x + 19, 2 * y + 5).attr, lightcolour[2]);
            }
            phase = Last;
            return 'O';
        case Last:
            EXPECT_EQ(me.level(), 4);
            phase = Done;
            return -1;
        default: return -1;
        }
    });
    p.play();
    EXPECT_EQ(phase, Done);
    EXPECT_TRUE(SuccessShown(p));
}

// A hundred entries, far beyond the record's first 40 slots: every stray press is kept, the hint
// always names the latest, and following the hints back solves the board through every entry.
// On the way down, the count leaves no digit behind when it loses one.
TEST(PracticeGame, DeepStackKeepsEveryEntryAndLeadsBackToSolved) {
    Prepare(1, 3);
    long s = FindSeconds(3, Distinct);
    ASSERT_GE(s, 0);
    std::string cells;
    std::vector<char> pushed;
    std::vector<char> followed;
    bool checked99 = false;
    Player p(s, [&](Player& me) -> int {
        if (cells.empty()) cells = StrayCells(Pending(3));
        if (pushed.size() < 97) {
            if (!pushed.empty()) {
                EXPECT_EQ(me.hint(), pushed.back());
            }
            pushed.push_back(cells[pushed.size() % 3]);
            return pushed.back();
        }
        if (me.level() != 3) return -1;
        if (followed.empty()) {
            EXPECT_EQ(me.count_field(), "100");
            EXPECT_EQ(me.hint(), pushed.back());
            EXPECT_GE(gamerecord.size(), 101u);
            for (std::size_t k = 0; k < pushed.size(); ++k)
                EXPECT_EQ(KeyOf(RecordGet(static_cast<int>(k) + 4)), pushed[k]) << "slot " << k + 4;
        }
        if (me.count() == 99) {
            EXPECT_EQ(me.count_field(), "99");
            checked99 = true;
        }
        EXPECT_EQ(me.count(), 100 - static_cast<int>(followed.size()));
        followed.push_back(me.hint());
        return followed.back();
    });
    p.play();
    ASSERT_EQ(followed.size(), 100u);
    for (std::size_t k = 0; k < pushed.size(); ++k) EXPECT_EQ(followed[k], pushed[96 - k]);
    EXPECT_TRUE(checked99);
    EXPECT_EQ(p.level(), 4);
    EXPECT_EQ(RecordGet(0), ' ');
}

// A scramble deeper than the record's first 39 press slots: the hints still name every press.
TEST(PracticeGame, ScrambleDeeperThanFortyIsSolvedByTheHints) {
    Prepare(1, 45);
    int follows = 0;
    Player p(1'000'000, [&](Player& me) -> int {
        if (me.level() != 45) return -1;
        if (follows == 0) {
            EXPECT_EQ(me.count(), 45);
            EXPECT_EQ(me.hint(), KeyOf(RecordGet(45)));
        }
        EXPECT_NE(me.hint(), ' ');
        ++follows;
        return me.hint();
    });
    p.play();
    EXPECT_EQ(p.level(), 46);
    EXPECT_LE(follows, 45);
    EXPECT_TRUE(SuccessShown(p));
}

// One colour, the first four presses of a depth-5 scramble alternating X, Y, X, Y: the first hint
// (the fifth press) solves the board with four entries left, and the level ends at once.
TEST(PracticeGame, BoardSolvedWithEntriesLeftEndsTheLevel) {
    Prepare(1, 5);
    long s = FindSeconds(5, [](const std::vector<signed char>& rec) {
        return rec[0] == rec[2] && rec[1] == rec[3] && rec[4] != rec[0] && rec[4] != rec[1];
    });
    ASSERT_GE(s, 0);
    int step = 0;
    Player p(s, [&](Player& me) -> int {
        if (step++ == 0) {
            EXPECT_EQ(me.count(), 5);
            return me.hint();
        }
        EXPECT_EQ(me.level(), 6);
        EXPECT_EQ(me.count(), 6);
        return -1;
    });
    p.play();
    EXPECT_EQ(step, 2);
    EXPECT_TRUE(SuccessShown(p));
}

// A scramble that leaves every cell OFF still asks for a move; "." then counts as solving it: the
// success message, the level raised, and the game over.
TEST(PracticeGame, QuitOnABoardTheScrambleLeftSolvedCountsAsSuccess) {
    Prepare(1, 4);
    long s = FindSeconds(4, [](const std::vector<signed char>&) { return Check() == 1; });
    ASSERT_GE(s, 0);
    int step = 0;
    Player p(s, [&](Player& me) -> int {
        switch (step++) {
        case 0:
            EXPECT_TRUE(me.asks_move());
            EXPECT_EQ(me.count(), 4);
            return '.';
        case 1:
            EXPECT_TRUE(me.asks_enter());
            EXPECT_EQ(me.level(), 5);
            EXPECT_EQ(me.screen().row_text(22).substr(36, 9), "GAME OVER");
            return '\r';
        default: return -1;
        }
    });
    EXPECT_TRUE(p.play());
    EXPECT_TRUE(SuccessShown(p));
    EXPECT_EQ(levels, 5);
}

// From any position the hints solve a one-colour board: at each of several levels the player makes
// random presses (hints and strays alike), then follows the hints until the level moves on, which
// must happen before the stack runs dry.
TEST(PracticeGame, HintsSolveFromAnyPositionWithOneColour) {
    const unsigned seed = 20261222;
    std::cout << "[ seed ] random presses from std::mt19937 seed " << seed << "\n";
    std::mt19937 random(seed);
    Prepare(1, 2);
    const char* labels = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    int level = 0;
    int strays_left = 0;
    Player p(1'000'000, [&](Player& me) -> int {
        if (me.level() != level) {  // a new level has been dealt
            level = me.level();
            if (level == 14) return -1;
            me.advance_clock(7);  // the next level's scramble comes from another second
            strays_left = static_cast<int>(random() % 25);
        }
        if (strays_left > 0) {
            --strays_left;
            return labels[random() % 36];
        }
        EXPECT_NE(me.hint(), ' ') << "the stack ran dry on an unsolved board at level " << level;
        if (me.hint() == ' ') return -1;
        return me.hint();
    });
    p.play();
    EXPECT_EQ(level, 14);
}

// The stack count is a 16-bit number: at its last value a further stray press gives up the oldest
// entry, never the latest, and nothing is written below the blank bottom slot.
TEST(PracticeGame, StackAtItsLargestCountKeepsTheLatestEntries) {
    Prepare(1, 1);
    long s = FindSeconds(1, [](const std::vector<signed char>& rec) { return rec[0] != 'A' && rec[0] != 'B'; });
    ASSERT_GE(s, 0);
    const int limit = INT16_MAX;
    int pressed = 0;
    Player p(s, [&](Player& me) -> int {
        if (pressed < limit + 1) {  // 32766 to reach the limit, then two more: A, B, A, ..., A, B
            ++pressed;
            return pressed % 2 ? 'A' : 'B';
        }
        EXPECT_EQ(me.count(), limit);
        EXPECT_EQ(me.hint(), 'B');  // the last of the presses
        EXPECT_EQ(KeyOf(RecordGet(limit - 1)), 'A');
        EXPECT_EQ(KeyOf(RecordGet(1)), 'B');  // the scramble's entry and the first 'A' gave way
        EXPECT_EQ(RecordGet(0), ' ');
        EXPECT_EQ(gamerecord.size(), static_cast<std::size_t>(limit) + 1);
        return -1;
    });
    p.play();
    EXPECT_EQ(pressed, limit + 1);
}

}  // namespace
