// The console helpers every screen uses: the ENTER prompt, the yes-or-no question, the sound cues, the
// timed pause, the cursor shape, the lower-case converter, the message-row blanker, the text fields and
// the digit reader.
#pragma once

// Light grey, blinking: what the eye is called to (the ENTER of the prompt, a value or a life mark
// that has just changed).
inline constexpr int kBlinking = 135;

// The key codes the prompts of every screen take, as the console's key reader delivers them.
inline constexpr int kBackspace = 8;
inline constexpr int kLineFeed = 10;  // Ctrl-J or Ctrl-ENTER: taken by no field, echoed by no prompt
inline constexpr int kEnter = 13;

// The speaker's three cues, by what they answer.
inline constexpr int kCueClick = 0;   // a move applied, a setting stepped, the end of a hold
inline constexpr int kCueAccept = 1;  // ENTER taken, a menu choice, a setting accepted, a board solved
inline constexpr int kCueLoss = 2;    // a life lost, and the game left from the menu

void Pause();             // ENTER prompt at (49, 25); waits for ENTER, then kCueAccept
void Tune(int whichone);  // one of the cues above; any other value does nothing
void Hold();              // 1500 ms of silence, then kCueClick
void HideCursor();
void ShowCursor();
char Lcase(char lookletter);       // 'A'-'Z' to 'a'-'z'; every other code unchanged
void Statement(int statementrow);  // blanks the row, cursor to its column 1; it is the message (tag)
// "(y/n) " at the cursor, a click on its y or n standing for that key; waits for y or n in either
// case, with the cursor shown, and says whether it was y. Every other key is ignored.
bool AskYesNo();
// Edits one line at the cursor into name (at least slength bytes) with the line editor: at most
// slength - 1 characters, never empty; filename nonzero admits only letters, digits and '!', zero
// every key but a line feed.
void GetString(int slength, int filename, char* name);
int GetNum();  // one key without echo, minus '0'
