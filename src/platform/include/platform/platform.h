// The one door between the game and the system: console, keys, speaker, clock, process end, files and
// the board listing. Game code calls only these; which back end answers (a real terminal or the
// headless test back end) is chosen by main or by the test harness, never by the game.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace plat {

// ---- Text console: 80 x 25 cells of a CP437 character and a PC colour (0-15, +128 blink) ----
inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

void clear_screen();                 // every cell a blank in the current colour, untagged; cursor to (1, 1)
void move_cursor(int col, int row);  // (column, row), both from 1; clamped to the screen
void set_colour(int colour);         // current text colour for console output
void show_cursor(bool visible);      // cursor shape: normal underline or hidden

// Console output: each character at the cursor in the current colour. "\n" down one row (same column),
// "\r" to column 1, "\b" one column left; wraps after column 80 and scrolls past row 25.
void con_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Standard output: plain characters that keep the colour the cell already has. "\n" to column 1 of the
// next row, "\r" column 1, "\b" one column left without erasing; same wrap and scroll.
void std_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- What each cell is: a tag beside its character and colour, set the way the colour is ----
// A tag says what a click or a tap on the cell stands for (its keys) and what the cell shows. The
// current tag goes onto every cell either output channel writes, until it is changed; whatever is
// drawn over a cell replaces its tag. Tags never reach the terminal.
enum class Role : std::uint8_t {
    kText,    // plain text, or nothing at all
    kLight,   // a light of the grid: its label is its key, state its look
    kSwatch,  // a sample of a light's look: state the light's state it shows (1..3)
    kChoice,  // a menu choice: a click is its key
    kPrompt,  // a prompt naming the keys it takes: a click on a cell is that cell's keys (if any)
    kEntry,   // the line editor's field while it takes a name or a title
    kField,   // a named value of the screen: field is its number, which the game names (name_field)
};
struct Tag {
    Role role = Role::kText;
    std::uint8_t field = 0;              // kField: the field's number, 1-255 (0 none)
    std::uint8_t state = 0;              // kLight: 0 OFF, 1..3 lit in that colour; kSwatch: the state shown
    std::uint8_t count = 0;              // how many key codes a click stands for
    std::array<std::uint8_t, 2> keys{};  // those key codes, in order
    std::int16_t value = -1;             // kField: the number its text stands for where the text does not
                                         // spell it (a row of marks); -1 where the text is the value
    friend bool operator==(const Tag&, const Tag&) = default;
};

// The tags the game draws with.
inline Tag light_tag(char label, int state) {
    return {Role::kLight, 0, static_cast<std::uint8_t>(state), 1, {static_cast<std::uint8_t>(label), 0}};
}
inline Tag swatch_tag(int state) { return {Role::kSwatch, 0, static_cast<std::uint8_t>(state), 0, {}}; }
inline Tag choice_tag(int key) { return {Role::kChoice, 0, 0, 1, {static_cast<std::uint8_t>(key), 0}}; }
inline Tag prompt_tag(int key) { return {Role::kPrompt, 0, 0, 1, {static_cast<std::uint8_t>(key), 0}}; }
inline Tag prompt_tag() { return {Role::kPrompt, 0, 0, 0, {}}; }  // a prompt's cell with no click
inline Tag entry_tag() { return {Role::kEntry, 0, 0, 0, {}}; }
inline Tag field_tag(int field, int value = -1) {
    return {Role::kField, static_cast<std::uint8_t>(field), 0, 0, {}, static_cast<std::int16_t>(value)};
}

// Gives field number `field` (1-255) its name, as the front ends' account of the screen has it, and
// its label, as a reader says it before the value ("" for a value said alone). The game names each of
// its fields once, before the first is drawn; a field never named has the name "" and no label.
void name_field(int field, const char* name, const char* label);

void set_tag(const Tag& tag);  // the tag of every cell written from now on
void clear_tag();              // plain text from now on (as after clear_screen)
Tag current_tag();
// Gives count cells of the cursor's row, from offset columns right of the cursor (left when
// negative), the current tag; their characters, their colours and the cursor stay as they are.
void tag_cells(int offset, int count);

// ---- Keyboard: one PC key code at a time; a cursor or function key is a 0 then its scan code ----
int read_key();      // waits for a key; no echo
bool key_waiting();  // true when a key has been typed and not yet read

// ---- Speaker and time ----
void tone(int hz);  // sounds until the next tone or tone_off
void tone_off();
// Sound off for the whole run when set before a back end is installed: no tone reaches the back end,
// which then opens no sound device at all; every wait keeps its length.
void set_silent(bool silent);
bool silent();
void wait_ms(int ms);          // the screen is up to date while it waits
std::int64_t clock_seconds();  // the current time in whole seconds (64 bits: past 2038 everywhere)
struct Date {
    int year;   // as written, 2026
    int month;  // 1-12
    int day;    // 1-31
};
Date local_date();  // the player's calendar date at clock_seconds(), in the local time zone

