// PLACEHOLDER: replaced by the module that owns it.
#include "modes/modes.h"
void BoardPlay() {}
