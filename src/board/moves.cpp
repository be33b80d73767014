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
        if (lettercase >= '0' && lettercase <= '9') {
            code = static_cast<unsigned char>(lettercase + 75);
            break;
        }
        if (lettercase == '.') {
            code = '.';
            break;
        }
        if ((lettercase >= 'A' && lettercase <= 'Z') || (lettercase >= 'a' && lettercase <= 'z')) {
            code = static_cast<unsigned char>(Lcase(lettercase));
            break;
        }
    }
    if (code != '.') {
        MovePosition(code, &movey, &movex);
        Update(movey, movex);
        if (mode != 4) {
            Update(movey + 1, movex);
            Update(movey - 1, movex);
            Update(movey, movex + 1);
            Update(movey, movex - 1);
        }
        Tune(0);
    }
    HideCursor();
    return code;
}
