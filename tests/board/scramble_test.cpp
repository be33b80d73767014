// Making a puzzle: the random scramble and its record (depth, slots, the one-colour repeat rule,
// several applications with more colours, seeding from the clock's seconds, deep scrambles that
// outgrow forty slots), keys discarded after the call, and the replay of a press list from a file.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "core/console.h"
#include "support/board_fixture.h"

namespace {

using ScrambleTest = boardtest::BoardTest;
using boardtest::Cells;

// The record's slots 1..depth, as the cell labels a player would type.
std::string Presses(int depth) {
    std::string s;
    for (int k = 1; k <= depth; ++k) s += CellLabel(RecordGet(k));
    return s;
}

TEST_F(ScrambleTest, RecordHoldsEveryPressAndPressingItSolvesTheBoard) {
    for (int colours : {1, 2, 3}) {
        for (int depth : {1, 2, 5, 17, 39}) {
            for (long seconds : {0L, 1L, 86399L, 1'700'000'000L}) {
                SCOPED_TRACE("colours " + std::to_string(colours) + ", depth " + std::to_string(depth) + ", seconds " +
                             std::to_string(seconds));
                nocolours = static_cast<std::int16_t>(colours);
                h.set_seconds(seconds);
                InitBoard();
                DisplayBoard();
                GenerateGame(static_cast<std::int16_t>(depth));
                ASSERT_EQ(gamerecord.size(), 40u);
                EXPECT_EQ(RecordGet(0), ' ');
                for (int k = 1; k <= depth; ++k) {
                    signed char code = RecordGet(k);
                    EXPECT_TRUE(code >= 'A' && code <= 'd') << "slot " << k << ": " << int{code};
                    if (colours == 1 && k > 1) {
                        EXPECT_NE(code, RecordGet(k - 1)) << "slot " << k;
                    }
                }
                for (int k = depth + 1; k < 40; ++k) EXPECT_EQ(RecordGet(k), ' ') << "slot " << k;
                EXPECT_EQ(CellCode(movey, movex), RecordGet(depth));  // the last press applied
                // The player presses the recorded cells once each.
                h.keys(Presses(depth));
                h.run([&] {
                    for (int k = 1; k <= depth; ++k) GetMove();
                });
                EXPECT_EQ(Check(), 1);
                for (int y = 1; y <= 6; ++y)
                    for (int x = 1; x <= 6; ++x) EXPECT_EQ(CellColour(y, x), 8);
            }
        }
    }
}

TEST_F(ScrambleTest, SameSecondAndDepthGiveTheSameScrambleAndAnotherSecondAnother) {
    nocolours = 2;
    std::vector<std::vector<signed char>> records;
    std::vector<std::vector<int>> grids;
    for (long seconds : {5000L, 5000L, 5001L}) {
        h.set_seconds(seconds);
        InitBoard();
        GenerateGame(12);
        records.push_back(gamerecord);
        std::vector<int> g;
        for (int y = 1; y <= 6; ++y)
            for (int x = 1; x <= 6; ++x) g.push_back(status[y][x]);
        grids.push_back(g);
        // Something in between that an unseeded generator would notice.
        InitBoard();
        GenerateGame(3);
    }
    EXPECT_EQ(records[0], records[1]);
    EXPECT_EQ(grids[0], grids[1]);
    EXPECT_NE(records[0], records[2]);
}

// Scrambles dealt in consecutive seconds (a level dealt again after a lost life, say) are unrelated:
// neither the step from one second's first press to the next second's, nor the presses in the same
// slot of the two records, follow any pattern. Unrelated presses meet any one such relation in about
// 1 of 36 pairs (2.8%); a clock fed to the generator as it is gives one step in about 91% of them.
TEST_F(ScrambleTest, ConsecutiveSecondsGiveUnrelatedScrambles) {
    constexpr long kFirst = 1'700'000'000;
    constexpr int kSeconds = 3000;
    constexpr int kDepth = 8;
    std::cout << "[ seed ] clock seconds " << kFirst << " to " << kFirst + kSeconds << "\n";
    nocolours = 2;
    std::vector<std::vector<signed char>> records;
    for (long s = kFirst; s <= kFirst + kSeconds; ++s) {
        h.set_seconds(s);
        InitBoard();
        GenerateGame(kDepth);
        records.emplace_back(gamerecord.begin() + 1, gamerecord.begin() + 1 + kDepth);
    }
    std::vector<int> steps(36, 0);  // (row step, column step) modulo 6 between consecutive first presses
    int sameslot = 0;               // slots holding the same cell in both records
    std::vector<int> firsts(36, 0);
    for (int k = 0; k < kSeconds; ++k) {
        int a = records[static_cast<std::size_t>(k)][0] - 'A';
        int b = records[static_cast<std::size_t>(k) + 1][0] - 'A';
        ++steps[static_cast<std::size_t>(((b / 6 - a / 6 + 6) % 6) * 6 + (b % 6 - a % 6 + 6) % 6)];
        ++firsts[static_cast<std::size_t>(a)];
        for (int slot = 0; slot < kDepth; ++slot)
            if (records[static_cast<std::size_t>(k)][static_cast<std::size_t>(slot)] ==
                records[static_cast<std::size_t>(k) + 1][static_cast<std::size_t>(slot)])
                ++sameslot;
    }
    int commonest = *std::max_element(steps.begin(), steps.end());
    EXPECT_LT(commonest, kSeconds / 10) << "one step from second to second in " << commonest << " of " << kSeconds;
    EXPECT_LT(sameslot, kSeconds * kDepth / 10) << "same cell in the same slot " << sameslot << " times";
    // Every cell opens a scramble now and then.
    EXPECT_EQ(std::count(firsts.begin(), firsts.end(), 0), 0);
}

TEST_F(ScrambleTest, MoreColoursApplyEachPressThatManyTimes) {
    // Depth 1: the press shows as its cell and neighbours in the last colour of the cycle.
    for (int colours : {1, 2, 3}) {
        nocolours = static_cast<std::int16_t>(colours);
        for (long seconds = 100; seconds < 110; ++seconds) {
            h.set_seconds(seconds);
            InitBoard();
            GenerateGame(1);
            int n = RecordGet(1) - 64;
            Cells pressed = Spread((n - 1) / 6 + 1, (n - 1) % 6 + 1);
            EXPECT_EQ(Lit(), pressed);
            for (auto [y, x] : pressed) {
                EXPECT_EQ(status[y][x], colours);
                EXPECT_EQ(CellColour(y, x), lightcolour[colours]);
            }
        }
    }
    // Three colours, depth 2: a cell touched by one press only shows colour 3; equal draws are
    // both kept.
    nocolours = 3;
    bool sawRepeat = false;
    for (long seconds = 0; seconds < 400; ++seconds) {
        h.set_seconds(seconds);
        InitBoard();
        GenerateGame(2);
        int a = RecordGet(1) - 64, b = RecordGet(2) - 64;
        ASSERT_TRUE(a >= 1 && a <= 36 && b >= 1 && b <= 36);
        Cells first = Spread((a - 1) / 6 + 1, (a - 1) % 6 + 1);
        Cells second = Spread((b - 1) / 6 + 1, (b - 1) % 6 + 1);
        for (int y = 1; y <= 6; ++y)
            for (int x = 1; x <= 6; ++x) {
                int touched = static_cast<int>(first.count({y, x}) + second.count({y, x}));
                int expect = touched == 0 ? -1 : (touched == 1 ? 3 : 2);  // six steps of four: 2
                EXPECT_EQ(status[y][x], expect) << seconds << ": " << y << "," << x;
            }
        if (a == b) sawRepeat = true;
    }
    EXPECT_TRUE(sawRepeat);  // 400 seeds hold equal consecutive draws with three colours
}

TEST_F(ScrambleTest, OneColourNeverRepeatsAPressButAllowsItFurtherApart) {
    nocolours = 1;
    bool sawLater = false;
    for (long seconds = 0; seconds < 300; ++seconds) {
        h.set_seconds(seconds);
        InitBoard();
        GenerateGame(6);
        for (int k = 1; k <= 6; ++k) {
            ASSERT_NE(RecordGet(k), ' ');
            if (k > 1) {
                ASSERT_NE(RecordGet(k), RecordGet(k - 1)) << seconds;
            }
            if (k > 2 && RecordGet(k) == RecordGet(k - 2)) sawLater = true;
        }
        EXPECT_EQ(RecordGet(7), ' ');
    }
    EXPECT_TRUE(sawLater);
}

TEST_F(ScrambleTest, WildcatScramblePressesSingleCellsAndDigitsAreRecordedAboveZ) {
    nocolours = 1;
    wildcat = 1;
    bool sawZero = false, sawNine = false;
    for (long seconds = 0; seconds < 600; ++seconds) {
        h.set_seconds(seconds);
        InitBoard();
        GenerateGame(1);
        Cells lit = Lit();
        ASSERT_EQ(lit.size(), 1u);
        auto [y, x] = *lit.begin();
        EXPECT_EQ(RecordGet(1), 64 + 6 * (y - 1) + x);
        EXPECT_EQ(movey, y);
        EXPECT_EQ(movex, x);
        if (board[y][x] == '0') sawZero = RecordGet(1) == '[';
        if (board[y][x] == '9') sawNine = RecordGet(1) == 'd';
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawNine);
}

// The practice game needs every press of a deep scramble: the record grows past forty slots.
TEST_F(ScrambleTest, DeepScrambleKeepsEveryPress) {
    for (int colours : {1, 3}) {
        for (int depth : {40, 60, 250}) {
            SCOPED_TRACE("colours " + std::to_string(colours) + ", depth " + std::to_string(depth));
            nocolours = static_cast<std::int16_t>(colours);
            h.set_seconds(4242);
            InitBoard();
            GenerateGame(static_cast<std::int16_t>(depth));
            EXPECT_GE(gamerecord.size(), static_cast<std::size_t>(depth) + 1);
            EXPECT_EQ(RecordGet(0), ' ');
            for (int k = 1; k <= depth; ++k) ASSERT_NE(RecordGet(k), ' ') << "slot " << k;
            EXPECT_EQ(RecordGet(depth + 1), ' ');
            h.keys(Presses(depth));
            h.run([&] {
                for (int k = 1; k <= depth; ++k) GetMove();
            });
            EXPECT_EQ(Check(), 1);
            // The next scramble starts again from forty blank slots.
            GenerateGame(1);
            EXPECT_EQ(gamerecord.size(), 40u);
        }
    }
}

TEST_F(ScrambleTest, RecordSlotsReadBlankBeyondTheEndAndGrowOnWrite) {
    InitGameRecord();
    EXPECT_EQ(gamerecord, std::vector<signed char>(40, ' '));
    EXPECT_EQ(RecordGet(-1), ' ');
    EXPECT_EQ(RecordGet(40), ' ');
    EXPECT_EQ(RecordGet(5000), ' ');
    RecordPut(45, 'Q');
    EXPECT_EQ(gamerecord.size(), 46u);
    EXPECT_EQ(RecordGet(45), 'Q');
    EXPECT_EQ(RecordGet(44), ' ');
    RecordPut(3, 'd');
    EXPECT_EQ(RecordGet(3), 'd');
    RecordPut(-2, 'A');  // no slot there: nothing happens
    EXPECT_EQ(gamerecord.size(), 46u);
    InitGameRecord();
    EXPECT_EQ(gamerecord, std::vector<signed char>(40, ' '));
}

TEST_F(ScrambleTest, KeysTypedBeforeTheScrambleAreDiscarded) {
    nocolours = 2;
    h.typeahead("ABC.");
    h.keys("D");
    unsigned char got = 0;
    h.run([&] {
        InitBoard();
        GenerateGame(3);
        EXPECT_FALSE(plat::key_waiting());
        InitBoard();
        got = GetMove();
    });
    EXPECT_EQ(got, 'd');
    EXPECT_EQ(Lit(), Spread(1, 4));
}

// ---- Replay from an open board file ----

struct ReplayCase {
    const char* name;
    std::string file;  // the bytes from the press list on
    int colours;
    int wild;
    std::vector<int> presses;  // cell numbers applied, in order
    int next;                  // the next character read after the call (-1: the end)
};

const ReplayCase kReplays[] = {
    {"A then B", "AB 120\r\n", 1, 0, {1, 2}, '1'},
    {"blank first", " AB\r\n", 2, 0, {}, 'A'},
    {"one colour, A twice", "AAB ", 1, 0, {1, 2}, -1},
    {"two colours, A twice", "AAB ", 2, 0, {1, 1, 2}, -1},
    {"three colours, once each", "Zd[ x", 3, 0, {26, 36, 27}, 'x'},
    {"no end mark", "CO", 1, 0, {3, 15}, -1},
    {"empty list at the end of the file", "", 1, 0, {}, -1},
    {"line end inside", "A\r\nB ", 2, 0, {1}, 'B'},
    {"below A", "B@C ", 2, 0, {2}, 'C'},
    {"above d", "Be ", 2, 0, {2}, ' '},
    {"digit", "B5 ", 2, 0, {2}, ' '},
    {"wildcat", "AOd ", 1, 1, {1, 15, 36}, -1},
    {"wildcat, two colours", "OO ", 2, 1, {15, 15}, -1},
};

TEST_F(ScrambleTest, ReplayAppliesEachStoredPressOnceAndStopsAtTheEndMark) {
    for (const ReplayCase& c : kReplays) {
        SCOPED_TRACE(c.name);
        nocolours = static_cast<std::int16_t>(c.colours);
        wildcat = static_cast<std::int16_t>(c.wild);
        // What the presses should build, made with Update directly.
        InitBoard();
        for (int n : c.presses) {
            int y = (n - 1) / 6 + 1, x = (n - 1) % 6 + 1;
            for (auto [cy, cx] : c.wild ? Cells{{y, x}} : Spread(y, x)) Update(cy, cx);
        }
        signed char expected[8][8];
        std::copy(&status[0][0], &status[0][0] + 64, &expected[0][0]);

        support::write_file("board.brd", "Title\r\n1\r\n" + std::to_string(c.colours) + "\r\n" + c.file);
        InitBoard();
        DisplayBoard();
        RecordPut(7, 'Q');  // left from before: the replay blanks the record
        movex = 9;
        movey = 9;
        int next = 0;
        h.run([&] {
            reading = plat::file_open("board.brd", "r");
            ASSERT_NE(reading, nullptr);
            char line[16];
            for (int i = 0; i < 3; ++i) plat::file_gets(line, sizeof line, reading);
            GenerateGame(0);
            next = plat::file_getc(reading);
            plat::file_close(reading);
            reading = nullptr;
        });
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) EXPECT_EQ(status[y][x], expected[y][x]) << y << "," << x;
        for (int y = 1; y <= 6; ++y)
            for (int x = 1; x <= 6; ++x) {
                int s = status[y][x];
                EXPECT_EQ(CellColour(y, x), s > 0 ? lightcolour[s] : 8) << y << "," << x;
            }
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(gamerecord, std::vector<signed char>(40, ' '));
        if (c.presses.empty()) {
            EXPECT_EQ(movex, 9);
            EXPECT_EQ(movey, 9);
        } else {
            int n = c.presses.back();
            EXPECT_EQ(movey, (n - 1) / 6 + 1);
            EXPECT_EQ(movex, (n - 1) % 6 + 1);
        }
    }
}

TEST_F(ScrambleTest, ReplayWithoutAnOpenFileAndNegativeDepthPressNothing) {
    reading = nullptr;
    h.typeahead("AB");
    h.run([] {
        GenerateGame(0);
        GenerateGame(-4);
    });
    EXPECT_TRUE(Lit().empty());
    EXPECT_EQ(h.keys_left(), 0u);
}

}  // namespace
