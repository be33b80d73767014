// The board designer, menu choices 3 and 4.
#pragma once

void BoardGen(int version);  // normal (1) or wildcat (2): presses and a title to a board file
