// The top-ten screen: the table of the current colour count, the champion set apart between two rows
// of asterisks, entries 2 to 5 in red on the left and 6 to 10 in cyan on the right. Loading the table
// (and creating its file) is the score store's; this file only shows it.
#include "core/console.h"
#include "platform/platform.h"
#include "store/scores.h"
#include "store/settings.h"
#include "store/topten.h"

namespace {

// The heading takes the highest ON colour in play; a colour count outside 1 to 3 has none, and light
// grey stands in for it.
int HeadingColour() { return nocolours >= 1 && nocolours <= 3 ? lightcolour[nocolours] : 7; }

void Entry(int n, int row, int numbercol, int namecol, int levelcol, int scorecol) {
    plat::move_cursor(numbercol, row);
    plat::con_printf("%d", n);
    plat::move_cursor(namecol, row);
    plat::con_printf("%s", champs[n - 1]);
    plat::move_cursor(levelcol, row);
    plat::con_printf("%d", highlevels[n - 1]);
    plat::move_cursor(scorecol, row);
    plat::con_printf("%d", highscores[n - 1]);
}

}  // namespace

void TopTen() {
    GetHighScores();
    plat::clear_screen();

    plat::set_colour(HeadingColour());
    plat::move_cursor(60, 2);
    plat::con_printf("HIGH SCORES FOR");
    plat::move_cursor(60, 3);
    plat::con_printf(" %d-COLOUR MODE", nocolours);

    plat::set_colour(12);
    plat::move_cursor(2, 2);
    plat::con_printf("********************");
    plat::move_cursor(2, 3);
    plat::con_printf("%s", champs[0]);
    plat::move_cursor(27, 3);
    plat::con_printf("%d", highlevels[0]);
    plat::move_cursor(32, 3);
    plat::con_printf("%d", highscores[0]);
    plat::move_cursor(2, 4);
    plat::con_printf("********************");

    plat::set_colour(4);
    for (int n = 2; n <= 5; ++n) Entry(n, n + 7, 21, 25, 50, 55);
    plat::set_colour(3);
    for (int n = 6; n <= 10; ++n) Entry(n, n + 12, 43, 47, 72, 77);

    plat::set_colour(7);
    Pause();
}
