// The named values the game's screens show: each field's number, which the cells' tags carry, and
// the name and spoken label the front ends know it by. Every screen tags its values with these.
#pragma once

#include <cstdint>

#include "platform/platform.h"

enum class Field : std::uint8_t {
    kNone,
    kLevel,       // the level, in the normal and the practice game
    kScore,       // (67, 1): the normal game's score
    kMoves,       // (67, 2): the remaining moves, the practice stack
    kDepth,       // (67, 2): the designer's depth
    kUsed,        // (57, 3): saved board, the moves used
    kBest,        // (57, 4): saved board, the best-score field as read
    kChampion,    // (57, 20): saved board, the champion field as read
    kPar,         // (57, 2): a saved board's or today's board's par
    kHint,        // the practice hint
    kLastMove,    // the label of the last press
    kLives,       // the lives row's marks, the count on the tag
    kMessage,     // the message rows
    kColours,     // the settings: the colour count
    kFirstLevel,  // the settings: the depth of the starting level
    kGrace,       // the settings: the extra moves on each level
    kExtraLife,   // the settings: the levels between extra lives
};

// The tag of the field's cells; value is the number the field stands for where its text does not
// spell it (the lives' marks). The first call names every field for the front ends.
plat::Tag FieldTag(Field field, int value = -1);
