// The program's entry: read the command line, make sure there is a terminal to play on (for the line
// mode, any input and output), enter the game's folder, set the terminal up, then run the game. Help,
// the version, a board's code and a faulty command line are answered without a terminal and end
// there, as is a board file or code to start with that cannot be played; nothing is drawn and no
// file is written before the terminal is known to be there (a folder given with -d is only entered,
// the board file of --code or to start with only read). Today's result line, once the day's board is
// solved, goes to standard output after the terminal is given back.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "board/boardcode.h"
#include "board/boardfile.h"
#include "board/daily.h"
#include "core/patterns.h"
#include "modes/savedboard.h"
#include "platform/lines.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "shell/menu.h"
#include "shell/options.h"
#include "store/daystats.h"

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

// --code FILE: the board's code on one line.
int PrintCode(const std::string& file) {
    BoardHeader header{};
    if (const char* fault = ReadBoardHeader(file.c_str(), &header))
        return CannotPlay("'" + file + "' is no board file: " + fault);
    return Answer(BoardCode(header) + "\n");
}

// After the terminal is given back: the day's result line and statistics, when there are any, on
// the standard output the player gave.
void PrintResult() {
    if (dailyresult.empty()) return;
    std::FILE* out = plat::terminal::kept_output();
    std::fprintf(out, "%s\n%s", dailyresult.c_str(), dailystats.c_str());
    std::fflush(out);
}

constexpr const char* kNoDaysPlayed = "No day's board has been played here yet.\n";

// --stats: the statistics of every colour count whose days' boards were played, from the game's
// folder; a line saying so when none was.
int PrintStats() {
    const plat::Date today = plat::terminal::today();
    std::string text;
    for (int colours = 1; colours <= 3; ++colours) {
        const std::vector<DayRecord> days = GetDays(colours);
        if (days.empty()) continue;
        text += std::to_string(colours) + (colours == 1 ? " colour:\n" : " colours:\n");
        for (const std::string& line : DayStatsLines(CountDays(days, today))) text += line + "\n";
    }
    return Answer(text.empty() ? kNoDaysPlayed : text);
}

// The board file to start with, made a path that still names it once the game's folder is entered.
std::string Absolute(const std::string& file) {
    std::error_code failed;
    std::filesystem::path path = std::filesystem::absolute(file, failed);
    return failed ? file : path.string();
}

}  // namespace

int main(int argc, char** argv) {
    Options options = ParseOptions({argv + 1, argv + argc});
    switch (options.action) {
    case Options::Action::kHelp: return Answer(UsageText());
    case Options::Action::kVersion: return Answer(VersionText());
    case Options::Action::kCode: return PrintCode(options.board);
    case Options::Action::kError: return Refuse(options.problem);
    case Options::Action::kPlay:
    case Options::Action::kStats: break;
    }
    FirstBoard first;
    first.kind = options.first;
    switch (first.kind) {
    case FirstBoard::Kind::kTitle: break;
    case FirstBoard::Kind::kDaily:
        if (!options.board.empty()) {
            if (const char* fault = ReadDay(options.board.c_str(), plat::terminal::today(), &first.day))
                return Refuse("--daily: '" + options.board + "' " + fault);
        }
        break;
    case FirstBoard::Kind::kPuzzle:
        if (const char* fault = DecodeBoard(CodeOfLink(options.board), &first.puzzle))
            return Refuse("--board: " + std::string(fault));
        break;
    case FirstBoard::Kind::kFile:
        first.file = Absolute(options.board);
        first.shown = std::filesystem::path(options.board).filename().string();
        break;
    }
    if (options.folder == Options::Folder::kGiven) {
        std::string why = plat::enter_folder(options.dir.c_str(), false);
        if (!why.empty()) return Refuse("cannot use the folder '" + options.dir + "': " + why);
    }
    if (options.action == Options::Action::kStats) {
        if (options.folder == Options::Folder::kUser) {
            const std::string folder = plat::user_folder();
            // A folder that is not there has no days in it: nothing is made for a question.
            if (folder.empty() || !plat::enter_folder(folder.c_str(), false).empty()) return Answer(kNoDaysPlayed);
        }
        return PrintStats();
    }
    if (first.kind == FirstBoard::Kind::kFile) {
        BoardHeader header{};
        if (const char* fault = ReadBoardHeader(first.file.c_str(), &header))
            return CannotPlay("'" + options.board + "' cannot be played: " + fault);
    }
    // The line mode plays wherever there is an input and an output, and its lines are what standard
    // output is for; the drawn screen needs a terminal.
    const bool lines = options.accessible || plat::lines::asked();
    if (!lines) plat::terminal::take_controlling_terminal();  // standard output elsewhere: play on the terminal
    if (!lines && !plat::terminal::usable()) return CannotPlay(plat::terminal::kNeedsTerminal);
    if (!lines && !plat::terminal::cursor_control()) return CannotPlay(plat::terminal::kNeedsCursorControl);
    if (options.folder == Options::Folder::kUser) {
        std::string folder = plat::user_folder();
        if (folder.empty()) return CannotPlay("--user: there is no home folder to keep the game's files in");
        std::string why = plat::enter_folder(folder.c_str(), true);
        if (!why.empty()) return CannotPlay("cannot use the folder '" + folder + "': " + why);
    }
    plat::set_silent(options.silent);
    patterns = options.patterns || plat::terminal::no_colour() ? 1 : 0;  // no colour: the glyphs tell the states
    std::string why;
    std::atexit(PrintResult);  // before the terminal's own restore is registered, so it runs after it
    if (!(lines ? plat::lines::start(&why) : plat::terminal::start(&why))) return CannotPlay(why);
    QuendarMain(first);
}
