// The board screen: the frame, the cells in their OFF look, the panel of the current mode, the lives
// row and the "LAST MOVE: " label.
#pragma once

void DisplayBoard();  // frame, cells OFF, the panel of mode, lives, "LAST MOVE: "
void ShowLives();     // the lives row 25 from column 55: "Lives: " and the marks, or nothing at 0
