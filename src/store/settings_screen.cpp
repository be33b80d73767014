// PLACEHOLDER: replaced by the module that owns it.
#include "store/settings.h"
void PutSettings() {}
