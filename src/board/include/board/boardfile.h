// Board files ("NAME.brd"): the one owner of their name, layout and reading. The name made from what
// the player types, the keys a title may hold, the designer's new file, the open for play, the check
// before play, the press list handed to the replay (GenerateGame(kReplay)) one press at a time, the
// fields behind it, and the record a better player leaves in them.
//
// As the designer writes it: the title line (1 to 40 characters, CR LF), the version digit ('1'
// normal, '2' wildcat), the colour digit ('1' to '3'), the press list (cell codes 'A' to 'd'), the
// end mark (a blank), the best-score field ("100" CR LF, 5 bytes) and the champion field (CR LF).
// After a record: the best score left-aligned in its 5 bytes and the champion left-aligned in 20,
// with no line end at the end. A file edited elsewhere, with bare line feeds or a best-score field
// of another width, is played all the same; its first record writes it anew in this layout.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kBoardNameMost = 8;            // characters the player types for a board's name
inline constexpr int kBoardFileNameSize = 13;       // that name, ".brd" and the terminator
inline constexpr int kTitleMost = 40;               // characters of a title
inline constexpr int kBestScoreWidth = 5;           // bytes of the best-score field
inline constexpr int kChampionWidth = 20;           // bytes of a won board's champion field
inline constexpr std::int16_t kNewBestScore = 100;  // the best score every new board starts with
// Presses a press list may hold. The designer writes at most 39; a longer list is no board of the
// game's, and one this long is refused as damaged before any of it is replayed.
inline constexpr int kPressListMost = 1000;

// What a board file's header says, once CheckBoardFile has found it sound.
struct BoardHeader {
    char title[kTitleMost + 1];
    int version;            // 1 or 2
    int colours;            // 1 to 3
    std::string presslist;  // the press list's cell codes
    bool crlf;              // the title line ends in CR LF, as the designer writes it
    bool readonly;          // the file is open for reading alone: a record is not written (set by
                            // the player of the file, never by the check)
};

// The two fields behind the end mark, as read, and where each begins.
struct BoardRecord {
    long scorepos;
    long champos;
    char bestscores[kBestScoreWidth + 1];  // the best-score field's text, its line end kept
    char champion[kChampionWidth + 1];     // the champion field's text, its line end kept
    std::int16_t bestscore;                // the number at the start of bestscores (blanks, a sign,
                                           // digits); 0 for none
};

enum class BoardSave { kSaved, kNotWritten, kNotOpened };

// The file name of the board the player named: the typed name (1 to 8 characters) and ".brd".
void BoardFileName(const char* name, char (&filename)[kBoardFileNameSize]);

// The title's key filter for the line editor. A title is one line of the board file, so the keys that
// would end or split that line are refused as they are typed: the zero code (which would cut the text
// short, and arrives first from every cursor or function key), line feed (a second line end) and
// Ctrl-Z (the end-of-file mark of the game's text files). ENTER ends the title as it ends every line.
bool BoardTitleKey(int key);

// Opens the board file for play in reading: for reading and updating, so that a record can be written
// back in place; null in reading when it does not exist or cannot be written.
void OpenBoardForPlay(const char* filename);

// As OpenBoardForPlay, and when the file cannot be written, opened for reading alone: the board still
// plays, and a record on it is not saved. True when it is open for updating.
bool OpenBoardForPlayOrReading(const char* filename);

// Opens, checks and closes a board file (a name or any path): its header, or null with what keeps it
// from being one ("it does not exist or cannot be read." or the check's finding).
const char* ReadBoardHeader(const char* filename, BoardHeader* header);

// The same puzzle: title, version digit, colour digit and press list.
bool SamePuzzle(const BoardHeader& a, const BoardHeader& b);

// The name (without ".brd") of a board kept for a puzzle that came from elsewhere: the file-name
// characters of its title (A-Z, a-z, 0-9, "!"), the first 8 of them, or "board" when it has none.
std::string BoardNameOfTitle(const char* title);

// Keeps a puzzle that came from elsewhere (a code, the day's board) as a board file of the game's
// folder named after preferred (1 to 8 file-name characters): that file when it holds the same
// puzzle, with whatever record it has, or else a new file, never over a file of another board: when
// the name is taken, the first of preferred with 2, 3, ... in place of its last characters that is
// free or holds the puzzle; anything under a name that is no such file (a pipe, a folder, a link that
// is not followed) takes it. The file's name; when it could not be written, the name it would have
// had, and saved says why ("" when no name was free).
std::string KeepBoard(const BoardHeader& puzzle, const std::string& preferred, BoardSave* saved);
// Opens in reading, for reading alone, the board file the designer would write for the puzzle (best
// score 100, no champion), held in memory: the play of a puzzle whose file could not be kept.
void OpenBoardText(const BoardHeader& puzzle);

// Writes a new board of the presses given as cell codes, replacing any file of that name; the old
// file stays whole unless every byte of the new one reached the disk.
BoardSave WriteBoardFile(const char* filename, const char* title, int version, int colours, const std::string& presses);

// Reads the file in reading from its start and says what keeps it from being a board file, or null
// when it is one; it is then left positioned on the press list.
const char* CheckBoardFile(BoardHeader* header);

// The next press of the press list at the current position of reading, as its cell code; 0 once the
// list has ended. The list ends at its blank; the end of the file or a character that is no cell code
// ends it too, so a damaged file never presses outside the grid.
char NextBoardPress();

// Reads the best-score and champion fields from the current position of reading (just after the
// end mark, where the replay leaves it).
void ReadBoardRecord(BoardRecord* record);

enum class RecordSave {
    kSaved,
    kNotWritten,    // the file could not be written, and holds what it held
    kBoardChanged,  // the file under the name is no longer the board that was opened, or holds
                    // another puzzle: nothing was written
    kBeaten,        // a record as good or better reached the file meanwhile: nothing was written
};

// Writes a new best score and champion into the fields of the board open in reading (opened under
// filename, with header as read then), and closes it: in place when the file has the designer's
// layout, else by writing it anew in that layout. Under the file's lock, first the file is read again:
// it must still be the board that was opened, the same file with the same puzzle, and moves must beat
// the record it holds then. A file that header says is open for reading alone is never written
// (kNotWritten).
RecordSave WriteBoardRecord(const char* filename, const BoardHeader& header, std::int16_t moves, const char* champion);
