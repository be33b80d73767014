// The normal game: level after level of deeper scrambles, each within a move budget, with score, lives
// and extra lives, and at the end the top-ten entry under a typed name. The board, its screen, the
// moves and the tables belong to their own modules; this file runs the game over them.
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

// The remaining moves take five blanks, not two, so that a budget of three digits (three colours
// from level 31 with the default extra moves) falling to 99 leaves no stale digit ("990").
constexpr int kMovesBlanks = 5;
constexpr int kScoreBlanks = 3;

// How a level ended.
enum class Ending { kSolved, kSpent, kQuit };

void Message(const char* text) {
    Statement(22);
    plat::std_printf("%s", text);
}

// The move loop of one level, from a budget of depth moves; depth is left at the moves not used.
Ending PlayLevel(std::int16_t& depth) {
    unsigned char button = 0;
    do {
        ShowValue(Field::kMoves, kMovesBlanks, depth, kLabelColour);
        button = GetMove();
        if (button == '.') break;
        ShowLastMove(board[movey][movex]);
        --depth;
    } while (!Check() && depth != 0);
    if (Check()) return Ending::kSolved;
    return depth == 0 ? Ending::kSpent : Ending::kQuit;
}

// A solved level: the moves left go to the score, every xlife-th level gives a life, and the level
// rises; the new values blink for a moment.
void Solved(std::int16_t depth, std::int16_t xlife) {
    Tune(kCueAccept);
    score = static_cast<std::int16_t>(score + depth);
    ShowValue(Field::kMoves, kMovesBlanks, depth, kBlinking);
    if (levels % xlife == 0) {
        ++lives;
        ShowLifeMark(lives, kBlinking);
    }
    ++levels;
    Message("Success!  We will proceed to greater challenges . . .");
    plat::wait_ms(1100);
    ClearValue(Field::kMoves, 3, kLabelColour);
    ShowValue(Field::kScore, kScoreBlanks, score, kBlinking);
    plat::wait_ms(1100);
    ShowLifeMark(lives, kLabelColour);
    plat::set_colour(kLabelColour);
}

// A spent budget: the lost life blinks, then its mark is wiped.
void LifeLost(std::int16_t depth) {
    Tune(kCueLoss);
    --lives;
    ShowLifeMark(lives + 1, kBlinking);
    ShowValue(Field::kMoves, kMovesBlanks, depth, kBlinking);
    Message("There has been a loss of life.  Let us bow our heads . . .");
    Hold();
    WipeLifeMark(lives + 1);
}

// Said while another game holds the table's lock.
void WaitingForTable() { Message("Waiting for another game to save the top ten . . ."); }

// Game over: the table of this colour count, a place for a score that beats an entry, the save.
void EnterTopTen(std::int16_t depth) {
    GetHighScores();
    ShowValue(Field::kMoves, kMovesBlanks, depth, kLabelColour);
    int place = TopTenPlace(score);
    char playername[21] = {};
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
    }
    // The table as other games may have left it meanwhile, with this entry put in; written whatever
    // comes now.
    plat::save_decided();
    const bool saved = SaveHighScore(score, levels, place >= 0 ? playername : nullptr, WaitingForTable);
    plat::save_done();
    if (!saved) {
        if (plat::file_refused_link()) {
            Statement(22);
            plat::std_printf("The top ten list was NOT saved: %s is another user's link.", HighScoreFile());
        } else {
            Message("The top ten list could not be saved . . .");
        }
        Hold();
    }
}

}  // namespace

void PlayGame() {
    // The settings screen offers 1 to 15 levels and 5 to 15 levels between lives; a hand-edited file
    // below 1 plays as 1 rather than dividing by zero or asking for a replay of no board file.
    const std::int16_t xlife = XLIFE >= 1 ? XLIFE : 1;
    const std::int16_t startlevel = firstlevel >= 1 ? firstlevel : 1;

    plat::clear_screen();
    score = 0;
    levels = startlevel;
    lives = static_cast<std::int16_t>(levels / xlife + 3);

    std::int16_t depth = 0;  // the moves left on the current level
    for (;;) {
        const std::int16_t LEVELS = nocolours == 1 && levels >= 17 ? 17 : levels;
        depth = static_cast<std::int16_t>(nocolours * LEVELS + GRACE);

        InitBoard();
        DisplayBoard();
        GenerateGame(levels);
        ShowColourLegend();

        Ending ending = PlayLevel(depth);
        if (ending == Ending::kSolved) {
            Solved(depth, xlife);
        } else if (ending == Ending::kSpent) {
            LifeLost(depth);
            if (lives <= 0) break;
        } else {
            break;  // "." ends the game with no life lost
        }
    }

    EnterTopTen(depth);
    GameOver();
}
