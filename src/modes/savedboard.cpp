// Saved-board play (menu choice 5): a board file is chosen and checked, its press list replayed, the
// board solved against the file's own best score, and a new record written back into the file. The
// same play of a board file named on the command line, of a board that came as a code, and of the
// day's board, each kept as a board file of the game's folder. The
// file's name, layout, open, check, press list and record belong to the board-file module; the replay
// itself is GenerateGame(kReplay).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/boardcode.h"
#include "board/boardfile.h"
#include "board/boardscreen.h"
#include "board/daily.h"
#include "board/grid.h"
#include "board/moves.h"
#include "board/par.h"
#include "board/scramble.h"
#include "boardname.h"
#include "core/console.h"
#include "core/state.h"
#include "modes/savedboard.h"
#include "platform/platform.h"
#include "store/daystats.h"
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
bool ChooseBoard(char (&filename)[kBoardFileNameSize], BoardHeader* header) {
    reading = nullptr;
    int proceed = 1;
    while (reading == nullptr && proceed != 0) {
        AskBoardName("Please Enter the filename of the board you wish to load: ", filename);
        OpenBoardForPlay(filename);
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

// A solved board: a new record under a typed name, or the champion who stays. The file is named as
// shown in the failure message.
void Solved(const char* filename, const char* shown, const BoardHeader& header, BoardRecord& record,
            std::int16_t depth) {
    Tune(kCueAccept);
    Statement(22);
    plat::std_printf("You have completed this test! . . .");
    Hold();
    if (depth < record.bestscore) {
        Tune(kCueClick);
        Statement(22);
        plat::std_printf("What is more, you are now the greatest of all time!!!!");
        Statement(23);
        plat::std_printf("Please Enter your name, oh brave one: ");
        char newchamp[kChampionWidth + 1];
        GetString(kChampionWidth + 1, 0, newchamp);
        const char* why = nullptr;
        switch (WriteBoardRecord(filename, header, depth, newchamp)) {
        case RecordSave::kSaved: break;
        case RecordSave::kNotWritten: why = "could not be written"; break;
        case RecordSave::kBoardChanged: why = "changed while you played"; break;
        case RecordSave::kBeaten: why = "has a better one now"; break;
        }
        if (why != nullptr) {
            Statement(22);
            plat::std_printf("Your record could NOT be saved: %s %s.", shown, why);
        }
    } else {
        Statement(22);
        plat::std_printf("Unfortunately, there is one even greater than yourself.");
        Statement(23);
        TrimChampion(record.champion);
        plat::std_printf("And that one is %s!    ALL HAIL %s!!!", record.champion, record.champion);
    }
}

// Plays the board open in reading, its header read, and closes it: the moves used when it was
// solved, -1 when the player left it with '.'. nocolours and wildcat are the board's from here on.
// withpar: the board came from elsewhere, and its par is shown beside its fields.
int PlayOpenBoard(const char* filename, const char* shown, const BoardHeader& header,
                  const std::function<void(int)>& onsolved, bool withpar) {
    wildcat = static_cast<std::int16_t>(header.version - 1);
    nocolours = static_cast<std::int16_t>(header.colours);

    plat::clear_screen();
    InitBoard();
    DisplayBoard();
    GenerateGame(kReplay);

    BoardRecord record{};
    ReadBoardRecord(&record);
    std::int16_t depth = 0;
    boardonview = BoardCode(header);
    ShowBoardTitle(header.title);
    ShowText(Field::kBest, record.bestscores);
    ShowText(Field::kChampion, record.champion);
    ShowValue(Field::kUsed, kCountBlanks, depth);
    if (withpar) ShowPar(BoardPar(header));

    int solved = -1;
    if (SolveBoard(depth)) {
        if (onsolved) onsolved(depth);
        Solved(filename, shown, header, record, depth);
        solved = depth;
    } else {
        Statement(22);
        plat::std_printf("This task was obviously beyond your abilities, train hard and . . .");
    }
    if (reading != nullptr) {
        plat::file_close(reading);
        reading = nullptr;
    }
    return solved;
}

}  // namespace

std::string dailyresult;
std::string dailystats;

void BoardPlay() {
    const std::int16_t oldnocolours = nocolours;
    char filename[kBoardFileNameSize];
    BoardHeader header{};

    plat::clear_screen();
    plat::move_cursor(1, 1);
    plat::list_boards();

    if (ChooseBoard(filename, &header)) PlayOpenBoard(filename, filename, header, {}, false);  // closes the file
    Pause();
    wildcat = 0;
    nocolours = oldnocolours;
}

namespace {

// Plays the board open in reading (null: none could be opened) as PlayBoardFile does.
int PlayOpened(const char* filename, const char* shown, bool readonly, const std::function<void(int)>& onsolved) {
    const std::int16_t oldnocolours = nocolours;
    BoardHeader header{};
    int solved = -1;
    header.readonly = readonly;
    const char* fault = reading == nullptr ? "it does not exist or cannot be read." : CheckBoardFile(&header);
    if (fault == nullptr) {
        solved = PlayOpenBoard(filename, shown, header, onsolved, true);
    } else {
        if (reading != nullptr) plat::file_close(reading);
        reading = nullptr;
        plat::clear_screen();
        Statement(22);
        plat::std_printf("%s cannot be played: %s", shown, fault);
    }
    Pause();
    wildcat = 0;
    nocolours = oldnocolours;
    return solved;
}

// A puzzle from elsewhere, played from the file it is kept in; when no file could be kept for it (a
// folder the player may not write), from memory, as a file that cannot be written: its record is
// then reported as not saved under the name the file would have had.
void PlayKept(const BoardHeader& puzzle, const std::string& preferred, const std::function<void(int)>& onsolved) {
    BoardSave saved = BoardSave::kSaved;
    std::string filename = KeepBoard(puzzle, preferred, &saved);
    if (saved == BoardSave::kSaved) {
        PlayBoardFile(filename.c_str(), filename.c_str(), onsolved);
        return;
    }
    if (filename.empty()) filename = preferred + ".brd";
    OpenBoardText(puzzle);
    PlayOpened(filename.c_str(), filename.c_str(), true, onsolved);
}

}  // namespace

int PlayBoardFile(const char* filename, const char* shown, const std::function<void(int)>& onsolved) {
    const bool readonly = !OpenBoardForPlayOrReading(filename);
    return PlayOpened(filename, shown, readonly, onsolved);
}

void PlayPuzzle(const BoardHeader& puzzle) { PlayKept(puzzle, BoardNameOfTitle(puzzle.title), {}); }

void PlayDaily(plat::Date day) {
    const plat::Date today = plat::local_date();
    const int colours = ColoursInPlay();
    const BoardHeader puzzle = DailyBoard(day, colours);
    const bool ontheday = DayNumber(day) == DayNumber(today);
    NoteDay(colours, day, -1, ontheday);
    // The lines are there as soon as the board is solved, before the record is asked for. The board's
    // file is open in reading then; the record of days has a handle of its own.
    PlayKept(puzzle, DailyName(day), [&](int presses) {
        const int par = BoardPar(puzzle);
        dailyresult = ResultLine(day, colours, presses, par);
        std::vector<DayRecord> days;
        NoteDay(colours, day, presses - par, ontheday, &days);
        dailystats.clear();
        for (const std::string& line : DayStatsLines(CountDays(days, today))) dailystats += line + "\n";
    });
}
