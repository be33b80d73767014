// PLACEHOLDER: replaced by the module that owns it.
#include "board/board.h"
std::vector<signed char> gamerecord(40, ' ');
signed char RecordGet(int) { return ' '; }
void RecordPut(int, signed char) {}
void InitGameRecord() {}
void GenerateGame(std::int16_t) {}
