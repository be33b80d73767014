// The normal game, menu choice 1.
#pragma once

void PlayGame();  // level after level within a move budget, with lives, score and the top ten
