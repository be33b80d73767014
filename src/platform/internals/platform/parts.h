// The screen read as its parts, from the cells' tags alone: the lights with their states, the named
// fields with their values, the prompts with the keys they take, the menu's choices, and every click
// target, for a back end that lays the screen out its own way (a touch layout, a screen reader). The
// JSON form is what the web page receives.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"

namespace plat {

// One part: a run of cells of one row that belong together. Columns and rows count from 1.
struct Part {
    Role role = Role::kText;
    FieldName field = FieldName::kNone;  // a field's name
    int state = 0;                       // a light's state (0 OFF, 1..3), a legend swatch's colour
    std::string keys;                    // the key codes it takes, one byte each, in order
    std::string text;                    // its characters as CP437 codes, without blanks at either end
    int col = 0;
    int row = 0;
    int width = 0;
};

// Where a click stands for keys: a run of cells with the same keys.
struct Target {
    std::string keys;  // one byte per key code
    int col = 0;
    int row = 0;
    int width = 0;
    int height = 1;
};

struct Parts {
    std::vector<Part> lights;   // each light: its label is keys, its state
    std::vector<Part> fields;   // each field with a value shown (a blank field is left out)
    std::vector<Part> choices;  // each menu choice with its key
    std::vector<Part> prompts;  // each prompt with the keys a click on it gives; kEntry for the line editor's field
    std::vector<Target> targets;
};

// Runs are cut where the tag changes, except that a prompt's cells stay one prompt whatever each one
// stands for (the y and the n of a question), its keys those of its cells in order.
Parts read_parts(const Screen& screen);

// The parts as one JSON object: {"lights":[{"label","state","col","row","width"}], "fields":[{"name",
// "text","col","row","width"(,"state")}], "choices":[{"keys","text",...}], "prompts":[{"keys","text",
// ...,"entry"}], "targets":[{"keys","col","row","width","height"}]}. Text is UTF-8 (the PC's glyphs);
// each key code is one character of the same number.
std::string parts_json(const Parts& parts);

const char* field_name(FieldName field);  // "level", "score", ...; "" for kNone

}  // namespace plat
