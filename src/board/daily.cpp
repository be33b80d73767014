// The day's board: a seed from the date and the colour count, stirred by splitmix64; the depth's
// lights drawn without repeats; each given a count of presses in the solution, 1 to colours, and
// listed colours + 1 - count times in the press list, since colours + 1 presses of a light change
// nothing. The press list never names a light twice in a row with one colour, as the designer's.
#include "board/daily.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "board/rule.h"
#include "store/daystats.h"

namespace {

constexpr int kDepths[7] = {4, 5, 6, 7, 8, 10, 12};  // Monday to Sunday

class Deal {
public:
    explicit Deal(std::uint64_t seed) : state_(seed) {}
    // The next number of the splitmix64 sequence.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 to below bound.
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }

private:
    std::uint64_t state_;
};

}  // namespace

int Weekday(plat::Date date) {
    const long days = DayNumber(date);  // 2000-01-01 was a Saturday
    return static_cast<int>(((days + 5) % 7 + 7) % 7);
}

int DailyDepth(plat::Date date) { return kDepths[Weekday(date)]; }

BoardHeader DailyBoard(plat::Date date, int colours) {
    BoardHeader header{};
    std::snprintf(header.title, sizeof header.title, "Board of the day %04d-%02d-%02d", date.year, date.month,
                  date.day);
    header.version = 1;
    header.colours = colours;
    header.crlf = true;
    const auto seed = static_cast<std::uint64_t>((date.year * 100L + date.month) * 100L + date.day) * 4 +
                      static_cast<std::uint64_t>(colours);
    Deal deal(seed);
    int lights[kLights];  // light numbers, the first depth of them shuffled
    for (int k = 0; k < kLights; ++k) lights[k] = k + 1;
    const int depth = DailyDepth(date);
    for (int k = 0; k < depth; ++k) {
        const int pick = k + deal.below(kLights - k);
        std::swap(lights[k], lights[pick]);
        const int presses = 1 + deal.below(colours);
        header.presslist.append(static_cast<std::size_t>(colours + 1 - presses), LightCode(lights[k]));
    }
    return header;
}

std::string DailyName(plat::Date date) {
    char name[kBoardNameMost + 1];
    std::snprintf(name, sizeof name, "d%02d%02d%02d", date.year % 100, date.month, date.day);
    return name;
}

std::string ResultLine(plat::Date date, int colours, int presses, int par) {
    char line[96];
    std::snprintf(line, sizeof line, "DELUXE QUENDAR %04d-%02d-%02d, %d colour%s: %d press%s, par %d", date.year,
                  date.month, date.day, colours, colours == 1 ? "" : "s", presses, presses == 1 ? "" : "es", par);
    return line;
}

const char* ReadDay(const char* text, plat::Date today, plat::Date* day) {
    const bool shaped = std::strlen(text) == 10 && text[4] == '-' && text[7] == '-' &&
                        std::strspn(text, "0123456789") == 4 && std::strspn(text + 5, "0123456789") == 2 &&
                        std::strspn(text + 8, "0123456789") == 2;
    if (shaped) {
        day->year = std::atoi(text);
        day->month = std::atoi(text + 5);
        day->day = std::atoi(text + 8);
    }
    if (!shaped || !IsDate(*day)) return "is not a date of the form YYYY-MM-DD";
    if (DayNumber(*day) < 0) return "is before 2000-01-01, the first day with a board";
    if (DayNumber(*day) > DayNumber(today)) return "is after today: its board is not dealt yet";
    return nullptr;
}
