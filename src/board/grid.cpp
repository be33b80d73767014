// PLACEHOLDER: replaced by the module that owns it.
#include "board/board.h"
const char board[8][8] = {};
signed char status[8][8];
char CellCode(int, int) { return 0; }
char CellLabel(char c) { return c; }
void MovePosition(unsigned char, std::int16_t*, std::int16_t*) {}
void InitBoard() {}
void Update(int, int) {}
int Check() { return 1; }
