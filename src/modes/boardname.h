// The question for a board file's name, which the designer and saved-board play both ask: one
// prompt, one field and one rule for the file's name made from the answer.
#pragma once

#include "board/boardfile.h"

// Asks question on the message line, takes the board's name in the file-name field (letters, digits
// and '!', at most kBoardNameMost) and puts the board file's name made from it into filename.
void AskBoardName(const char* question, char (&filename)[kBoardFileNameSize]);
