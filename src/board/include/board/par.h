// Par: the fewest presses that solve a board. With N colours a light's state counts presses modulo
// N + 1, and on the 6 x 6 grid the press rule (a light and its four neighbours) is invertible modulo
// 2, 3 and 4: every board has exactly one solution that presses each light 0 to N times, and no
// solution presses fewer times, since any other one presses each light a multiple of N + 1 more.
// Pure arithmetic on light states; nothing here draws or touches the grid.
#pragma once

#include <array>
#include <optional>

#include "board/boardfile.h"
#include "board/rule.h"

// The lights of a board are the rule's Lights: by cell number less one (reading order), each 0 for
// OFF or the ON colour. How many times to press each light, by the same numbering.
using PressCounts = std::array<int, kLights>;

// The board that the press list of a board file builds, as the replay builds it: each listed press
// once from all OFF, the light alone on a wildcat board (version 2), else with its neighbours, and
// with one colour a light listed again just after itself passed over.
Lights BoardLights(const BoardHeader& header);

// Adds count presses of the light numbered cell (0 to 35), spreading to its neighbours, modulo
// colours + 1: the press the player makes.
void PressLight(Lights* lights, int cell, int count, int colours);

// The one solution that presses each light 0 to colours times and turns every light OFF; none when
// the press rule is not invertible modulo colours + 1 (never for 1 to 3 colours).
std::optional<PressCounts> SolvePresses(const Lights& lights, int colours);

// The fewest presses that solve the board: the sum of its solution's counts; -1 when it has none.
int ParOf(const Lights& lights, int colours);
int BoardPar(const BoardHeader& header);
