// The settings screen, menu choice 8: walks the colour count, the ON colours in play, the starting
// depth, the extra moves and the levels between extra lives, one at a time (SPACE steps the live value,
// ENTER accepts it), then writes quendar.cfg. Loading the file and its defaults live in settings.cpp.
#include <cstdint>

#include "core/console.h"
#include "core/fields.h"
#include "core/patterns.h"
#include "core/state.h"
#include "platform/platform.h"
#include "store/settings.h"
#include "store/settings_screen.h"

namespace {

constexpr int kSpace = 32;

// The columns a value takes when written with "%d".
int Width(int value) {
    int width = value < 0 ? 2 : 1;
    for (int rest = value / 10; rest != 0; rest /= 10) ++width;
    return width;
}

// One number setting: label and value on one row, SPACE adds 1 and wraps to the restart value when
// the wrap value is reached. A value outside the cycle (only a hand-edited file gives one) would never
// meet the wrap value, so it goes straight to the restart value instead. "%d " wipes the second digit
// of a two-digit value; a wider hand-edited value gets the extra blanks it needs.
void StepNumber(Field field, std::int16_t& value, int valuecol, int row, int wrap, int restart) {
    int shown = 0;
    int c;
    do {
        plat::move_cursor(valuecol, row);
        plat::set_tag(FieldTag(field));
        plat::con_printf("%d ", value);
        for (int extra = shown - Width(value) - 1; extra > 0; --extra) plat::con_printf(" ");
        plat::clear_tag();
        shown = Width(value);
        c = plat::read_key();
        if (c == kSpace) {
            Tune(kCueClick);
            if (value < restart || value >= wrap) {
                value = static_cast<std::int16_t>(restart);
            } else {
                value = static_cast<std::int16_t>(value + 1);
                if (value == wrap) value = static_cast<std::int16_t>(restart);
            }
        }
    } while (c != kEnter);
    Tune(kCueAccept);
}

// The next ON colour for slot i: one up, then five passes that wrap 16 to 1 and skip 7, 8 and the
// colours of the other two slots (all three slots count, also those not in play). A slot holding no
// colour of the cycle starts again from 1; a pass wraps anything above 15, which only a hand-edited
// neighbour slot can push it to.
std::int16_t NextColour(int i) {
    int value = lightcolour[i] + 1;
    if (lightcolour[i] < 1 || lightcolour[i] > 15) value = 16;
    for (int pass = 0; pass < 5; ++pass) {
        if (value >= 16) value = 1;
        if (value == 8) ++value;
        if (value == 7) ++value;
        if (value == lightcolour[1] && i != 1) ++value;
        if (value == lightcolour[2] && i != 2) ++value;
        if (value == lightcolour[3] && i != 3) ++value;
    }
    return static_cast<std::int16_t>(value);
}

void StepColour(int i) {
    int row = 2 * i + 3;
    plat::set_colour(7);
    plat::move_cursor(1, row);
    plat::con_printf("\"ON\" colour #%d: ", i);
    plat::set_colour(lightcolour[i]);
    plat::move_cursor(17, row);
    plat::set_tag(plat::swatch_tag(i));
    plat::con_printf("%c", LightGlyph(i));  // the swatch
    int c;
    do {
        c = plat::read_key();
        if (c == kSpace) {
            Tune(kCueClick);
            lightcolour[i] = NextColour(i);
        }
        plat::set_colour(lightcolour[i]);
        plat::move_cursor(17, row);
        plat::con_printf("%c", LightGlyph(i));  // the swatch
    } while (c != kEnter);
    plat::clear_tag();
    Tune(kCueAccept);
}

}  // namespace

void PutSettings() {
    // The keys the player types decide the save: a termination signal that comes while the screen
    // goes through keys typed ahead (behind the cues) lets them finish it and its save, and one that
    // finds no more keys typed ends the game there, nothing saved.
    plat::save_decided();
    plat::clear_screen();
    plat::set_colour(7);
    plat::move_cursor(1, 1);
    // Each half of the line stands for the key it names.
    plat::set_tag(plat::prompt_tag(kSpace));
    plat::con_printf("Press SPACE to change an option");
    plat::clear_tag();
    plat::con_printf(", ");
    plat::set_tag(plat::prompt_tag(kEnter));
    plat::con_printf("press ENTER to accept.");
    plat::clear_tag();
    plat::move_cursor(1, 3);
    plat::con_printf("Colours (difficulty): ");
    StepNumber(Field::kColours, nocolours, 23, 3, 4, 1);

    // The new count at once: raising it offers the added colours here. lightcolour has three ON slots,
    // whatever count a hand-edited file left behind.
    for (int i = 1; i <= nocolours && i <= 3; ++i) StepColour(i);
    plat::set_colour(7);

    plat::move_cursor(1, 11);
    plat::con_printf("Depth of starting level: ");
    StepNumber(Field::kFirstLevel, firstlevel, 26, 11, 16, 1);
    plat::move_cursor(1, 13);
    plat::con_printf("Number of extra moves allowed on each level: ");
    StepNumber(Field::kGrace, GRACE, 46, 13, 16, 2);
    plat::move_cursor(1, 15);
    plat::con_printf("Number of levels between extra lives: ");
    StepNumber(Field::kExtraLife, XLIFE, 39, 15, 16, 5);

    const bool saved = SaveSettings();
    plat::save_done();
    if (!saved) {
        // The new values stay in effect for this run; the player is told they will not outlive it,
        // and the message stands through a pause that keys typed ahead do not cut short.
        Statement(22);
        plat::con_printf("The settings could not be saved to quendar.cfg; they hold until you quit.");
        Hold();
        Pause();
    }
}
