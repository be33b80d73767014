// The practice game: level after level of random scrambles with no budget, no lives and no score,
// and beside the board a hint naming the next press. The hints come from the game record the
// scramble filled, worked as a stack of the presses still needed; only "." ends the game.
#include <cstdint>

#include "board/boardscreen.h"
#include "board/grid.h"
#include "board/moves.h"
#include "board/scramble.h"
#include "core/console.h"
#include "core/state.h"
#include "modes/practice.h"
#include "platform/platform.h"
#include "store/settings.h"

namespace {

constexpr std::int16_t kDeepest = INT16_MAX;  // the most entries depth can count
constexpr int kCountBlanks = 5;               // wide enough for any count, so a shorter one leaves no old digit

// Puts a stray press on top of the stack. The record grows as needed, so every entry is kept;
// only if depth could count no further is the oldest entry (slot 1) given up to make room, so the
// top stays the latest press and slot 0 stays the blank bottom.
void PushHint(std::int16_t& depth, signed char code) {
    if (depth == kDeepest) {
        for (int slot = 1; slot < depth; ++slot) RecordPut(slot, RecordGet(slot + 1));
        RecordPut(depth, code);
        return;
    }
    ++depth;
    RecordPut(depth, code);
}

}  // namespace

void PlayPrac() {
    std::int16_t depth;    // entries on the stack, and the slot of its top
    char hintletter;       // the label of the top entry; a blank on the empty stack
    unsigned char button;  // the move code, or '.', from the last GetMove
    bool getout = false;   // the player pressed '.': the game ends after this board

    plat::clear_screen();
    score = 0;
    levels = firstlevel;

    for (;;) {
        depth = levels;
        InitBoard();
        DisplayBoard();
        GenerateGame(depth);

        ShowHintLabel();

        do {
            getout = false;
            hintletter = CellLabel(RecordGet(depth));  // the bottom slot's blank wipes the last hint
            ShowHint(hintletter);
            ShowValue(Field::kMoves, kCountBlanks, depth);

            button = GetMove();
            if (button == '.') {
                getout = true;
                break;
            }

            signed char pressed = MoveCell(button);
            if (pressed == RecordGet(depth))
                --depth;
            else
                PushHint(depth, pressed);

            ShowLastMove(board[movey][movex]);
        } while (!Check());

        if (!Check()) break;  // left with '.' on an unsolved board

        ++levels;
        Statement(22);
        plat::std_printf("Success!  We will proceed to greater challenges . . .");
        Hold();
        if (getout) break;
    }

    GameOver();
}
