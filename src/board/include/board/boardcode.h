// Board codes: a board file's puzzle (its title, version digit, colour digit and press list, never
// its best score or champion, which stay with each player) as one short text of the characters
// A-Z a-z 0-9 - _, safe in a link. A code carries a check value, so that a code damaged on its way
// or altered by hand is refused whole instead of giving another board.
#pragma once

#include <string>

#include "board/boardfile.h"

// At most this many characters for any board the designer can make (a 40-character title, 39
// presses); longer codes are refused before they are read.
inline constexpr int kBoardCodeMost = 100;
inline constexpr int kBoardCodeReadMost = 4096;

// The code of the puzzle in header.
std::string BoardCode(const BoardHeader& header);

// Reads a code into header (crlf set, as the designer writes); null when it is a board's code, else
// what is wrong with it, in a few words ("the code is damaged, ...").
const char* DecodeBoard(const std::string& code, BoardHeader* header);

// The code of the board on view: set by saved-board play when it shows a board and by the designer
// once it has written one, emptied when the main menu comes back; empty when none. Front ends that
// offer a board's link read it.
extern std::string boardonview;

// What a board's link ends with before its code: an address ending in "#board=CODE" opens that board.
inline constexpr char kBoardLinkMark[] = "#board=";

// The code in a link or a pasted text: what follows kBoardLinkMark when there is one, else the text
// itself, without the blanks around it.
std::string CodeOfLink(const std::string& text);

// The end of a link that opens the board of a code, or of a link or text holding one (CodeOfLink's):
// kBoardLinkMark and the code.
std::string LinkEndOf(const std::string& text);
