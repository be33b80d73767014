// The grid: the constant cell labels, the state of every light, the conversions between a position,
// its cell code and its move code, and the grid operations (reset, one press, solved test).
#pragma once

#include <cstdint>

extern const char board[8][8];     // cell labels A-Z, 0-9 in reading order; the ring holds blanks
extern signed char status[8][8];   // -1 OFF, 1..nocolours lit, 0 on the ring

// Cell number n = (y - 1) * 6 + x; cell code 64 + n; move code 96 + n.
char CellCode(int y, int x);                  // the cell code of a grid position
char CellLabel(char cellcode);                // the board label of a cell code ('[' .. 'd' -> '0' .. '9')
void MovePosition(unsigned char movecode, std::int16_t* y, std::int16_t* x);  // move code to row, column

int ColoursInPlay();        // nocolours held to 1..3, the colours the table can show
void InitBoard();           // ring 0, every cell OFF; draws nothing
void Update(int y, int x);  // advances one light and redraws it; outside 1..6 does nothing
int Check();                // 1 when all 36 lights are OFF
