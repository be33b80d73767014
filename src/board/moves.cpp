// PLACEHOLDER: replaced by the module that owns it.
#include "board/board.h"
unsigned char GetMove() { return '.'; }
