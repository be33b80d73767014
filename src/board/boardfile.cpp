// Board files: their names, writing a new one, opening and checking one for play, handing its press
// list to the replay, reading the fields behind it and writing a record into them. Every file of the game is read and
// written through the one shared handle, reading, one file at a time.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/boardfile.h"
#include "board/rule.h"
#include "core/linereader.h"
#include "core/numberreader.h"
#include "core/state.h"
#include "platform/platform.h"

namespace {

// The longest board file the game reads: the title line, the two digits, the press list and its end
// mark, the two fields, each line with its CR LF.
constexpr long kBoardFileMost = (kTitleMost + 2) + 2 + kPressListMost + 1 + (kBestScoreWidth + 2) +
                                (kChampionWidth + 2);

// A whole board file's text in the designer's layout: the title line, the version and colour digits,
// the press list, its end mark, then fields, the text behind the mark.
std::string BoardText(const char* title, int version, int colours, const std::string& presses,
                      const std::string& fields) {
    std::string text = title;
    text += '\n';
    text += static_cast<char>(version + 48);
    text += static_cast<char>(colours + 48);
    text += presses + ' ' + fields;
    return text;
}

// The same written as a board file, replacing any file of that name.
BoardSave WriteBoard(const char* filename, const char* title, int version, int colours, const std::string& presses,
                     const std::string& fields) {
    reading = plat::file_open(filename, "w", kBoardFileMost);
    if (reading == nullptr) return BoardSave::kNotOpened;
    const std::string text = BoardText(title, version, colours, presses, fields);
    plat::file_puts(text.c_str(), reading);
    bool saved = plat::file_close(reading);
    reading = nullptr;
    return saved ? BoardSave::kSaved : BoardSave::kNotWritten;
}

}  // namespace

void BoardFileName(const char* name, char (&filename)[kBoardFileNameSize]) {
    std::snprintf(filename, sizeof filename, "%s.brd", name);
}

bool BoardTitleKey(int key) { return key != 0 && key != '\n' && key != 26; }

void OpenBoardForPlay(const char* filename) { reading = plat::file_open(filename, "r+"); }

bool OpenBoardForPlayOrReading(const char* filename) {
    OpenBoardForPlay(filename);
    if (reading != nullptr) return true;
    reading = plat::file_open(filename, "r");
    return false;
}

const char* ReadBoardHeader(const char* filename, BoardHeader* header) {
    reading = plat::file_open(filename, "r");
    if (reading == nullptr) return "it does not exist or cannot be read.";
    const char* fault = CheckBoardFile(header);
    plat::file_close(reading);
    reading = nullptr;
    return fault;
}

bool SamePuzzle(const BoardHeader& a, const BoardHeader& b) {
    return std::strcmp(a.title, b.title) == 0 && a.version == b.version && a.colours == b.colours &&
           a.presslist == b.presslist;
}

namespace {

bool NameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!';
}

}  // namespace

std::string BoardNameOfTitle(const char* title) {
    std::string name;
    for (const char* p = title; *p != '\0' && name.size() < static_cast<std::size_t>(kBoardNameMost); ++p)
        if (NameCharacter(*p)) name += *p;
    return name.empty() ? "board" : name;
}

void OpenBoardText(const BoardHeader& puzzle) {
    const std::string text = BoardText(puzzle.title, puzzle.version, puzzle.colours, puzzle.presslist,
                                       std::to_string(kNewBestScore) + "\n\n");
    reading = plat::file_of_text(text.c_str());
}

std::string KeepBoard(const BoardHeader& puzzle, const std::string& preferred, BoardSave* saved) {
    for (int n = 1; n < 100000; ++n) {
        std::string name = preferred;
        if (n > 1) {
            const std::string suffix = std::to_string(n);
            name = name.substr(0, std::min(name.size(), static_cast<std::size_t>(kBoardNameMost) - suffix.size()));
            name += suffix;
        }
        char filename[kBoardFileNameSize];
        BoardFileName(name.c_str(), filename);
        BoardHeader held{};
        plat::File* probe = plat::file_open(filename, "r");
        if (probe != nullptr) {
            plat::file_close(probe);
            if (ReadBoardHeader(filename, &held) == nullptr && SamePuzzle(held, puzzle)) {
                *saved = BoardSave::kSaved;
                return filename;
            }
            continue;  // another board's, or no board at all: never written over
        }
        // Anything else under the name (a pipe, a folder, a link that leads nowhere or is not
        // followed) is taken all the same.
        if (plat::file_taken(filename)) continue;
        *saved = WriteBoardFile(filename, puzzle.title, puzzle.version, puzzle.colours, puzzle.presslist);
        return filename;
    }
    *saved = BoardSave::kNotOpened;
    return "";
}

// Under the old file's lock, so that a record being written into it meanwhile finds it replaced.
BoardSave WriteBoardFile(const char* filename, const char* title, int version, int colours,
                         const std::string& presses) {
    plat::FileLock* lock = plat::file_lock(filename);
    BoardSave saved = WriteBoard(filename, title, version, colours, presses, std::to_string(kNewBestScore) + "\n\n");
    plat::file_unlock(lock);
    return saved;
}

