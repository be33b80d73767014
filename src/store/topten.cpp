// PLACEHOLDER: replaced by the module that owns it.
#include "store/scores.h"
void TopTen() {}
