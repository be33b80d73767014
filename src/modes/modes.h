// The four ways of playing, each one screen run from the main menu.
#pragma once

void PlayGame();             // choice 1: the normal game
void PlayPrac();             // choice 2: the practice game with hints
void BoardGen(int version);  // choices 3 and 4: the board designer, normal (1) or wildcat (2)
void BoardPlay();            // choice 5: play a saved board file
