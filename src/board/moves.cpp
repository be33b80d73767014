// Move input: one key on the message line becomes a press of a cell (and, outside the wildcat
// designer, of its four neighbours), or the quit key '.'. Other keys are dropped silently.
#include "board/grid.h"
#include "board/moves.h"
#include "core/console.h"
#include "core/state.h"
#include "platform/platform.h"

unsigned char GetMove() {
    Statement(22);
    ShowCursor();
    plat::std_printf("MOVE? ");
    unsigned char code = 0;
    for (;;) {
        plat::move_cursor(7, 22);
        char lettercase = static_cast<char>(plat::read_key());
        if (lettercase == '.') {
            code = '.';
            break;
        }
        code = LabelMove(lettercase);
        if (code != 0) break;
    }
    if (code != '.') {
        MovePosition(code, &movey, &movex);
        Press(movey, movex, mode != 4);
        Tune(kCueClick);
    }
    HideCursor();
    return code;
}
