// Saved-board play (menu choice 5): a board file is chosen and checked, its press list replayed, the
// board solved against the file's own best score, and a new record written back into the file. The
// file's layout, its check and its record belong to the board-file module; the replay itself is
// GenerateGame(0).
#include <cstdint>
#include <cstdio>

#include "board/boardfile.h"
#include "board/boardscreen.h"
#include "board/grid.h"
#include "board/moves.h"
#include "board/scramble.h"
#include "core/console.h"
#include "core/state.h"
#include "modes/savedboard.h"
#include "platform/platform.h"
#include "store/settings.h"

namespace {

constexpr int kCountBlanks = 2;

// Asks whether to try another name: true for 'y' or 'Y', false for 'n' or 'N'; other keys are ignored.
bool TryAgain() {
    Statement(22);
    plat::std_printf("That is not a valid filename.  Try Again? ");
    return AskYesNo();
}

// Chooses the file: one that opens for reading and updating and is laid out as a board file. True
// with the file open in reading and its header read; false when the player gave up.
bool ChooseBoard(char (&filename)[13], BoardHeader* header) {
    char name[9];
    reading = nullptr;
    int proceed = 1;
    while (reading == nullptr && proceed != 0) {
        Statement(22);
        plat::std_printf("Please Enter the filename of the board you wish to load: ");
        GetString(9, 1, name);
        std::snprintf(filename, sizeof filename, "%s.brd", name);
        reading = plat::file_open(filename, "r+");
        if (reading != nullptr) {
            if (const char* fault = CheckBoardFile(header)) {
                plat::file_close(reading);
                reading = nullptr;
                // Shown on the message line, then kept on the second message row while the
                // player decides.
                Statement(22);
                plat::std_printf("%s cannot be played: %s", filename, fault);
                Hold();
                Statement(23);
                plat::std_printf("%s cannot be played: %s", filename, fault);
                proceed = TryAgain() ? 1 : 0;
                Statement(23);
                continue;
            }
        }
        if (reading == nullptr) proceed = TryAgain() ? 1 : 0;
    }
    return reading != nullptr;
}

// The move loop: true when the board was solved, with depth the moves used; false on '.'.
bool SolveBoard(std::int16_t& depth) {
    do {
        if (GetMove() == '.') return false;
        ShowLastMove(board[movey][movex]);
        // The count stops at its 16-bit top: wrapped to a negative number it would beat every
        // best score and write a field that reads back as no number at all.
        if (depth < INT16_MAX) ++depth;
        ShowValue(Field::kUsed, kCountBlanks, depth);
    } while (!Check());
    return true;
}

// The champion as the failure message names it: cut just after its last character that is not a
// blank; a text of blanks only stays as it is.
void TrimChampion(char* champion) {
    int last = -1;
    for (int k = 0; champion[k] != '\0'; ++k)
        if (champion[k] != ' ') last = k;
    if (last >= 0) champion[last + 1] = '\0';
}

// A solved board: a new record under a typed name, or the champion who stays.
void Solved(const char* filename, const BoardHeader& header, BoardRecord& record, std::int16_t depth) {
    Tune(1);
    Statement(22);
    plat::std_printf("You have completed this test! . . .");
    Hold();
    if (depth < record.bestscore) {
        Tune(0);
        Statement(22);
        plat::std_printf("What is more, you are now the greatest of all time!!!!");
        Statement(23);
        plat::std_printf("Please Enter your name, oh brave one: ");
        char newchamp[kChampionWidth + 1];
        GetString(kChampionWidth + 1, 0, newchamp);
        if (!WriteBoardRecord(filename, header, record, depth, newchamp)) {
            Statement(22);
            plat::std_printf("Your record could NOT be saved: %s could not be written.", filename);
        }
    } else {
        Statement(22);
        plat::std_printf("Unfortunately, there is one even greater than yourself.");
        Statement(23);
        TrimChampion(record.champion);
        plat::std_printf("And that one is %s!    ALL HAIL %s!!!", record.champion, record.champion);
    }
}

}  // namespace

void BoardPlay() {
    const std::int16_t oldnocolours = nocolours;
    char filename[13];
    BoardHeader header{};

    plat::clear_screen();
    plat::move_cursor(1, 1);
    plat::list_boards();

    if (ChooseBoard(filename, &header)) {
        wildcat = static_cast<std::int16_t>(header.version - 1);
        nocolours = static_cast<std::int16_t>(header.colours);

        plat::clear_screen();
        InitBoard();
        DisplayBoard();
        GenerateGame(0);

        BoardRecord record{};
        ReadBoardRecord(&record);
        std::int16_t depth = 0;
        ShowBoardTitle(header.title);
        ShowText(Field::kBest, record.bestscores);
        ShowText(Field::kChampion, record.champion);
        ShowValue(Field::kUsed, kCountBlanks, depth);

        if (SolveBoard(depth)) {
            Solved(filename, header, record, depth);
        } else {
            Statement(22);
            plat::std_printf("This task was obviously beyond your abilities, train hard and . . .");
        }
    }

    if (reading != nullptr) {
        plat::file_close(reading);
        reading = nullptr;
    }
    Pause();
    wildcat = 0;
    nocolours = oldnocolours;
}
