// Shared set-up for the board tests: a headless harness, the game state and settings reset to a
// known start, a cleared grid, and small readers of the grid and the cells on screen.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "board/boardscreen.h"
#include "board/grid.h"
#include "board/moves.h"
#include "board/scramble.h"
#include "core/state.h"
#include "platform/platform.h"
#include "store/settings.h"
#include "support/game_test.h"

namespace boardtest {

inline constexpr const char* kLabels = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr char kBlock = static_cast<char>(219);
inline constexpr char kOmega = static_cast<char>(234);

using Cells = std::set<std::pair<int, int>>;  // (row, column)

class BoardTest : public support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        InitBoard();
        InitGameRecord();
    }

    // The cells that are not OFF.
    static Cells Lit() {
        Cells lit;
        for (int y = 1; y <= 6; ++y)
            for (int x = 1; x <= 6; ++x)
                if (status[y][x] != -1) lit.insert({y, x});
        return lit;
    }

    // The three characters of a cell on screen, and whether all three are in one colour.
    std::string CellText(int y, int x) { return h.text(LightColumn(x), LightRow(y), 3); }
    int CellColour(int y, int x) {
        int c = h.colour(LightColumn(x), LightRow(y));
        if (h.colour(LightColumn(x) + 1, LightRow(y)) != c || h.colour(LightColumn(x) + 2, LightRow(y)) != c) return -1;
        return c;
    }

    // The cell and its neighbours inside the grid.
    static Cells Spread(int y, int x) {
        Cells c{{y, x}};
        if (y > 1) c.insert({y - 1, x});
        if (y < 6) c.insert({y + 1, x});
        if (x > 1) c.insert({y, x - 1});
        if (x < 6) c.insert({y, x + 1});
        return c;
    }
};

}  // namespace boardtest
