// Making a puzzle: a random scramble or the replay of a saved press list, and the game record of
// presses that the designer and the practice game's hint stack use as well.
#pragma once

#include <cstdint>
#include <vector>

// The record of presses as cell codes: the scramble's (slot 0 blank, slots 1..L) or the designer's
// (slots 0..depth-1). Never fewer than 40 slots; grows where a deep scramble or hint stack needs it.
extern std::vector<signed char> gamerecord;

// GenerateGame's depth that replays the press list of the board file open in reading.
inline constexpr std::int16_t kReplay = 0;

signed char RecordGet(int slot);             // a blank beyond the slots held
void RecordPut(int slot, signed char code);  // grows the record with blanks as needed
void InitGameRecord();                       // blanks the record
void GenerateGame(std::int16_t level);       // level >= 1: random scramble; kReplay: replay from reading
