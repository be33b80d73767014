// The board screen: the frame, the cells in their OFF look, the panel of the current mode and every
// value behind its labels, the lives row and its marks, the last move, the colour legends, the
// practice hint and the GAME OVER ending. The modes say what goes where; this file draws it.
#pragma once

#include <cstdint>

#include "core/fields.h"

void DisplayBoard();  // frame, cells OFF, the panel of mode, lives, "LAST MOVE: "
void ShowLives();     // the lives row 25 from column 55: "Lives: " and the marks, or nothing at 0

// The value fields behind the panel's labels (core/fields.h), each just right of its label: the
// score, the moves (the designer's depth at the same place), the moves used, the best score and the
// champion.
inline constexpr int kLabelColour = 7;  // light grey: the panel's labels and the values behind them
inline constexpr int kPlain = -1;       // write through standard output, which keeps the cells' colours

// A value that changes in place: `blanks` blanks, back as many columns, then the number, so that a
// shorter number leaves no digit of a longer one that fits the blanks. Through console output in
// colour, or through standard output when colour is kPlain.
void ShowValue(Field field, int blanks, std::int16_t value, int colour = kPlain);
void ShowText(Field field, const char* text);          // the text as it is, through standard output
void ClearValue(Field field, int blanks, int colour);  // blanks alone, through console output
void ShowLastMove(char label);                         // the label at (77, 19), standard output

void ShowLifeMark(int n, int colour);  // the mark of life n (from 1) at column 60 + 2n; none past the ninth
void WipeLifeMark(int n);              // blanks the mark of life n through standard output

void ShowColourLegend();                 // "ACTIVE COLOURS:" at (1, 8) and a swatch per colour below it
void ShowBoardTitle(const char* title);  // a saved board's title at (20, 1), its colours at (50, 1)
// A board's par on its blank row 2, "Par: " at (40, 2) as the saved board's labels stand, for the
// boards that came from elsewhere (a file named on the command line, a code, a day's board).
void ShowPar(int par);
void ShowHintLabel();       // "Hint: " at (62, 8)
void ShowHint(char label);  // the hint itself at (69, 8)

void GameOver();  // the board screen again, GAME OVER on the message line, the ENTER prompt
