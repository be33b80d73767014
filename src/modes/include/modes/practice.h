// The practice game, menu choice 2.
#pragma once

void PlayPrac();  // level after level with no budget, a hint beside the board
