// The program's entry: read the command line, make sure there is a terminal to play on, enter the
// game's folder, set the terminal up, then run the game. Help, the version and a faulty command line
// are answered without a terminal and end there; nothing is drawn and no file is read or written
// before the terminal is known to be there (a folder given with -d is only entered).
#include <cstdio>
#include <string>

#include "core/patterns.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "shell/menu.h"
#include "shell/options.h"

namespace {

constexpr int kStatusUsage = 2;

// A faulty command line: what is wrong, and where to read what is right.
int Refuse(const std::string& problem) {
    std::fprintf(stderr, "quendar: %s\n%s\n", problem.c_str(), kTryHelp);
    return kStatusUsage;
}

// Help or version on standard output; a failed write (a full disk, a closed pipe) is a failure.
int Answer(const std::string& text) {
    bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    return written ? 0 : kStatusUsage;
}

// A game that cannot start (no terminal, no folder for its files, a terminal that cannot be set up):
// the cause, in one line.
int CannotPlay(const std::string& why) {
    std::fprintf(stderr, "quendar: %s\n", why.c_str());
    return kStatusUsage;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = ParseOptions({argv + 1, argv + argc});
    switch (options.action) {
    case Options::Action::Help: return Answer(UsageText());
    case Options::Action::Version: return Answer(VersionText());
    case Options::Action::Error: return Refuse(options.problem);
    case Options::Action::Play: break;
    }
    if (options.folder == Options::Folder::Given) {
        std::string why = plat::enter_folder(options.dir.c_str(), false);
        if (!why.empty()) return Refuse("cannot use the folder '" + options.dir + "': " + why);
    }
    if (!plat::terminal::usable()) return CannotPlay(plat::terminal::kNeedsTerminal);
    if (!plat::terminal::cursor_control()) return CannotPlay(plat::terminal::kNeedsCursorControl);
    if (options.folder == Options::Folder::User) {
        std::string folder = plat::user_folder();
        if (folder.empty()) return CannotPlay("--user: there is no home folder to keep the game's files in");
        std::string why = plat::enter_folder(folder.c_str(), true);
        if (!why.empty()) return CannotPlay("cannot use the folder '" + folder + "': " + why);
    }
    plat::set_silent(options.silent);
    patterns = options.patterns || plat::terminal::no_colour() ? 1 : 0;  // no colour: the glyphs tell the states
    std::string why;
    if (!plat::terminal::start(&why)) return CannotPlay(why);
    QuendarMain();
}
