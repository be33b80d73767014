// The normal game: level after level of deeper scrambles, each within a move budget, with score, lives
// and extra lives, and at the end the top-ten entry under a typed name. The board, the moves and the
// table's file belong to their own modules; this file runs the game over them.
#include <cstring>

#include "board/boardscreen.h"
#include "board/grid.h"
#include "board/moves.h"
#include "board/scramble.h"
#include "core/console.h"
#include "core/state.h"
#include "modes/normal.h"
#include "platform/platform.h"
#include "store/scores.h"
#include "store/settings.h"

namespace {

constexpr char kBlock = '\xDB';  // full block
constexpr char kOmega = '\xEA';  // the mark of one life

// The lives row has room for nine marks (columns 62 to 79); a life beyond the ninth is counted but not
// drawn, so that no mark runs off the bottom row and scrolls the screen.
constexpr int kLivesShown = 9;

// The mark of life n (counted from 1) at column 60 + 2n of row 25, through console output.
void LifeMark(int n, int colour) {
    if (n < 1 || n > kLivesShown) return;
    plat::move_cursor(60 + 2 * n, 25);
    plat::set_colour(colour);
    plat::con_printf("%c ", kOmega);
}

// A value that changes in place, at (67, row). Five blanks go first, not two, so that a budget of
// three digits (three colours from level 31 with the default extra moves) falling to 99 leaves no
// stale digit ("990"); nothing else stands on the row behind the value, so a smaller value looks the
// same either way.
void Field(int row, int colour, std::int16_t value) {
    plat::move_cursor(67, row);
    plat::set_colour(colour);
    plat::con_printf("     \b\b\b\b\b%d", value);
}

void Message(const char* text) {
    Statement(22);
    plat::std_printf("%s", text);
}

}  // namespace

void PlayGame() {
    std::int16_t LEVELS = 0;
    std::int16_t depth = 0;
    unsigned char button = 0;
    char playername[21] = {};
    std::int16_t tempscore[10];
    std::int16_t templevels[10];
    char tempname[10][21];

    // The settings screen offers 1 to 15 levels and 5 to 15 levels between lives; a hand-edited file
    // below 1 plays as 1 rather than dividing by zero or asking for a replay of no board file.
    const std::int16_t xlife = XLIFE >= 1 ? XLIFE : 1;
    const std::int16_t startlevel = firstlevel >= 1 ? firstlevel : 1;

    plat::clear_screen();
    score = 0;
    levels = startlevel;
    lives = static_cast<std::int16_t>(levels / xlife + 3);

    for (;;) {
        LEVELS = nocolours == 1 && levels >= 17 ? 17 : levels;
        depth = static_cast<std::int16_t>(nocolours * LEVELS + GRACE);

        InitBoard();
        DisplayBoard();
        GenerateGame(levels);

        plat::set_colour(7);
        plat::move_cursor(1, 8);
        plat::con_printf("ACTIVE COLOURS:");
        for (int k = 1; k <= nocolours && k <= 3; ++k) {
            plat::set_colour(lightcolour[k]);
            plat::move_cursor(5, 8 + 2 * k);
            plat::con_printf("%c", kBlock);
        }
        plat::set_colour(7);

        do {
            Field(2, 7, depth);
            button = GetMove();
            if (button == '.') break;
            plat::move_cursor(77, 19);
            plat::std_printf(" \b%c", board[movey][movex]);
            --depth;
        } while (!Check() && depth != 0);

        if (Check()) {
            Tune(1);
            score = static_cast<std::int16_t>(score + depth);
            Field(2, 135, depth);
            if (levels % xlife == 0) {
                LifeMark(lives + 1, 135);
                ++lives;
            }
            ++levels;
            Message("Success!  We will proceed to greater challenges . . .");
            plat::wait_ms(1100);
            plat::move_cursor(67, 2);
            plat::set_colour(7);
            plat::con_printf("   ");
            plat::move_cursor(67, 1);
            plat::set_colour(135);
            plat::con_printf("   \b\b\b%d", score);
            plat::wait_ms(1100);
            LifeMark(lives, 7);
            plat::set_colour(7);
        } else if (depth == 0) {
            Tune(2);
            --lives;
            LifeMark(lives + 1, 135);
            Field(2, 135, depth);
            Message("There has been a loss of life.  Let us bow our heads . . .");
            Hold();
            if (lives + 1 <= kLivesShown) {
                plat::move_cursor(2 * lives + 62, 25);
                plat::set_colour(135);
                plat::std_printf("  ");
            }
            if (lives <= 0) break;
        } else {
            break;  // "." ends the game with no life lost
        }
    }

    // Game over: the table of this colour count, a place for a score that beats an entry, the save.
    GetHighScores();
    std::memcpy(tempscore, highscores, sizeof tempscore);
    std::memcpy(templevels, highlevels, sizeof templevels);
    std::memcpy(tempname, champs, sizeof tempname);
    Field(2, 7, depth);

    int place = -1;
    for (int i = 0; i < 10; ++i) {
        if (highscores[i] < score) {
            place = i;
            break;
        }
    }
    if (place >= 0) {
        Message("While you are no longer competing, you have established yourself . . .");
        Hold();
        Message("as one of the greatest of all time!!!!");
        Hold();
        Statement(22);
        plat::std_printf("You are #%d on the top ten list!!!", place + 1);
        Hold();
        Message("Please enter your name, oh worthy one: ");
        GetString(20, 0, playername);
        std::strcat(playername, "\n");

        highscores[place] = score;
        highlevels[place] = levels;
        std::strcpy(champs[place], playername);
        for (int i = place + 1; i < 10; ++i) {
            highscores[i] = tempscore[i - 1];
            highlevels[i] = templevels[i - 1];
            std::memcpy(champs[i], tempname[i - 1], sizeof champs[i]);
        }
    }
    if (!PutHighScores()) {
        Message("The top ten list could not be saved . . .");
        Hold();
    }

    DisplayBoard();
    Statement(22);
    plat::set_colour(7);
    plat::std_printf("                                    GAME OVER");
    Pause();
}
