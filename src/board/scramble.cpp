// Making a puzzle: a random scramble of a given depth, recorded press by press in the game record,
// or the replay of a saved board's press list, which the board-file module reads from the open file.
// Also the record itself, which the designer and the practice game's hint stack use as well.
#include <cstdint>
#include <random>

#include "board/boardfile.h"
#include "board/grid.h"
#include "board/scramble.h"
#include "core/state.h"
#include "platform/platform.h"

namespace {

constexpr signed char kBlank = ' ';
constexpr int kRecordSlots = 40;

}  // namespace

std::vector<signed char> gamerecord(kRecordSlots, kBlank);

signed char RecordGet(int slot) {
    if (slot < 0 || slot >= static_cast<int>(gamerecord.size())) return kBlank;
    return gamerecord[static_cast<std::size_t>(slot)];
}

void RecordPut(int slot, signed char code) {
    if (slot < 0) return;
    if (slot >= static_cast<int>(gamerecord.size())) gamerecord.resize(static_cast<std::size_t>(slot) + 1, kBlank);
    gamerecord[static_cast<std::size_t>(slot)] = code;
}

void InitGameRecord() { gamerecord.assign(kRecordSlots, kBlank); }

void GenerateGame(std::int16_t level) {
    int lastmovey = 0;
    int lastmovex = 0;
    InitGameRecord();
    // Reseeded from the clock's whole seconds on every call: the same second and depth give the
    // same scramble. The seconds are stirred first, so that the scrambles of consecutive seconds
    // are unrelated (seeded with the bare count, one second later opens one row lower).
    const auto seconds = static_cast<std::uint64_t>(plat::clock_seconds());
    std::seed_seq stirred{static_cast<std::uint32_t>(seconds), static_cast<std::uint32_t>(seconds >> 32)};
    std::minstd_rand generator(stirred);
    int colours = ColoursInPlay();
    bool replay = level == kReplay;
    int i = 1;  // record slot of the next accepted press
    bool stillgoing = level >= 0 && (!replay || reading != nullptr);
    while (stillgoing) {
        std::int16_t y = 0;
        std::int16_t x = 0;
        if (!replay) {
            if (i > level) break;
            y = static_cast<std::int16_t>(generator() % 6 + 1);
            x = static_cast<std::int16_t>(generator() % 6 + 1);
        } else {
            const char code = NextBoardPress();
            if (code == 0) break;
            MovePosition(CellMove(code), &y, &x);
        }
        if (colours <= 1 && y == lastmovey && x == lastmovex) continue;  // one colour: no repeat
        lastmovey = y;
        lastmovex = x;
        movey = y;
        movex = x;
        int twice = (!replay && colours > 1) ? colours : 1;
        for (int k = 0; k < twice; ++k) Press(y, x, wildcat == 0);
        if (!replay) {
            RecordPut(i, CellCode(y, x));
            ++i;
        }
    }
    while (plat::key_waiting()) plat::read_key();
}
