// PLACEHOLDER: replaced by the module that owns it.
#include "store/scores.h"
char champs[10][21];
std::int16_t highlevels[10];
std::int16_t highscores[10];
bool InitHighScores() { return false; }
void GetHighScores() {}
bool PutHighScores() { return false; }
