// Saved-board play: menu choice 5, and the boards that start the game past its title (a board file
// named on the command line, a board from a code, today's board).
#pragma once

#include <functional>
#include <string>

#include "board/boardfile.h"
#include "platform/platform.h"

void BoardPlay();  // play a board file against its own best score

// Plays the board file (a name in the game's folder or any path) as choice 5 plays the file it is
// given, past the choice: updated in place when a record is made, and played all the same when it
// cannot be written, its record then reported as not saved. A file that no longer opens or is no
// board file is named with what is wrong. Ends after the ENTER prompt; the moves used when it was
// solved, else -1. shown is the name the messages give it; onsolved, when given, hears the moves
// used the moment the board is solved.
int PlayBoardFile(const char* filename, const char* shown, const std::function<void(int)>& onsolved = {});

// Keeps the puzzle as a board file of the game's folder named after its title (KeepBoard) and plays
// that file.
void PlayPuzzle(const BoardHeader& puzzle);

// Deals the day's board (today's, or a past day's) for the settings' colour count, keeps it as that
// day's board file (or plays that file again) and plays it, noting the day in the record of days;
// when it is solved, its result line goes to dailyresult and the record's statistics to dailystats.
void PlayDaily(plat::Date day);

// The result line of today's board once solved in this run ("DELUXE QUENDAR 2026-12-25, 3 colours:
// 14 presses, par 12"); empty before.
extern std::string dailyresult;
// The statistics of the day's colour count once the day's board is solved in this run, a line each
// ending in "\n"; empty before.
extern std::string dailystats;
