// The describer: a screen said in words, from the cells' tags and characters alone, for a reader that
// cannot see it (the page's live region, a terminal that prints lines). It knows no screen of the
// game: the lights, swatches, fields (with the labels the game gave them), choices and prompts come
// from the tags, the rest is the screen's text in reading order. Text is UTF-8.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"

namespace plat {

// A screen on arrival, line by line in reading order: each row's text (its columns apart in one
// line, ", " between them; a heading in a column of its own read whole before the rows beside it),
// each field as "Label: value" (its label said once, with it; a blank field not at all), each menu
// choice, a swatch as its colour's name behind the text that leads to it, the lights in one line
// ("Lights on: A colour 1, G colour 2" or "All lights off") where the grid begins, each prompt with
// the keys it takes ("Press ENTER [ENTER]"), and the line editor's field as "Entry: " and what is
// typed. A rule of dashes or stars around a text is not said; dashes in it are ("--dir").
std::vector<std::string> describe_screen(const Screen& screen);

// What a key (or any stretch of play) changed from before to after: first the lights that changed,
// in one line ("A colour 1, B colour 1, G off"), then, in reading order, every line of after that
// before did not say and whose cells show something new (a field's new value, a message row's new
// text or what it gained, a new prompt), and each labelled field gone blank ("Remaining moves:
// none"). Nothing when the screens say the same; the whole of after (describe_screen) when it is a
// new screen: more than half of what either shows has changed.
std::vector<std::string> describe_change(const Screen& before, const Screen& after);

}  // namespace plat
