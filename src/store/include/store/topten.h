// The top-ten screen, menu choice 7.
#pragma once

void TopTen();  // the table of the current colour count
