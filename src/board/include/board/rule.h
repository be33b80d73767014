// The board's rule: the 6 x 6 grid, how a light is numbered, labelled and coded, which lights a press
// reaches, how presses count modulo colours + 1, and the replay of a press list. Pure: no screen, no
// files, no state. The grid, the scramble, par, board codes, the day's board and board files ask it.
#pragma once

#include <array>
#include <functional>
#include <string>

inline constexpr int kGridSide = 6;                    // lights in a row and in a column
inline constexpr int kLights = kGridSide * kGridSide;  // lights on the board

// A light's number n, 1 to 36 in reading order: (y - 1) * 6 + x for row y and column x, each 1 to 6.
// Everywhere below, 0 stands for no light.
constexpr bool OnGrid(int y, int x) { return y >= 1 && y <= kGridSide && x >= 1 && x <= kGridSide; }
constexpr int LightNumber(int y, int x) { return OnGrid(y, x) ? (y - 1) * kGridSide + x : 0; }
constexpr int RowOfLight(int n) { return (n - 1) / kGridSide + 1; }     // for n 1 to 36
constexpr int ColumnOfLight(int n) { return (n - 1) % kGridSide + 1; }  // for n 1 to 36
constexpr bool IsLight(int n) { return n >= 1 && n <= kLights; }

// Its label, 'A' to 'Z' for lights 1 to 26 and '0' to '9' for 27 to 36; a blank for no light.
inline constexpr int kLetterLights = 26;
constexpr char LightLabel(int n) {
    if (!IsLight(n)) return ' ';
    return static_cast<char>(n <= kLetterLights ? 'A' + n - 1 : '0' + n - kLetterLights - 1);
}
constexpr int LabelLight(int label) {  // of 'A' to 'Z' or '0' to '9'
    if (label >= 'A' && label <= 'Z') return label - 'A' + 1;
    if (label >= '0' && label <= '9') return label - '0' + kLetterLights + 1;
    return 0;
}

// Its cell code, as the game record, board files and board codes hold it: 64 + n, so 'A' to 'Z' and
// then '[' to 'd'; a blank for no light. And its move code, as the move reader gives it: 96 + n, the
// cell code 32 higher.
inline constexpr int kCodeBase = 64;
inline constexpr int kMoveBase = 96;
constexpr char LightCode(int n) { return IsLight(n) ? static_cast<char>(kCodeBase + n) : ' '; }
constexpr int CodeLight(int code) { return IsLight(code - kCodeBase) ? code - kCodeBase : 0; }
constexpr unsigned char LightMove(int n) { return IsLight(n) ? static_cast<unsigned char>(kMoveBase + n) : 0; }
constexpr int MoveLight(int movecode) { return IsLight(movecode - kMoveBase) ? movecode - kMoveBase : 0; }

// The lights a press of light n reaches, in the order it reaches them: n, then, when it spreads,
// its neighbours below, above, right and left that the grid has (a wildcat press reaches n alone).
// How many there are (3 in a corner, 4 on an edge, 5 inside, 1 unspread; 0 for no light).
int PressReach(int n, bool spread, int (&reached)[5]);

// A light's state counted in presses: 0 OFF, 1 to colours lit in that ON colour. count presses
// (any whole number) advance it modulo colours + 1.
int AdvanceLight(int light, int count, int colours);

// One press of a light as the grid holds it: -1 OFF, 1 to colours lit. A state above the colours in
// play (left from a larger count) goes OFF; any other state they do not have counts as OFF.
int NextState(int state, int colours);

// The lights of a board by number less one, each counted as AdvanceLight counts them.
using Lights = std::array<int, kLights>;

// Adds count presses of light n to lights, spreading or not, modulo colours + 1.
void PressLights(Lights* lights, int n, int count, int colours, bool spread);

// With one colour a press on the light pressed just before is passed over: the two would cancel.
constexpr bool PassedOver(int n, int last, int colours) { return colours <= 1 && n == last; }

// The replay of a press list: the lights that next gives (0 once the list has ended), each handed to
// press once in turn, but for those PassedOver.
void ReplayPresses(int colours, const std::function<int()>& next, const std::function<void(int)>& press);

// The board that a list of cell codes builds from all OFF, as the replay builds it; a code that is
// no light's is passed over.
Lights ReplayLights(const std::string& presslist, int colours, bool spread);