// What is checked: a title line of at most 40 characters ended by a line end, the version digit 1
// or 2, the colour digit 1 to 3, and a press list of at most kPressListMost cell codes "A" to "d"
// ended by a blank before the end of the file. The fields after the end mark are free text that play reads leniently,
// whatever their widths and line ends.
const char* CheckBoardFile(BoardHeader* header) {
    // The title and its line end, which makes way for the terminator; a 41st character that is no
    // line end makes the line too long.
    const int count = ReadLine(reading, header->title, kTitleMost + 1, LineRest::kNextRead);
    if (count == 0 || header->title[count - 1] != '\n') {
        static const std::string kTooLong = "its title line is longer than " + std::to_string(kTitleMost) +
                                            " characters.";
        return count > kTitleMost ? kTooLong.c_str() : "it ends inside its title line.";
    }
    const int length = count - 1;
    header->title[length] = '\0';
    header->crlf = plat::file_tell(reading) == length + 2;

    int c = plat::file_getc(reading);
    if (c != '1' && c != '2') return "its version digit is not 1 or 2.";
    header->version = c - 48;
    c = plat::file_getc(reading);
    if (c < '1' || c > '3') return "its colour digit is not 1, 2 or 3.";
    header->colours = c - 48;

    const long presses = plat::file_tell(reading);
    header->presslist.clear();
    for (;;) {
        c = plat::file_getc(reading);
        if (c < 0) return "its press list has no end mark.";
        if (c == ' ') break;
        if (CodeLight(c) == 0) return "its press list names a cell that does not exist.";
        if (header->presslist.size() == std::size_t{kPressListMost}) {
            static const std::string kTooMany = "its press list is longer than " + std::to_string(kPressListMost) +
                                                " presses.";
            return kTooMany.c_str();
        }
        header->presslist += static_cast<char>(c);
    }
    if (!plat::file_seek(reading, presses)) return "it cannot be read back.";
    return nullptr;
}

char NextBoardPress() {
    const int code = plat::file_getc(reading);
    if (CodeLight(code) == 0) return 0;  // the end mark, the end of the file or no cell code
    return static_cast<char>(code);
}

namespace {

// One field: a line of at most its width (the buffer holds the terminator besides), stopping after
// a line end, which is kept; the rest of a longer line is the next field's.
template <std::size_t Size>
void ReadField(char (&field)[Size]) {
    const int count = ReadLine(reading, field, static_cast<int>(Size) - 1, LineRest::kNextRead);
    field[count] = '\0';
}

}  // namespace

void ReadBoardRecord(BoardRecord* record) {
    record->scorepos = plat::file_tell(reading);
    ReadField(record->bestscores);
    record->bestscore = ReadNumber(record->bestscores, Leading::kBlanks);
    record->champos = plat::file_tell(reading);
    ReadField(record->champion);
}

namespace {

// The two fields of a won board as the text to write: the digits left-aligned in the best-score
// field, then the name left-aligned in the champion field. The name's line ends, if it has any,
// take two bytes each on disk, and the blanks make up the field's bytes after them.
std::string RecordFields(std::int16_t moves, const char* champion) {
    // Fewer moves than a stored best score of at most 32767: five digits at most.
    std::string text = std::to_string(moves).substr(0, kBestScoreWidth);
    text.resize(kBestScoreWidth, ' ');
    int bytes = 0;
    for (const char* p = champion; *p != '\0'; ++p) bytes += *p == '\n' ? 2 : 1;
    text += champion;
    if (bytes < kChampionWidth) text.append(static_cast<std::size_t>(kChampionWidth - bytes), ' ');
    return text;
}

}  // namespace

namespace {

// The record as it stands on disk now, when the file in reading is still the board that was opened
// under filename, with the same puzzle in it; false when it is not.
bool RecordOnDisk(const char* filename, const BoardHeader& header, BoardHeader* now, BoardRecord* record) {
    if (!plat::file_same(reading, filename) || !plat::file_seek(reading, 0)) return false;
    if (CheckBoardFile(now) != nullptr || !SamePuzzle(header, *now)) return false;
    while (NextBoardPress() != 0) {
    }
    ReadBoardRecord(record);
    return true;
}

// The record written as the file's layout allows. A file of the designer's layout (CR LF line ends, a
// 5-byte best-score field) is updated in place: both fields in one write at scorepos. On a file as
// the designer wrote it they run on past its old end; on a won file it keeps its length. Any other
// file (bare line feeds, or a best-score field of another width) is written anew in the designer's
// layout with the record in it, replacing the old one only when the whole of it reached the disk, so
// that it reads back as a won board.
bool WriteRecord(const char* filename, const BoardHeader& header, const BoardRecord& record,
                 const std::string& fields) {
    if (header.crlf && record.champos - record.scorepos == kBestScoreWidth) {
        bool ok = plat::file_seek(reading, record.scorepos);
        if (ok) plat::file_puts(fields.c_str(), reading);
        bool closed = plat::file_close(reading);
        reading = nullptr;
        return ok && closed;
    }
    plat::file_close(reading);  // nothing was written through it
    reading = nullptr;
    return WriteBoard(filename, header.title, header.version, header.colours, header.presslist, fields) ==
           BoardSave::kSaved;
}

}  // namespace

// Under the board file's lock, the file is read again first: it must still be the board that was
// opened, and its record as it stands then is the one to beat.
RecordSave WriteBoardRecord(const char* filename, const BoardHeader& header, std::int16_t moves, const char* champion) {
    if (header.readonly) {  // a write through a handle opened for reading would be dropped unseen
        plat::file_close(reading);
        reading = nullptr;
        return RecordSave::kNotWritten;
    }
    plat::FileLock* lock = plat::file_lock(filename);
    BoardHeader now{};
    BoardRecord record{};
    RecordSave result = RecordSave::kBoardChanged;
    if (RecordOnDisk(filename, header, &now, &record)) {
        if (moves >= record.bestscore)
            result = RecordSave::kBeaten;
        else
            result = WriteRecord(filename, now, record, RecordFields(moves, champion)) ? RecordSave::kSaved
                                                                                       : RecordSave::kNotWritten;
    }
    if (reading != nullptr) {
        plat::file_close(reading);
        reading = nullptr;
    }
    plat::file_unlock(lock);
    return result;
}
