// The record of today's boards: per colour count a file of three lines a day, oldest day first:
//   the date as YYYY-MM-DD, the presses over par of its first solve (-1 while unsolved), and 1 when
//   that solve was made on the board's own date, else 0.
// Read leniently through the one line reader and number reader, bounded by kDayRecordsMost days;
// blank lines (an in-place rewrite's padding) are passed over. Saved whole, as every file is.
#include "store/daystats.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/linereader.h"
#include "core/numberreader.h"

namespace {

constexpr int kLineMost = 16;  // a line of the record: at most 15 characters with its line end
constexpr long kReadMost = static_cast<long>(kDayRecordsMost) * 3 * 32;

char filename[16];

// One line, terminated, its rest dropped; false at the end of the file. Blank lines are passed over.
bool NextLine(plat::File* file, char* line, long* budget) {
    for (;;) {
        int count = ReadLine(file, line, kLineMost - 1, LineRest::kDropped, budget);
        if (count == 0) return false;
        line[count] = '\0';
        if (std::strspn(line, " \r\n") != static_cast<std::size_t>(count)) return true;
    }
}

// "2026-12-25" (leniently: three numbers, each after the last one's end).
plat::Date ReadDate(const char* text) {
    plat::Date day{};
    day.year = ReadNumber(text);
    const char* rest = std::strchr(text, '-');
    day.month = rest == nullptr ? 0 : ReadNumber(rest + 1, Leading::kBlanks);
    rest = rest == nullptr ? nullptr : std::strchr(rest + 1, '-');
    day.day = rest == nullptr ? 0 : ReadNumber(rest + 1, Leading::kBlanks);
    return day;
}

bool Before(const DayRecord& a, const DayRecord& b) { return DayNumber(a.day) < DayNumber(b.day); }

bool PutDays(int colours, const std::vector<DayRecord>& days) {
    plat::File* file = plat::file_open(DayStatsFile(colours), "w", kReadMost);
    if (file == nullptr) return false;
    for (const DayRecord& record : days)
        plat::file_printf(file, "%04d-%02d-%02d\n%d\n%d\n", record.day.year, record.day.month, record.day.day,
                          record.overpar, record.ontheday ? 1 : 0);
    return plat::file_close(file);
}

}  // namespace

long DayNumber(plat::Date day) {
    int year = day.year - (day.month <= 2 ? 1 : 0);
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yoe = year - era * 400;
    const long doy = (153L * (day.month + (day.month > 2 ? -3 : 9)) + 2) / 5 + day.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 730425;  // 730425: the days from 0000-03-01 to 2000-01-01
}

bool IsDate(plat::Date day) {
    static constexpr int kMonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day.month < 1 || day.month > 12 || day.day < 1 || day.day > kMonthDays[day.month - 1]) return false;
    const bool leap = (day.year % 4 == 0 && day.year % 100 != 0) || day.year % 400 == 0;
    return day.month != 2 || day.day <= 28 || leap;
}

const char* DayStatsFile(int colours) {
    std::snprintf(filename, sizeof filename, "daily%d.sav", colours);
    return filename;
}

std::vector<DayRecord> GetDays(int colours) {
    std::vector<DayRecord> days;
    plat::File* file = plat::file_open(DayStatsFile(colours), "r");
    if (file == nullptr) return days;
    long budget = kReadMost;
    char line[kLineMost];
    while (static_cast<int>(days.size()) < kDayRecordsMost && NextLine(file, line, &budget)) {
        DayRecord record;
        record.day = ReadDate(line);
        if (NextLine(file, line, &budget)) record.overpar = std::max<int>(-1, ReadNumber(line));
        if (NextLine(file, line, &budget)) record.ontheday = record.overpar >= 0 && ReadNumber(line) == 1;
        if (IsDate(record.day)) days.push_back(record);
    }
    plat::file_close(file);
    // One record a day, in order: of two for one date the first solved (else the first) stands.
    std::stable_sort(days.begin(), days.end(), Before);
    std::vector<DayRecord> kept;
    for (const DayRecord& record : days) {
        if (!kept.empty() && DayNumber(kept.back().day) == DayNumber(record.day)) {
            if (kept.back().overpar < 0 && record.overpar >= 0) kept.back() = record;
            continue;
        }
        kept.push_back(record);
    }
    return kept;
}

bool NoteDay(int colours, plat::Date day, int overpar, bool ontheday, std::vector<DayRecord>* noted) {
    plat::FileLock* lock = plat::file_lock(DayStatsFile(colours));
    std::vector<DayRecord> days = GetDays(colours);
    DayRecord fresh;
    fresh.day = day;
    auto at = std::lower_bound(days.begin(), days.end(), fresh, Before);
    const bool known = at != days.end() && DayNumber(at->day) == DayNumber(day);
    if (!known) at = days.insert(at, fresh);
    const bool solved = overpar >= 0 && at->overpar < 0;  // its first solve
    if (solved) {
        at->overpar = overpar;
        at->ontheday = ontheday;
    }
    const bool saved = (known && !solved) || PutDays(colours, days);
    plat::file_unlock(lock);
    if (noted != nullptr) *noted = std::move(days);
    return saved;
}

DayStats CountDays(const std::vector<DayRecord>& days, plat::Date today) {
    DayStats stats;
    long run = 0;
    long last = 0;  // the day number of the run's last day
    const long now = DayNumber(today);
    for (const DayRecord& record : days) {
        ++stats.played;
        if (record.overpar < 0) continue;
        ++stats.solved;
        if (record.overpar == 0) ++stats.atpar;
        ++stats.over[static_cast<std::size_t>(std::min(record.overpar, 3))];
        if (!record.ontheday) continue;
        const long number = DayNumber(record.day);
        run = run > 0 && number == last + 1 ? run + 1 : 1;
        last = number;
        stats.longest = std::max(stats.longest, static_cast<int>(run));
    }
    stats.streak = run > 0 && (last == now || last == now - 1) ? static_cast<int>(run) : 0;
    return stats;
}

std::vector<std::string> DayStatsLines(const DayStats& stats) {
    char line[160];
    std::vector<std::string> lines;
    std::snprintf(line, sizeof line, "Played %d, solved %d, at par %d. Streak %d, longest %d.", stats.played,
                  stats.solved, stats.atpar, stats.streak, stats.longest);
    lines.emplace_back(line);
    std::snprintf(line, sizeof line, "Presses over par: at par %d, +1 %d, +2 %d, +3 or more %d.", stats.over[0],
                  stats.over[1], stats.over[2], stats.over[3]);
    lines.emplace_back(line);
    return lines;
}
