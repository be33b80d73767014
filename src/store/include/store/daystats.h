// The record of today's boards, one file per colour count ("daily1.sav" to "daily3.sav"): each day
// whose board was played, whether and how far over par it was solved, and whether on its own day;
// and the statistics made of it (days played and solved, solves at par, the streaks, the presses
// over par). This file owns the format and the counting; what is printed where is the caller's.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/platform.h"

// One day's board as the record keeps it.
struct DayRecord {
    plat::Date day{};
    int overpar = -1;       // presses over par of its first solve; -1 while it is not solved
    bool ontheday = false;  // that first solve was made on the board's own date
};

// What the record of one colour count adds up to, as of a given date.
struct DayStats {
    int played = 0;
    int solved = 0;
    int atpar = 0;
    int streak = 0;             // days solved on their own day in a row, up to that date or the day before
    int longest = 0;            // the most such days in a row ever
    std::array<int, 4> over{};  // solves at par, +1, +2, and +3 or more
};

inline constexpr int kDayRecordsMost = 40000;  // a record is read to this many days at most

const char* DayStatsFile(int colours);  // "daily1.sav" for one colour

// The days of a colour count's record, oldest first, one per date; empty when there is no file. Lenient
// and bounded as every reader of the game's files: a damaged line reads as a number, a date that is no
// date is left out, and no more than kDayRecordsMost days are taken.
std::vector<DayRecord> GetDays(int colours);

// Notes the day's board as played (when it is not in the record yet) and, with overpar 0 or more, as
// solved by that many presses over par unless it was solved before: a day counts once, by its first
// solve. Saved under the file's lock, read again as it stands. False when it could not be saved.
// noted, when given, gets the record's days as they stand after the note.
bool NoteDay(int colours, plat::Date day, int overpar, bool ontheday, std::vector<DayRecord>* noted = nullptr);

// The statistics of days as of today.
DayStats CountDays(const std::vector<DayRecord>& days, plat::Date today);

// "Played 12, solved 11, at par 7. Streak 5, longest 9." and the table of presses over par.
std::vector<std::string> DayStatsLines(const DayStats& stats);

// Days since 2000-01-01 (0), on the proleptic Gregorian calendar.
long DayNumber(plat::Date day);
// Whether the date is a day of the calendar.
bool IsDate(plat::Date day);
