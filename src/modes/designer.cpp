// The board designer (menu choices 3 and 4): the player presses cells on a cleared grid, the presses
// and a title go to a board file. This file owns the board file's layout as the designer writes it
// and the title reader; replaying a file and its in-place record update belong to saved-board play.
#include <cstdint>
#include <cstdio>

#include "board/boardscreen.h"
#include "board/grid.h"
#include "board/moves.h"
#include "board/scramble.h"
#include "core/console.h"
#include "core/lineeditor.h"
#include "core/state.h"
#include "modes/designer.h"
#include "platform/platform.h"
#include "store/settings.h"

namespace {

constexpr int kMostPresses = 39;       // the record's press slots; the 39th press ends the design
constexpr int kNewBestScore = 100;     // every new board file starts with this best score
constexpr unsigned char kNone = ' ';   // lastmove when the record is empty
constexpr int kLabelsOnRow22 = 29;     // labels after "Writing to file . . ." before row 23

// The title's key filter for the line editor. A title is one line of the board file, so the keys
// that would end or split that line are refused as they are typed: the zero code (which would cut the
// text short, and arrives first from every cursor or function key), line feed (a second line end) and
// Ctrl-Z (the end-of-file mark of the game's text files). ENTER ends the title as it ends every line.
bool TitleKey(int key) { return key != 0 && key != '\n' && key != 26; }

// The depth and the last press, right of their labels (normal designer only).
void ShowDepth(std::int16_t depth, unsigned char lastmove) {
    plat::move_cursor(67, 2);
    plat::std_printf("  \b\b%d", depth);
    plat::move_cursor(77, 19);
    plat::std_printf(" \b%c", lastmove == kNone ? ' ' : CellLabel(Ucase(static_cast<char>(lastmove))));
}

}  // namespace

void BoardGen(int version) {
    char name[9];
    char filename[13];
    char title[41];

    plat::clear_screen();
    plat::move_cursor(1, 1);
    plat::list_boards();

    Statement(22);
    plat::std_printf("Please Enter the filename of your board: ");
    GetString(9, 1, name);
    std::snprintf(filename, sizeof filename, "%s.brd", name);

    InitGameRecord();
    InitBoard();
    plat::clear_screen();
    DisplayBoard();

    Statement(22);
    plat::std_printf("Please Enter the title of your board: ");
    EditLine(41, TitleKey, title);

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
                lastmove = depth == 0 ? kNone : static_cast<unsigned char>(RecordGet(depth - 1) + 32);
            } else {
                RecordPut(depth, Ucase(static_cast<char>(thismove)));
                ++depth;
                lastmove = thismove;
            }
        }
        if (version == 1) ShowDepth(depth, lastmove);
    } while (thismove != '.' && depth < kMostPresses);

    Statement(22);
    plat::std_printf("Writing to file . . .");
    Hold();

    // Title, CR LF, version digit, colour digit, the press list, the end mark, "100" CR LF, and the
    // empty champion line. The file replaces the old one only when all of it has reached the disk.
    bool saved = false;
    reading = plat::file_open(filename, "w");
    if (reading != nullptr) {
        plat::file_puts(title, reading);
        plat::file_puts("\n", reading);
        plat::file_printf(reading, "%c%c", version + 48, nocolours + 48);
        for (int i = 0; i < depth; ++i) {
            char code = static_cast<char>(RecordGet(i));
            plat::file_printf(reading, "%c", code);
            plat::std_printf(" %c", CellLabel(code));
        }
        plat::file_printf(reading, " %d\n\n", kNewBestScore);
        saved = plat::file_close(reading);
        reading = nullptr;
    }
    if (!saved) {
        if (depth > kLabelsOnRow22) Statement(23);
        Statement(22);
        plat::std_printf("The board was NOT saved: %s could not be written.", filename);
    }

    Pause();
}