// ---- Process ----
[[noreturn]] void end_process(int status);  // restores whatever the back end changed, then ends

// ---- Text files with line-end translation ("\n" is CR LF on disk; CR LF or LF read as "\n") ----
struct File;
// Modes: "r" read; "w" create or replace (the old file stays whole until close succeeds, and keeps
// its mode, owner, links and other names); "r+" read and update an existing file in place, each
// file_puts or file_printf reaching the file as one write; "rz" read for the viewer (every CR
// dropped, Ctrl-Z ends the file). Names match an existing file whatever their case. Null when it
// cannot be opened, and for anything that is not a regular file (never waiting on a pipe or device).
// Every open walks to the file by one rule for links: in a folder that a user other than the player
// may write, a symbolic link is followed only when the player or the folder's owner made it;
// otherwise the file cannot be read, nor saved. A save ("w") never replaces nor rewrites a file the
// player may not write. most is the longest file of its kind that the game reads: a save that must
// rewrite an old file in place reads no more of it than that, and a longer old file is left as it is.
inline constexpr long kFileMost = 64 * 1024;
File* file_open(const char* name, const char* mode, long most = kFileMost);
// A handle that reads text as a file written with it would hold (each "\n" as CR LF), from memory.
File* file_of_text(const char* text);
// True when anything at all stands under name (matched whatever its case): a file, a folder, a pipe,
// a symbolic link whether or not it may be followed or leads anywhere.
bool file_taken(const char* name);
// As fgets: at most size-1 characters, stops after a line end and keeps it; null when nothing was read.
char* file_gets(char* buffer, int size, File* file);
int file_getc(File* file);  // next character, or -1 at the end
void file_printf(File* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void file_puts(const char* text, File* file);
long file_tell(File* file);               // byte offset on disk
bool file_seek(File* file, long offset);  // to a byte offset on disk
bool file_eof(File* file);                // a read has met the end of the file
// Closes and releases the handle. False when anything written did not reach the disk whole; a file
// opened with "w" then keeps its old contents (a device that fails a write part way and then fails
// the putting back of the old bytes too is the one case that can leave it otherwise).
bool file_close(File* file);

// True when the last file_open was refused because the name leads through a symbolic link that
// another user planted in a folder others may write: such a link is followed only for its owner or
// the folder's. Nothing was read or written.
bool file_refused_link();
// True when name (matched whatever its case) still names the very file open in the handle, the same
// file on the same device: false once that file has been replaced, renamed away or removed.
bool file_same(File* file, const char* name);

// ---- Locks: one game at a time through a shared file's reading again, change and rewrite ----
struct FileLock;
// The advisory lock every game takes on a file it is about to read again and rewrite (a top-ten
// table, the settings, a board's record), on the file that stands under the name once the lock is
// had; only a player who may write the file can hold it. Waits while another game holds it, calling
// waiting (when given) once after a short wait so that the player can be told, and at most half a
// minute. Null when there is no such file or it cannot be locked; when the wait ran out, a lock not
// had (file_locked false), and the caller goes on without.
FileLock* file_lock(const char* name, void (*waiting)() = nullptr);
bool file_locked(FileLock* lock);  // the lock was had
// For a lock not had: waits once more (as long again at most) for the game that held the file then to
// let go of it, lets go of lock, and locks the file under name now.
FileLock* file_lock_again(FileLock* lock, const char* name, void (*waiting)() = nullptr);
void file_unlock(FileLock* lock);  // null: nothing

// ---- A save the player has been told of ----
// From save_decided to save_done a termination signal (a closed window, SIGTERM, Ctrl-C) does not end
// the game at once: the waits meanwhile end at once, the keys typed before it are still read (a key
// awaited after them ends the game there, with nothing more done), and save_done then ends the game,
// once the save is written, within the half second a signal is given.
void save_decided();
void save_done();

// ---- The game's folder and the files installed with the game ----
// Makes folder the current directory, where every game file is kept and looked for; with make, the
// folder and any missing folder above it are made first. "" when done, else why not (nothing changed).
std::string enter_folder(const char* folder, bool make);
// The player's own data folder for the game: $XDG_DATA_HOME/quendar, else ~/.local/share/quendar;
// "" when there is no home folder.
std::string user_folder();
// The path of the installed copy of a file shipped with the game (rules.txt), "" when there is none.
std::string installed_file(const char* name);

// ---- Board listing: the .brd files of the current directory, five to a row, through standard output ----
void list_boards();

}  // namespace plat
