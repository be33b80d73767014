// The top-ten tables, one file per colour count.
#pragma once

#include <cstdint>

// A name line of the table: at most 20 characters with its line end, and the terminator.
constexpr int kNameLine = 21;

extern char champs[10][kNameLine];   // names, each ending with its "\n"
extern std::int16_t highlevels[10];  // level reached by each entry
extern std::int16_t highscores[10];  // score of each entry, best first

bool InitHighScores();  // writes the default table of nocolours; false when it could not be written
void GetHighScores();   // loads the table of nocolours (defaults in memory when no file can be had)
bool PutHighScores();   // saves the table of nocolours; false when it could not be saved
// Saves the table of nocolours merged with what other games have left in it: under the file's lock
// the table is read again as it stands on disk, the entry (none when name is null) put in by the
// usual rule, and the whole saved. waiting (when given) is called once when another game's lock has
// kept it waiting a little. False when it could not be saved.
bool SaveHighScore(std::int16_t score, std::int16_t level, const char* name, void (*waiting)() = nullptr);
const char* HighScoreFile();  // the name of the table file of nocolours
// The place (0 to 9) a score takes in the table: the first entry with a lower score; -1 for none.
int TopTenPlace(std::int16_t newscore);
// Puts the entry at place; the entries from there on move down one, the tenth drops out. The name is
// kept with its line end, cut to 19 characters.
void InsertHighScore(int place, std::int16_t newscore, std::int16_t level, const char* name);
