// The settings loader on any quendar.cfg. After loading, every value is one the game can run with:
// a colour count of 1 to 3, the OFF colour 8, three ON colours from 1 to 15 that are neither 7 nor 8
// and differ from each other, and a starting depth, extra moves and levels between lives from 1 to
// 999. A line whose leading number is already such a value keeps it (a larger count gives 999).
// Loading an existing file never writes it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/headless.h"
#include "store/settings.h"
#include "support/harness.h"

namespace {

// The leading number of each line as the loader takes it (blanks, a sign, digits held within 16 bits)
// from the line's first 32 characters, CR LF counting as one. CR LF ends a line like LF.
std::vector<long> leading_numbers(const std::string& raw) {
    std::string file;
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) file += raw[i];
    std::vector<long> values;
    std::size_t at = 0;
    while (at < file.size() && values.size() < 7) {
        std::size_t end = file.find('\n', at);
        std::string line = file.substr(at, end == std::string::npos ? std::string::npos : end - at).substr(0, 32);
        at = end == std::string::npos ? file.size() : end + 1;
        std::size_t i = 0;
        while (i < line.size() &&
               (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\v' || line[i] == '\f'))
            ++i;
        bool negative = false;
        if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
        long number = 0;
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
            if (number <= 32768) number = number * 10 + (line[i] - '0');
        if (negative) number = -number;
        values.push_back(number > 32767 ? 32767 : number < -32768 ? -32768 : number);
    }
    return values;
}

bool on_colour(int c) { return c >= 1 && c <= 15 && c != 7 && c != 8; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string file(reinterpret_cast<const char*>(bytes), size);
    support::Harness h;
    support::write_file("quendar.cfg", file);
    h.run([] { GetSettings(); });

    FUZZ_CHECK(nocolours >= 1 && nocolours <= 3, "nocolours %d", nocolours);
    FUZZ_CHECK(lightcolour[0] == 8, "OFF colour %d", lightcolour[0]);
    for (int k = 1; k <= 3; ++k) FUZZ_CHECK(on_colour(lightcolour[k]), "ON colour %d is %d", k, lightcolour[k]);
    FUZZ_CHECK(lightcolour[1] != lightcolour[2] && lightcolour[1] != lightcolour[3] && lightcolour[2] != lightcolour[3],
               "ON colours %d %d %d", lightcolour[1], lightcolour[2], lightcolour[3]);
    FUZZ_CHECK(firstlevel >= 1 && firstlevel <= 999 && GRACE >= 1 && GRACE <= 999 && XLIFE >= 1 && XLIFE <= 999,
               "firstlevel %d GRACE %d XLIFE %d", firstlevel, GRACE, XLIFE);
    FUZZ_CHECK(support::read_file("quendar.cfg") == file, "loading rewrote the file");

    // What each line gives, where the whole file lies within what the loader reads of any file.
    if (file.size() > 7 * 128) return 0;
    std::vector<long> v = leading_numbers(file);
    auto count = [](long value) { return std::min(value, 999L); };
    if (v.size() > 0 && on_colour(static_cast<int>(v[0])))
        FUZZ_CHECK(lightcolour[1] == v[0], "a valid first colour %ld became %d", v[0], lightcolour[1]);
    if (v.size() > 3 && v[3] >= 1 && v[3] <= 3) FUZZ_CHECK(nocolours == v[3], "count %ld became %d", v[3], nocolours);
    if (v.size() > 4 && v[4] >= 1) FUZZ_CHECK(firstlevel == count(v[4]), "depth %ld became %d", v[4], firstlevel);
    if (v.size() > 5 && v[5] >= 1) FUZZ_CHECK(GRACE == count(v[5]), "extra moves %ld became %d", v[5], GRACE);
    if (v.size() > 6 && v[6] >= 1) FUZZ_CHECK(XLIFE == count(v[6]), "lives every %ld became %d", v[6], XLIFE);
    return 0;
}
