// PLACEHOLDER: replaced by the module that owns it.
#include "store/help.h"
void Instructions() {}
