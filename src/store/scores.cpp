// The top-ten tables: one file per colour count ("highsco1.sav" to "highsco3.sav"), thirty lines of
// name, level and score for ten entries, best first. This file owns the format, the default table and
// the one table held in memory; the screens that show or change the table live elsewhere.
#include "store/scores.h"

#include <cstdio>
#include <cstring>

#include "core/linereader.h"
#include "core/numberreader.h"
#include "core/state.h"
#include "platform/platform.h"
#include "store/settings.h"

char champs[10][kNameLine];
std::int16_t highlevels[10];
std::int16_t highscores[10];

namespace {

constexpr int kNameRoom = kNameLine - 1;  // the characters an entry holds, its line end among them
constexpr int kNameMost = kNameLine - 2;  // the characters of a name itself, without its line end
// A level or score line: at most 7 characters with its line end (the level line is as wide as the
// score line, so that a level of 100 or more, which a long game reaches, reads back whole).
constexpr int kNumberLine = 8;
// The whole file is read to at most kReadMost characters, which a table the game writes (at most
// thirty lines of 21 and 7 characters) keeps within; a longer file is taken as ending there, so that
// a file whose lines run on for gigabytes loads as fast as any other.
constexpr long kReadMost = 30 * 128;

char filename[13];

// The file of the current colour count: "highsco1.sav" with the colour digit in place of the 1.
void BuildName() {
    std::strcpy(filename, "highsco1.sav");
    filename[7] = static_cast<char>('0' + nocolours);
}

// Entry k of the default table.
const char kChampName[] = "The Champ\n";
std::int16_t DefaultLevel(int k) { return static_cast<std::int16_t>(10 - k); }
std::int16_t DefaultScore(int k) { return static_cast<std::int16_t>((9 - k) * nocolours * 5); }

// The default table into names, levels and scores.
void FillDefaultTable(char (*names)[kNameLine], std::int16_t* levels, std::int16_t* scores) {
    for (int k = 0; k < 10; ++k) {
        std::strcpy(names[k], kChampName);
        levels[k] = DefaultLevel(k);
        scores[k] = DefaultScore(k);
    }
}

void SetDefaultTable() { FillDefaultTable(champs, highlevels, highscores); }

// The one writer of the format: the table given, as the file of the current colour count. One name
// to a line: the name up to its first line end, which ends the line; then its level and its score.
bool WriteTable(const char (*names)[kNameLine], const std::int16_t* levels, const std::int16_t* scores) {
    reading = plat::file_open(filename, "w", kReadMost);
    if (reading == nullptr) return false;
    for (int k = 0; k < 10; ++k) {
        int length = 0;
        while (length < kNameRoom && names[k][length] != '\0' && names[k][length] != '\n') ++length;
        plat::file_printf(reading, "%.*s\n", length, names[k]);
        plat::file_printf(reading, "%d\n", levels[k]);
        plat::file_printf(reading, "%d\n", scores[k]);
    }
    bool saved = plat::file_close(reading);
    reading = nullptr;
    return saved;
}

// One line of the table into line, terminated: at most most characters, the line end kept when it
// fits, the rest of a longer line dropped so that it shifts no later field. False when the file had
// nothing more to give; line is then left alone.
bool ReadField(char* line, int most, long* budget) {
    int count = ReadLine(reading, line, most, LineRest::kDropped, budget);
    if (count == 0) return false;
    line[count] = '\0';
    return true;
}

// A name as held always ends with its line end and fits its name line: the text read (up to its
// first zero) cut to kNameMost characters where needed, then "\n".
void KeepName(int k, const char* line) {
    std::size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') {
        std::memcpy(champs[k], line, length + 1);
        return;
    }
    if (length > kNameMost) length = kNameMost;
    std::memcpy(champs[k], line, length);
    champs[k][length] = '\n';
    champs[k][length + 1] = '\0';
}

// How many entries of the table in memory are this one: its score, its level and its name.
int Copies(std::int16_t score, std::int16_t level, const char* name) {
    char held[21];
    std::snprintf(held, sizeof held, "%.19s\n", name);
    int copies = 0;
    for (int k = 0; k < 10; ++k)
        if (highscores[k] == score && highlevels[k] == level && std::strcmp(champs[k], held) == 0) ++copies;
    return copies;
}

}  // namespace

bool InitHighScores() {
    BuildName();
    // The default table is written from a copy of its own: the table in memory stays as it is.
    char names[10][kNameLine];
    std::int16_t levels[10];
    std::int16_t scores[10];
    FillDefaultTable(names, levels, scores);
    return WriteTable(names, levels, scores);
}

void GetHighScores() {
    BuildName();
    reading = plat::file_open(filename, "r");
    if (reading == nullptr && InitHighScores()) reading = plat::file_open(filename, "r");
    // Whatever the file cannot give (no file at all, or a file cut short) is the default table's.
    SetDefaultTable();
    if (reading == nullptr) return;
    char line[kNameLine];
    long budget = kReadMost;
    for (int k = 0; k < 10; ++k) {
        if (ReadField(line, kNameLine - 1, &budget)) KeepName(k, line);
        if (ReadField(line, kNumberLine - 1, &budget)) highlevels[k] = ReadNumber(line);
        if (ReadField(line, kNumberLine - 1, &budget)) highscores[k] = ReadNumber(line);
    }
    plat::file_close(reading);
    reading = nullptr;
}

bool PutHighScores() {
    BuildName();
    return WriteTable(champs, highlevels, highscores);
}

bool SaveHighScore(std::int16_t newscore, std::int16_t level, const char* name, void (*waiting)()) {
    BuildName();
    plat::FileLock* lock = plat::file_lock(filename, waiting);
    GetHighScores();
    if (name != nullptr) InsertHighScore(TopTenPlace(newscore), newscore, level, name);
    const int kept = name != nullptr ? Copies(newscore, level, name) : 0;
    bool saved = PutHighScores();
    // Without the lock (another game held it past the wait, or there was no file to lock yet) the
    // game that held it may still write the table it read before this entry: once it has let go,
    // the table is read again, and an entry it dropped that still earns its place is put back.
    if (!plat::file_locked(lock) && saved && kept > 0) {
        lock = plat::file_lock_again(lock, filename, waiting);
        for (int again = 0; saved && again < 3; ++again) {
            GetHighScores();
            if (Copies(newscore, level, name) >= kept || TopTenPlace(newscore) < 0) break;
            InsertHighScore(TopTenPlace(newscore), newscore, level, name);
            saved = PutHighScores();
        }
    }
    plat::file_unlock(lock);
    return saved;
}

const char* HighScoreFile() {
    BuildName();
    return filename;
}

int TopTenPlace(std::int16_t newscore) {
    for (int i = 0; i < 10; ++i)
        if (highscores[i] < newscore) return i;
    return -1;
}

void InsertHighScore(int place, std::int16_t newscore, std::int16_t level, const char* name) {
    if (place < 0 || place > 9) return;
    for (int i = 9; i > place; --i) {
        highscores[i] = highscores[i - 1];
        highlevels[i] = highlevels[i - 1];
        std::memcpy(champs[i], champs[i - 1], sizeof champs[i]);
    }
    highscores[place] = newscore;
    highlevels[place] = level;
    std::snprintf(champs[place], sizeof champs[place], "%.*s\n", kNameMost, name);
}
