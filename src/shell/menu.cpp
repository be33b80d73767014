// PLACEHOLDER: replaced by the module that owns it.
#include "shell/shell.h"
#include "platform/platform.h"
int QuendarMain() { return 0; }
int Menu() { return 0; }
void DisplayIntro() {}
void EndProgram() { plat::end_process(1); }
