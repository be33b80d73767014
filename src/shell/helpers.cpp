// PLACEHOLDER: replaced by the module that owns it.
#include "shell/console.h"
void Pause() {}
void Tune(int) {}
void Hold() {}
void HideCursor() {}
void ShowCursor() {}
char Lcase(char c) { return c; }
char Ucase(char c) { return c; }
void Statement(int) {}
void GetString(int, int, char* name) { name[0] = 0; }
int GetNum() { return 0; }
