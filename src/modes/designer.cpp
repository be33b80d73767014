// The board designer (menu choices 3 and 4): the player presses cells on a cleared grid, the presses
// and a title go to a board file, whose layout belongs to the board-file module.
#include <cstdint>
#include <cstdio>
#include <string>

#include "board/boardcode.h"
#include "board/boardfile.h"
#include "board/boardscreen.h"
#include "board/grid.h"
#include "board/moves.h"
#include "board/scramble.h"
#include "boardname.h"
#include "core/console.h"
#include "core/lineeditor.h"
#include "core/state.h"
#include "modes/designer.h"
#include "platform/platform.h"
#include "store/settings.h"

namespace {

constexpr int kMostPresses = 39;      // the record's press slots; the 39th press ends the design
constexpr unsigned char kNone = ' ';  // lastmove when the record is empty
constexpr int kLabelsOnRow22 = 29;    // labels after "Writing to file . . ." before row 23

// The depth and the last press, right of their labels (normal designer only).
void ShowDepth(std::int16_t depth, unsigned char lastmove) {
    ShowValue(Field::kDepth, 2, depth);
    ShowLastMove(lastmove == kNone ? ' ' : CellLabel(MoveCell(lastmove)));
}

}  // namespace

void BoardGen(int version) {
    char filename[kBoardFileNameSize];
    char title[kTitleMost + 1];

    plat::clear_screen();
    plat::move_cursor(1, 1);
    plat::list_boards();

    AskBoardName("Please Enter the filename of your board: ", filename);

    InitGameRecord();
    InitBoard();
    plat::clear_screen();
    DisplayBoard();

    Statement(22);
    plat::std_printf("Please Enter the title of your board: ");
    EditLine(kTitleMost + 1, BoardTitleKey, title);

    // Design: every press is recorded, except that with one colour a second press of the cell just
    // recorded cancels it, in the grid and in the record, so the file never lists a cell twice in a row.
    std::int16_t depth = 0;
    unsigned char lastmove = kNone;
    unsigned char thismove;
    do {
        thismove = GetMove();
        if (thismove != '.') {
            if (thismove == lastmove && depth != 0 && nocolours <= 1) {
                --depth;
                lastmove = depth == 0 ? kNone : CellMove(RecordGet(depth - 1));
            } else {
                RecordPut(depth, MoveCell(thismove));
                ++depth;
                lastmove = thismove;
            }
        }
        if (version == 1) ShowDepth(depth, lastmove);
    } while (thismove != '.' && depth < kMostPresses);

    plat::save_decided();  // the design is written whatever comes now
    Statement(22);
    plat::std_printf("Writing to file . . .");
    Hold();

    // The labels follow the message as the presses go to the file, unless it could not be made.
    std::string presses;
    for (int i = 0; i < depth; ++i) presses += static_cast<char>(RecordGet(i));
    BoardSave saved = WriteBoardFile(filename, title, version, nocolours, presses);
    plat::save_done();
    if (saved == BoardSave::kSaved && nocolours >= 1 && nocolours <= 3) {  // the digits a code can carry
        BoardHeader written{};
        std::snprintf(written.title, sizeof written.title, "%s", title);
        written.version = version;
        written.colours = nocolours;
        written.presslist = presses;
        boardonview = BoardCode(written);
    }
    if (saved != BoardSave::kNotOpened)
        for (char code : presses) plat::std_printf(" %c", CellLabel(code));
    if (saved != BoardSave::kSaved) {
        if (depth > kLabelsOnRow22) Statement(23);
        Statement(22);
        plat::std_printf("The board was NOT saved: %s could not be written.", filename);
    }

    Pause();
}
