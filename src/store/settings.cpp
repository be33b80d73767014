// The settings that shape play and their file quendar.cfg: seven decimal lines (the three ON colours,
// the colour count, the starting depth, the extra moves per level, the levels between extra lives).
// Loaded once at start-up, created with the defaults when missing. The settings screen writes it again.
#include "store/settings.h"

#include "core/state.h"
#include "platform/platform.h"

std::int16_t nocolours = 1;
std::int16_t lightcolour[4] = {8, 9, 12, 14};
std::int16_t firstlevel = 1;
std::int16_t GRACE = 8;
std::int16_t XLIFE = 5;

namespace {

constexpr const char* kSettingsFile = "quendar.cfg";
constexpr std::int16_t kOffColour = 8;
constexpr std::int16_t kDefaultColours[4] = {8, 9, 12, 14};
constexpr std::int16_t kDefaultNocolours = 1;
constexpr std::int16_t kDefaultFirstlevel = 1;
constexpr std::int16_t kDefaultGrace = 8;
constexpr std::int16_t kDefaultXlife = 5;

// Reads one whole line of the file, however long, and converts its start leniently: leading blanks,
// an optional sign, decimal digits up to the first other character (no digits: 0), held within the
// 16-bit range. False when the file has no line left.
bool ReadValueLine(plat::File* file, int* value) {
    int c = plat::file_getc(file);
    if (c < 0) return false;
    while (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') c = plat::file_getc(file);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = plat::file_getc(file);
    }
    long number = 0;
    while (c >= '0' && c <= '9') {
        if (number <= 32768) number = number * 10 + (c - '0');
        c = plat::file_getc(file);
    }
    if (negative) number = -number;
    if (number > 32767) number = 32767;
    if (number < -32768) number = -32768;
    *value = static_cast<int>(number);
    while (c >= 0 && c != '\n') c = plat::file_getc(file);  // the rest of the line
    return true;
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
    for (int& value : values)
        if (!ReadValueLine(reading, &value)) break;
    plat::file_close(reading);
    reading = nullptr;

    lightcolour[0] = kOffColour;
    for (int k = 1; k <= 3; ++k) lightcolour[k] = static_cast<std::int16_t>(values[k - 1]);
    for (int k = 1; k <= 3; ++k) SettleOnColour(k);
    nocolours = static_cast<std::int16_t>(values[3] >= 1 && values[3] <= 3 ? values[3] : kDefaultNocolours);
    firstlevel = static_cast<std::int16_t>(values[4] >= 1 ? values[4] : kDefaultFirstlevel);
    GRACE = static_cast<std::int16_t>(values[5] >= 1 ? values[5] : kDefaultGrace);
    XLIFE = static_cast<std::int16_t>(values[6] >= 1 ? values[6] : kDefaultXlife);
}

bool InitSettings() {
    for (int k = 0; k <= 3; ++k) lightcolour[k] = kDefaultColours[k];
    nocolours = kDefaultNocolours;
    firstlevel = kDefaultFirstlevel;
    GRACE = kDefaultGrace;
    XLIFE = kDefaultXlife;
    return SaveSettings();
}

bool SaveSettings() {
    reading = plat::file_open(kSettingsFile, "w");
    if (reading == nullptr) return false;
    plat::file_printf(reading, "%d\n%d\n%d\n%d\n%d\n%d\n%d\n", lightcolour[1], lightcolour[2], lightcolour[3],
                      nocolours, firstlevel, GRACE, XLIFE);
    bool written = plat::file_close(reading);
    reading = nullptr;
    return written;
}
