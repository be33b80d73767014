// Saved-board play, menu choice 5.
#pragma once

void BoardPlay();  // play a board file against its own best score
