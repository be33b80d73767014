// The one line editor of the game: names, file names and board titles are typed through it. Which
// characters a field takes is the caller's key filter; the editing itself is the same for all.
#pragma once

// Says whether a key may be stored as a character of the text (backspace and ENTER never reach it).
using KeyFilter = bool (*)(int key);

// Edits one line at the cursor, echoing through standard output, and stores it zero-terminated in
// text (at least slength bytes): at most slength - 1 characters, each one admits takes; backspace
// erases the last, ENTER ends the line, and neither is taken while the line is empty, so the text is
// never empty. Every other key is dropped without a sound. The cursor shows while keys are awaited,
// and the field's slength - 1 cells are tagged as a text entry.
void EditLine(int slength, KeyFilter admits, char* text);
