// The program's outer loop: settings at start-up, the title screen, the main menu that runs one screen
// per choice and comes back, and the farewell screen that ends the process. The screens themselves
// belong to the modes and store modules.
#include "board/boardcode.h"
#include "core/console.h"
#include "core/state.h"
#include "modes/designer.h"
#include "modes/normal.h"
#include "modes/practice.h"
#include "modes/savedboard.h"
#include "platform/platform.h"
#include "shell/menu.h"
#include "store/instructions.h"
#include "store/scores.h"
#include "store/settings.h"
#include "store/settings_screen.h"
#include "store/topten.h"

namespace {

// The first board, played with the state every screen of the menu starts from, as choice 5.
void PlayFirst(const FirstBoard& first) {
    score = 0;
    wildcat = 0;
    levels = 0;
    lives = 0;
    mode = 5;
    switch (first.kind) {
    case FirstBoard::Kind::kFile: PlayBoardFile(first.file.c_str(), first.shown.c_str()); break;
    case FirstBoard::Kind::kPuzzle: PlayPuzzle(first.puzzle); break;
    case FirstBoard::Kind::kDaily: PlayDaily(first.day.year == 0 ? plat::local_date() : first.day); break;
    case FirstBoard::Kind::kTitle: break;
    }
}

}  // namespace

void QuendarMain(const FirstBoard& first) {
    GetSettings();
    if (first.kind == FirstBoard::Kind::kTitle) {
        DisplayIntro();
        Pause();
        plat::clear_screen();
    } else {
        PlayFirst(first);
    }
    do {
        // Every screen starts from zero game state, whatever the one before it left behind.
        boardonview.clear();
        score = 0;
        wildcat = 0;
        levels = 0;
        lives = 0;
        mode = static_cast<std::int16_t>(Menu());
        Tune(mode == 0 ? kCueLoss : kCueAccept);
        switch (mode) {
        case 1: PlayGame(); break;
        case 2: PlayPrac(); break;
        case 3: BoardGen(1); break;
        case 4: BoardGen(2); break;
        case 5: BoardPlay(); break;
        case 6: Instructions(); break;
        case 7: TopTen(); break;
        case 8: PutSettings(); break;
        default: mode = 0; break;
        }
    } while (mode != 0);
    EndProgram();
}

int Menu() {
    static const struct {
        int row;
        const char* text;
    } choices[] = {
        {4, "1 - Play a normal game of QUENDAR!"},
        {6, "2 - Play a practice game of QUENDAR! -- answers at right"},
        {8, "3 - Board Generator - normal version"},
        {10, "4 - Board Generator - wildcat version"},
        {12, "5 - Play a previously generated board"},
        {14, "6 - View Instructions"},
        {16, "7 - View Top 10 Scores"},
        {18, "8 - Change game settings"},
        {20, "0 - Quit to DOS"},
    };
    plat::clear_screen();
    plat::set_colour(9);
    plat::move_cursor(35, 1);
    plat::con_printf("MAIN MENU");
    plat::set_colour(3);
    for (const auto& choice : choices) {
        plat::move_cursor(1, choice.row);
        plat::set_tag(plat::choice_tag(choice.text[0]));  // the line stands for its digit
        plat::con_printf("%s", choice.text);
    }
    plat::clear_tag();
    plat::set_colour(7);
    ShowCursor();
    Statement(24);
    plat::con_printf("Please enter a choice: ");
    int choice;
    do {
        plat::move_cursor(24, 24);
        plat::std_printf(" \b");
        choice = GetNum();
    } while (choice < 0 || choice > 8);
    HideCursor();
    return choice;
}

void DisplayIntro() {
    plat::clear_screen();
    plat::set_colour(12);
    plat::move_cursor(28, 9);
    plat::con_printf("DELUXE QUENDAR");
    plat::move_cursor(18, 13);
    plat::con_printf("Version 1.0 - written by the DELUXE QUENDAR team");
    plat::set_colour(7);
    plat::move_cursor(18, 20);
    plat::con_printf("Shared freely for fun: turn every light off and enjoy!");
}

void EndProgram() {
    plat::clear_screen();
    plat::set_colour(7);
    plat::move_cursor(10, 12);
    plat::con_printf("Thank you for playing.  Have a pleasant existence.");
    Pause();
    ShowCursor();
    plat::clear_screen();
    plat::end_process(0);
}
