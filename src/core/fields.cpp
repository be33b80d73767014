// The game's fields by name: the one table of what each field is called, handed to the platform
// the first time a field is tagged, so that no field reaches the screen unnamed.
#include "core/fields.h"

namespace {

struct Naming {
    Field field;
    const char* name;   // as the page's account of the screen has it
    const char* label;  // as a reader says it
};

// Several fields share a name where the page treats them alike (the moves of each mode).
constexpr Naming kNamings[] = {
    {Field::kLevel, "level", "Level"},
    {Field::kScore, "score", "Score"},
    {Field::kMoves, "moves", "Remaining moves"},
    {Field::kDepth, "moves", "Depth"},
    {Field::kUsed, "moves", "Moves used"},
    {Field::kBest, "best", "Best score"},
    {Field::kChampion, "champion", "Champion"},
    {Field::kPar, "par", "Par"},
    {Field::kHint, "hint", "Hint"},
    {Field::kLastMove, "lastmove", "Last move"},
    {Field::kLives, "lives", "Lives"},
    {Field::kMessage, "message", ""},
    {Field::kColours, "colours", "Colours"},
    {Field::kFirstLevel, "firstlevel", "Depth of starting level"},
    {Field::kGrace, "grace", "Extra moves on each level"},
    {Field::kExtraLife, "xlife", "Levels between extra lives"},
};

}  // namespace

plat::Tag FieldTag(Field field, int value) {
    static const bool named = [] {
        for (const Naming& naming : kNamings)
            plat::name_field(static_cast<int>(naming.field), naming.name, naming.label);
        return true;
    }();
    (void)named;
    return plat::field_tag(static_cast<int>(field), value);
}
