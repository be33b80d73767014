// The command line, read before anything touches the terminal or a file: what the player asked for,
// or what is wrong with it. Only reads the words; main makes the folder the game's and acts on the rest.
#pragma once

#include <string>
#include <vector>

#include "shell/menu.h"

struct Options {
    enum class Action { kPlay, kHelp, kVersion, kCode, kStats, kError };
    enum class Folder { kCurrent, kGiven, kUser };

    Action action = Action::kPlay;
    Folder folder = Folder::kCurrent;  // where the game's files are kept and looked for
    std::string dir;                   // Given: the folder named by -d, as typed
    bool silent = false;               // -s: no sound device opened, no tone sounded
    bool patterns = false;             // -p: every light state drawn with glyphs of its own
    bool accessible = false;           // --accessible: the line mode in place of the drawn screen
    std::string problem;               // Error: what is wrong, one line without the program's name
    // A FILE.brd, --board CODE or --daily: a board past the title, as the game's loop names it.
    FirstBoard::Kind first = FirstBoard::Kind::kTitle;
    // First File: the board file as typed; first Puzzle, and action Code: the code; first Daily: the
    // date as typed, "" for today.
    std::string board;
};

// The words after the program's name, read left to right; -h and -V end the reading where they
// stand, the first fault ends it as an Error.
Options ParseOptions(const std::vector<std::string>& words);

// The text of --help (every option of the table, as the manual page has them) and of --version (the
// version and the licence's name).
const std::string& UsageText();
std::string VersionText();

// Each option of the table by its names: "-d" ("" for a long option only) and "--dir".
struct OptionNames {
    std::string short_name;
    std::string long_name;
};
std::vector<OptionNames> OptionTable();

// The second line of every complaint about the command line.
inline constexpr const char* kTryHelp = "Try 'quendar --help'.";
