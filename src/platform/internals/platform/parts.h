// The screen read as its parts, from the cells' tags alone: the lights with their states, the
// swatches of their colours, the named fields with their values, the prompts with the keys they take,
// the menu's choices, and every click target, for a back end that lays the screen out its own way (a
// touch layout, a screen reader). The JSON form is what the web page receives.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"

namespace plat {

// One part: a run of cells of one row that belong together. Columns and rows count from 1.
struct Part {
    Role role = Role::kText;
    int field = 0;     // a field's number (field_name, field_label)
    int state = 0;     // a light's state (0 OFF, 1..3), the state a swatch shows
    int value = -1;    // the number a field stands for where its text does not spell it; -1 none
    std::string keys;  // the key codes it takes, one byte each, in order
    std::string text;  // its characters as CP437 codes, without blanks at either end
    int colour = 0;    // the colour of its first cell (0-15)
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
    std::vector<Part> lights;    // each light: its label is keys, its state
    std::vector<Part> swatches;  // each swatch with the state whose look it shows
    std::vector<Part> fields;    // each field with a value shown (a blank field is left out)
    std::vector<Part> choices;   // each menu choice with its key
    std::vector<Part> prompts;   // each prompt with the keys a click on it gives; kEntry for the line editor's field
    std::vector<Target> targets;
};

// Runs are cut where the tag changes, except that a prompt's cells stay one prompt whatever each one
// stands for (the y and the n of a question), its keys those of its cells in order.
Parts read_parts(const Screen& screen);

// The parts as one JSON object (text is UTF-8, the PC's glyphs; each key code is one character of
// the same number):
//   "lights":   [{"label","state","col","row","width"}]
//   "swatches": [{"state","col","row","width"}]           a swatch of the look of light state "state"
//   "fields":   [{"name","label","text","col","row","width"(,"value")}]
//                "value" where the field's tag carries the number its text stands for (a row of marks)
//   "choices":  [{"keys","text","col","row","width"}]
//   "prompts":  [{"keys","text","col","row","width","entry"}]
//   "targets":  [{"keys","col","row","width","height"}]    every place a click stands for keys
// With the sentences of the describer (describe.h) as "said": an array of strings, when given.
std::string parts_json(const Parts& parts, const std::vector<std::string>* said = nullptr);

const char* field_name(int field);   // as name_field gave it; "" for a field never named
const char* field_label(int field);  // as name_field gave it; "" for a field never named

}  // namespace plat
