// The settings that shape play and their file quendar.cfg: seven decimal lines (the three ON colours,
// the colour count, the starting depth, the extra moves per level, the levels between extra lives).
// Loaded once at start-up, created with the defaults when missing. The settings screen writes it again.
#include "store/settings.h"

#include <string_view>

#include "core/linereader.h"
#include "core/numberreader.h"
#include "core/state.h"
#include "platform/platform.h"

namespace {

// The defaults: what a first start writes, what a missing or unplayable line of the file falls back
// to, and what the variables hold before the file is read.
constexpr std::int16_t kDefaultColours[4] = {kOffColour, 9, 12, 14};
constexpr std::int16_t kDefaultNocolours = 1;
constexpr std::int16_t kDefaultFirstlevel = 1;
constexpr std::int16_t kDefaultGrace = 8;
constexpr std::int16_t kDefaultXlife = 5;

}  // namespace

std::int16_t nocolours = kDefaultNocolours;
std::int16_t lightcolour[4] = {kDefaultColours[0], kDefaultColours[1], kDefaultColours[2], kDefaultColours[3]};
std::int16_t firstlevel = kDefaultFirstlevel;
std::int16_t GRACE = kDefaultGrace;
std::int16_t XLIFE = kDefaultXlife;

namespace {

constexpr const char* kSettingsFile = "quendar.cfg";

// A value line: the number is read from its first kValueMost characters, the rest of a longer line
// is dropped. The whole file is read to at most kReadMost characters, which every file the game or a
// player writes keeps far within; a longer one is taken as ending there, so that a file whose lines
// run on for gigabytes loads as fast as any other.
constexpr int kValueMost = 32;
constexpr long kReadMost = 7 * 128;

// What a hand-edited file may set each count to. The normal game's move budget is colours x level +
// extra moves in 16 bits (the level held at 17 with one colour): with three colours at this top it
// starts at 3 x 999 + 999 = 3996, so it can neither wrap nor start at zero or below, and thousands of
// levels can still be climbed above it. The levels between extra lives enter no budget and share the
// top so that every count stays as wide as the others. The settings screen's cycles lie far within.
constexpr std::int16_t kMostCount = 999;

// A count setting as the game can play it: below 1 the default, above the top the top.
std::int16_t Count(int value, std::int16_t fallback) {
    if (value < 1) return fallback;
    return value > kMostCount ? kMostCount : static_cast<std::int16_t>(value);
}

bool ValidOnColour(int colour) { return colour >= 1 && colour <= 15 && colour != 7 && colour != 8; }

// ON colour k when it is valid and differs from the ON colours before it; otherwise the first valid
// colour that neither of the other two holds.
void SettleOnColour(int k) {
    bool clash = false;
    for (int j = 1; j < k; ++j)
        if (lightcolour[j] == lightcolour[k]) clash = true;
    if (ValidOnColour(lightcolour[k]) && !clash) return;
    for (int colour = 1; colour <= 15; ++colour) {
        if (!ValidOnColour(colour)) continue;
        bool taken = false;
        for (int j = 1; j <= 3; ++j)
            if (j != k && lightcolour[j] == colour) taken = true;
        if (!taken) {
            lightcolour[k] = static_cast<std::int16_t>(colour);
            return;
        }
    }
}

}  // namespace

void GetSettings() {
    reading = plat::file_open(kSettingsFile, "r");
    if (reading == nullptr) {
        InitSettings();  // the defaults are in effect even when the new file could not be written
        return;
    }
    // File order; a missing line leaves the default, a value the game cannot run with is replaced.
    int values[7] = {kDefaultColours[1], kDefaultColours[2], kDefaultColours[3], kDefaultNocolours,
                     kDefaultFirstlevel, kDefaultGrace,      kDefaultXlife};
    long budget = kReadMost;
    char line[kValueMost];
    for (int& value : values) {
        int count = ReadLine(reading, line, kValueMost, LineRest::kDropped, &budget);
        if (count == 0) break;
        value = ReadNumber(std::string_view(line, static_cast<std::size_t>(count)));
    }
    plat::file_close(reading);
    reading = nullptr;

    lightcolour[0] = kOffColour;
    for (int k = 1; k <= 3; ++k) lightcolour[k] = static_cast<std::int16_t>(values[k - 1]);
    for (int k = 1; k <= 3; ++k) SettleOnColour(k);
    nocolours = static_cast<std::int16_t>(values[3] >= 1 && values[3] <= 3 ? values[3] : kDefaultNocolours);
    firstlevel = Count(values[4], kDefaultFirstlevel);
    GRACE = Count(values[5], kDefaultGrace);
    XLIFE = Count(values[6], kDefaultXlife);
}

void SetDefaultSettings() {
    for (int k = 0; k <= 3; ++k) lightcolour[k] = kDefaultColours[k];
    nocolours = kDefaultNocolours;
    firstlevel = kDefaultFirstlevel;
    GRACE = kDefaultGrace;
    XLIFE = kDefaultXlife;
}

bool InitSettings() {
    SetDefaultSettings();
    return SaveSettings();
}

// Under the file's lock, so that of two games saving together the later one's settings stand whole.
bool SaveSettings() {
    plat::FileLock* lock = plat::file_lock(kSettingsFile);
    reading = plat::file_open(kSettingsFile, "w", kReadMost);
    bool written = reading != nullptr;
    if (written) {
        plat::file_printf(reading, "%d\n%d\n%d\n%d\n%d\n%d\n%d\n", lightcolour[1], lightcolour[2], lightcolour[3],
                          nocolours, firstlevel, GRACE, XLIFE);
        written = plat::file_close(reading);
        reading = nullptr;
    }
    plat::file_unlock(lock);
    return written;
}
