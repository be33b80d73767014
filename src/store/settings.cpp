// PLACEHOLDER: replaced by the module that owns it.
#include "store/settings.h"
std::int16_t nocolours = 1;
std::int16_t lightcolour[4] = {8, 9, 12, 14};
std::int16_t firstlevel = 1;
std::int16_t GRACE = 8;
std::int16_t XLIFE = 5;
void GetSettings() {}
bool InitSettings() { return false; }
