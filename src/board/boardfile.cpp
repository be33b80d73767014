// Board files: writing a new one, checking one before play, reading the fields behind its press list
// and writing a record into them. Every file of the game is read and written through the one shared
// handle, reading, one file at a time.
#include <cstdio>

#include "board/boardfile.h"
#include "core/numberreader.h"
#include "core/state.h"
#include "platform/platform.h"

BoardSave WriteBoardFile(const char* filename, const char* title, int version, int colours,
                         const std::string& presses) {
    reading = plat::file_open(filename, "w");
    if (reading == nullptr) return BoardSave::kNotOpened;
    plat::file_puts(title, reading);
    plat::file_puts("\n", reading);
    plat::file_printf(reading, "%c%c", version + 48, colours + 48);
    plat::file_puts(presses.c_str(), reading);
    plat::file_printf(reading, " %d\n\n", kNewBestScore);
    bool saved = plat::file_close(reading);
    reading = nullptr;
    return saved ? BoardSave::kSaved : BoardSave::kNotWritten;
}

// What is checked: a title line of at most 40 characters ended by a line end, the version digit 1
// or 2, the colour digit 1 to 3, a press list of cell codes "A" to "d" ended by a blank before the
// end of the file, and a best-score field of five bytes. The contents of the fields after the end
// mark are free text that play reads leniently.
const char* CheckBoardFile(BoardHeader* header) {
    int length = 0;
    for (;;) {
        int c = plat::file_getc(reading);
        if (c < 0) return "it ends inside its title line.";
        if (c == '\n') break;
        if (length == kTitleMost) return "its title line is longer than 40 characters.";
        header->title[length++] = static_cast<char>(c);
    }
    header->title[length] = '\0';

    int c = plat::file_getc(reading);
    if (c != '1' && c != '2') return "its version digit is not 1 or 2.";
    header->version = c - 48;
    c = plat::file_getc(reading);
    if (c < '1' || c > '3') return "its colour digit is not 1, 2 or 3.";
    header->colours = c - 48;

    header->presses = plat::file_tell(reading);
    for (;;) {
        c = plat::file_getc(reading);
        if (c < 0) return "its press list has no end mark.";
        if (c == ' ') break;
        if (c < 'A' || c > 'd') return "its press list names a cell that does not exist.";
    }
    // The best-score field is five bytes on disk in every file the designer or a record writes; a
    // record is written at fixed widths from its start, so a shorter field would put the new score
    // into the champion field and the file could no longer be read as it was won.
    long scorepos = plat::file_tell(reading);
    char field[kBestScoreWidth + 1];
    if (plat::file_gets(field, sizeof field, reading) == nullptr ||
        plat::file_tell(reading) - scorepos != kBestScoreWidth)
        return "its best-score field is not five characters long.";
    if (!plat::file_seek(reading, header->presses)) return "it cannot be read back.";
    return nullptr;
}

// Each field is read as a line of at most its width, stopping after a line end, which is kept.
void ReadBoardRecord(BoardRecord* record) {
    record->scorepos = plat::file_tell(reading);
    if (plat::file_gets(record->bestscores, sizeof record->bestscores, reading) == nullptr)
        record->bestscores[0] = '\0';
    record->bestscore = ReadNumber(record->bestscores, Leading::kBlanks);
    record->champos = plat::file_tell(reading);
    if (plat::file_gets(record->champion, sizeof record->champion, reading) == nullptr)
        record->champion[0] = '\0';
}

// Six blanks then the digits at scorepos, twenty blanks then the name at champos: on a file as the
// designer wrote it the blanks run on past its old end, on a won file it keeps its length.
bool WriteBoardRecord(const BoardRecord& record, std::int16_t moves, const char* champion) {
    // Fewer moves than a stored best score of at most 32767: five digits at most.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", moves);
    char bestscores[kBestScoreWidth + 1];
    std::snprintf(bestscores, sizeof bestscores, "%.5s", digits);
    bool ok = plat::file_seek(reading, record.scorepos);
    if (ok) {
        plat::file_puts("      ", reading);
        ok = plat::file_seek(reading, record.scorepos);
    }
    if (ok) {
        plat::file_puts(bestscores, reading);
        ok = plat::file_seek(reading, record.champos);
    }
    if (ok) {
        plat::file_puts("                    ", reading);
        ok = plat::file_seek(reading, record.champos);
    }
    if (ok) plat::file_puts(champion, reading);
    bool closed = plat::file_close(reading);
    reading = nullptr;
    return ok && closed;
}
