// The puzzle board: the 6 x 6 grid and its ring, one press, the board screen, move input, the
// scramble and replay, and the game record.
#pragma once

#include <cstdint>
#include <vector>

extern const char board[8][8];     // cell labels A-Z, 0-9 in reading order; the ring holds blanks
extern signed char status[8][8];   // -1 OFF, 1..nocolours lit, 0 on the ring
// The record of presses as cell codes: the scramble's (slot 0 blank, slots 1..L) or the designer's
// (slots 0..depth-1). Never fewer than 40 slots; grows where a deep scramble or hint stack needs it.
extern std::vector<signed char> gamerecord;

signed char RecordGet(int slot);              // a blank beyond the slots held
void RecordPut(int slot, signed char code);   // grows the record with blanks as needed

// Cell number n = (y - 1) * 6 + x; cell code 64 + n; move code 96 + n.
char CellCode(int y, int x);                  // the cell code of a grid position
char CellLabel(char cellcode);                // the board label of a cell code ('[' .. 'd' -> '0' .. '9')
void MovePosition(unsigned char movecode, std::int16_t* y, std::int16_t* x);  // move code to row, column

int ColoursInPlay();      // nocolours held to 1..3, the colours the table can show
void InitBoard();         // ring 0, every cell OFF; draws nothing
void Update(int y, int x);  // advances one light and redraws it; outside 1..6 does nothing
int Check();              // 1 when all 36 lights are OFF
void DisplayBoard();      // frame, cells OFF, the panel of mode, lives, "LAST MOVE: "
void ShowLives();         // the lives row 25 from column 55: "Lives: " and the marks, or nothing at 0
unsigned char GetMove();  // one move from the player: its move code, or '.'
void InitGameRecord();    // blanks the record
void GenerateGame(std::int16_t level);  // level >= 1: random scramble; 0: replay from reading
