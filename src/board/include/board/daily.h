// Today's board: one board for each calendar date and colour count, dealt the same on every machine
// and in every build by a generator of the game's own (64-bit integer arithmetic only, nothing of the
// standard library's engines or distributions, whose sequences may differ between libraries). It
// gets deeper over the week, Monday the shallowest and Sunday the deepest, and is kept as a board
// file named after its date. Also the line a player shares once it is solved.
#pragma once

#include <string>

#include "board/boardfile.h"
#include "platform/platform.h"

// 0 for Monday to 6 for Sunday, on the proleptic Gregorian calendar.
int Weekday(plat::Date date);

// The lights that the day's board asks to press: 4 on Mondays up to 12 on Sundays. Each is pressed 1
// to colours times in the solution, so par lies between the depth and colours times it.
int DailyDepth(plat::Date date);

// The day's board for a colour count (1 to 3): a normal-version board titled with its date.
BoardHeader DailyBoard(plat::Date date, int colours);

// Its board file's name without ".brd": "d" and the date as YYMMDD, "d261225".
std::string DailyName(plat::Date date);

// The date a player names ("2026-12-25") for the board of a past day: null with day set when it is a
// day from 2000-01-01 to today, else what is wrong with it ("is after today ...").
const char* ReadDay(const char* text, plat::Date today, plat::Date* day);

// "DELUXE QUENDAR 2026-12-25, 3 colours: 14 presses, par 12"
std::string ResultLine(plat::Date date, int colours, int presses, int par);
