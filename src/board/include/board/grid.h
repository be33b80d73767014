// The grid: the constant cell labels, the state of every light, the conversions between a position,
// its label, its cell code and its move code, and the grid operations (reset, one step of a light, a
// press with its neighbours, the solved test) together with the one drawing of a cell, each as the
// board's rule (rule.h) has it.
#pragma once

#include <cstdint>

extern const char (&board)[8][8];  // cell labels A-Z, 0-9 in reading order; the ring holds blanks
extern signed char status[8][8];   // -1 OFF, 1..nocolours lit, 0 on the ring

// A cell's label, cell code and move code, as the board's rule has them (rule.h).
char CellCode(int y, int x);            // the cell code of a grid position
char CellLabel(char cellcode);          // the board label of a cell code ('[' .. 'd' -> '0' .. '9')
char MoveCell(unsigned char movecode);  // the cell code of a move code (32 less)
unsigned char CellMove(char cellcode);  // the move code of a cell code (32 more)
unsigned char LabelMove(char label);    // the move code of a label typed in either case; 0 for none
void MovePosition(unsigned char movecode, std::int16_t* y, std::int16_t* x);  // move code to row, column

int ColoursInPlay();                    // nocolours held to 1..3, the colours the table can show
void InitBoard();                       // ring 0, every cell OFF; draws nothing
void Update(int y, int x);              // advances one light and redraws it; outside 1..6 does nothing
void Press(int y, int x, bool spread);  // the cell, then (spread) below, above, right and left
int Check();                            // 1 when every light is OFF
// Where the light of the cell (y, x) stands on the board screen: three cells from column
// LightColumn(x) of row LightRow(y), six columns and two rows apart. The board screen's frame is
// drawn around them.
constexpr int LightColumn(int x) { return 6 * x + 19; }
constexpr int LightRow(int y) { return 2 * y + 5; }
// Draws the cell at (y, x) as a light in state s (-1 OFF, 1..3 lit): its label between two glyphs of
// the state (LightGlyph: full blocks, unless the patterns are on), tagged as that light.
void DrawCell(int y, int x, int s);
