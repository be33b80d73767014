// Saved-board play (menu choice 5): a board file is checked, its press list replayed, the board
// solved against the file's own best score, and a new record written back into the file in place.
// The layout it reads is the designer's (designer.cpp); the replay itself is GenerateGame(0).
#include <cstdint>
#include <cstdio>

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

constexpr int kTitleMost = 40;
constexpr char kBlock = static_cast<char>(219);

// What a board file's header says, once CheckBoardFile has found it sound.
struct BoardHeader {
    char title[kTitleMost + 1];
    int version;    // 1 or 2
    int colours;    // 1 to 3
    long presses;   // byte offset of the press list
};

// Reads the file in reading from its start and says what keeps it from being a board file as the
// designer writes it, or null when it is one: a title line of at most 40 characters ended by a
// line end, the version digit 1 or 2, the colour digit 1 to 3, and a press list of cell codes "A"
// to "d" ended by a blank before the end of the file, and a best-score field of five bytes. The
// contents of the fields after the end mark are free text that play reads leniently. On success the file is left positioned on the press list.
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
    char field[6];
    if (plat::file_gets(field, sizeof field, reading) == nullptr || plat::file_tell(reading) - scorepos != 5)
        return "its best-score field is not five characters long.";
    if (!plat::file_seek(reading, header->presses)) return "it cannot be read back.";
    return nullptr;
}

// Asks whether to try another name: true for 'y' or 'Y', false for 'n' or 'N'; other keys are ignored.
bool TryAgain() {
    Statement(22);
    plat::std_printf("That is not a valid filename.  Try Again? (y/n) ");
    ShowCursor();
    char answer;
    do {
        answer = Lcase(static_cast<char>(plat::read_key()));
    } while (answer != 'y' && answer != 'n');
    HideCursor();
    return answer == 'y';
}

// The number at the start of a field, read leniently: leading blanks, digits up to the first other
// character, 0 when there are none. Kept within the 16-bit range of the best score.
std::int16_t FieldNumber(const char* text) {
    while (*text == ' ') ++text;
    long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > INT16_MAX) value = INT16_MAX;
    }
    return static_cast<std::int16_t>(value);
}

// The champion as the failure message names it: cut just after its last character that is not a
// blank; a text of blanks only stays as it is.
void TrimChampion(char* champion) {
    int last = -1;
    for (int k = 0; champion[k] != '\0'; ++k)
        if (champion[k] != ' ') last = k;
    if (last >= 0) champion[last + 1] = '\0';
}

// Writes the new best score and champion over their fields, as the layout's fixed widths allow:
// six blanks then the digits at scorepos, twenty blanks then the name at champos. True when every
// byte reached the disk; the file is closed either way.
bool WriteRecord(long scorepos, long champos, const char* bestscores, const char* newchamp) {
    bool ok = plat::file_seek(reading, scorepos);
    if (ok) {
        plat::file_puts("      ", reading);
        ok = plat::file_seek(reading, scorepos);
    }
    if (ok) {
        plat::file_puts(bestscores, reading);
        ok = plat::file_seek(reading, champos);
    }
    if (ok) {
        plat::file_puts("                    ", reading);
        ok = plat::file_seek(reading, champos);
    }
    if (ok) plat::file_puts(newchamp, reading);
    bool closed = plat::file_close(reading);
    reading = nullptr;
    return ok && closed;
}

}  // namespace

void BoardPlay() {
    const std::int16_t oldnocolours = nocolours;
    char name[9];
    char filename[13];
    BoardHeader header{};
    char bestscores[6] = "";
    char champion[21] = "";
    char newchamp[21];
    std::int16_t depth = 0;
    int proceed = 1;

    plat::clear_screen();
    plat::move_cursor(1, 1);
    plat::list_boards();

    // Choose the file: one that opens for reading and updating and is laid out as a board file.
    reading = nullptr;
    while (reading == nullptr && proceed != 0) {
        Statement(22);
        plat::std_printf("Please Enter the filename of the board you wish to load: ");
        GetString(9, 1, name);
        std::snprintf(filename, sizeof filename, "%s.brd", name);
        reading = plat::file_open(filename, "r+");
        if (reading != nullptr) {
            if (const char* fault = CheckBoardFile(&header)) {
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

    if (reading != nullptr) {
        wildcat = static_cast<std::int16_t>(header.version - 1);
        nocolours = static_cast<std::int16_t>(header.colours);

        plat::clear_screen();
        InitBoard();
        DisplayBoard();
        GenerateGame(0);

        // The two fields behind the end mark, and where each begins for the in-place update.
        long scorepos = plat::file_tell(reading);
        if (plat::file_gets(bestscores, sizeof bestscores, reading) == nullptr) bestscores[0] = '\0';
        std::int16_t bestscore = FieldNumber(bestscores);
        long champos = plat::file_tell(reading);
        if (plat::file_gets(champion, sizeof champion, reading) == nullptr) champion[0] = '\0';

        plat::move_cursor(20, 1);
        plat::set_colour(3);
        plat::con_printf("%s", header.title);
        plat::set_colour(7);
        plat::move_cursor(50, 1);
        plat::con_printf("ACTIVE COLOURS: ");
        for (int k = 1; k <= nocolours; ++k) {
            plat::set_colour(lightcolour[k]);
            plat::con_printf("%c ", kBlock);
        }
        plat::set_colour(7);
        plat::move_cursor(57, 4);
        plat::std_printf("%s", bestscores);
        plat::move_cursor(57, 20);
        plat::std_printf("%s", champion);
        plat::move_cursor(57, 3);
        plat::std_printf("  \b\b%d", depth);

        bool solved = false;
        do {
            if (GetMove() == '.') break;
            plat::move_cursor(77, 19);
            plat::std_printf(" \b%c", board[movey][movex]);
            // The count stops at its 16-bit top: wrapped to a negative number it would beat every
            // best score and write a field that reads back as no number at all.
            if (depth < INT16_MAX) ++depth;
            plat::move_cursor(57, 3);
            plat::std_printf("  \b\b%d", depth);
            solved = Check() != 0;
        } while (!solved);

        if (solved) {
            Tune(1);
            Statement(22);
            plat::std_printf("You have completed this test! . . .");
            Hold();
            if (depth < bestscore) {
                Tune(0);
                Statement(22);
                plat::std_printf("What is more, you are now the greatest of all time!!!!");
                Statement(23);
                plat::std_printf("Please Enter your name, oh brave one: ");
                GetString(21, 0, newchamp);
                // Fewer moves than a stored best score of at most 32767: five digits at most.
                char digits[8];
                std::snprintf(digits, sizeof digits, "%d", depth);
                std::snprintf(bestscores, sizeof bestscores, "%.5s", digits);
                if (!WriteRecord(scorepos, champos, bestscores, newchamp)) {
                    Statement(22);
                    plat::std_printf("Your record could NOT be saved: %s could not be written.", filename);
                }
            } else {
                Statement(22);
                plat::std_printf("Unfortunately, there is one even greater than yourself.");
                Statement(23);
                TrimChampion(champion);
                plat::std_printf("And that one is %s!    ALL HAIL %s!!!", champion, champion);
            }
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
