// Making a puzzle: a random scramble of a given depth, recorded press by press in the game record,
// or the replay of a saved board's press list, which the board-file module reads from the open file.
// Also the record itself, which the designer and the practice game's hint stack use as well.
#include <cstdint>
#include <random>

#include "board/boardfile.h"
#include "board/grid.h"
#include "board/rule.h"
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

namespace {

// One accepted press of the scramble or the replay: the last press made, applied times over.
void PressTimes(int n, int times) {
    movey = static_cast<std::int16_t>(RowOfLight(n));
    movex = static_cast<std::int16_t>(ColumnOfLight(n));
    for (int k = 0; k < times; ++k) Press(movey, movex, wildcat == 0);
}

}  // namespace

void GenerateGame(std::int16_t level) {
    InitGameRecord();
    // Reseeded from the clock's whole seconds on every call: the same second and depth give the
    // same scramble. The seconds are stirred first, so that the scrambles of consecutive seconds
    // are unrelated (seeded with the bare count, one second later opens one row lower).
    const auto seconds = static_cast<std::uint64_t>(plat::clock_seconds());
    std::seed_seq stirred{static_cast<std::uint32_t>(seconds), static_cast<std::uint32_t>(seconds >> 32)};
    std::minstd_rand generator(stirred);
    const int colours = ColoursInPlay();
    if (level == kReplay) {
        auto next = [] { return CodeLight(NextBoardPress()); };
        if (reading != nullptr) ReplayPresses(colours, next, [](int n) { PressTimes(n, 1); });
    } else {
        // Each press made colours times (with one colour, once); a draw the rule passes over is
        // drawn again.
        int last = 0;
        for (int i = 1; i <= level;) {  // i: the record slot of the next accepted press
            const int y = static_cast<int>(generator() % kGridSide + 1);
            const int x = static_cast<int>(generator() % kGridSide + 1);
            const int n = LightNumber(y, x);
            if (PassedOver(n, last, colours)) continue;
            last = n;
            PressTimes(n, colours);
            RecordPut(i, LightCode(n));
            ++i;
        }
    }
    while (plat::key_waiting()) plat::read_key();
}
