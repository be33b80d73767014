// The command line as the game reads it: a table of command lines and what each asks for, and the
// usage text against the manual page, which must say the same of every option.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "shell/options.h"
#include "support/scratch.h"

namespace {

using Action = Options::Action;
using Folder = Options::Folder;

// ---- Reading the words ----

struct Reading {
    std::vector<std::string> words;
    Action action;
    std::string problem = "";  // for an Error, which reads no further
    Folder folder = Folder::kCurrent;
    std::string dir = "";
    bool silent = false;
    bool patterns = false;
    FirstBoard::Kind first = FirstBoard::Kind::kTitle;
    std::string board = "";
    bool accessible = false;
};

using First = FirstBoard::Kind;

TEST(CommandLine, WordsReadAsOptions) {
    const Reading table[] = {
        {{}, Action::kPlay},
        {{"-h"}, Action::kHelp},
        {{"--help"}, Action::kHelp},
        {{"-V"}, Action::kVersion},
        {{"--version"}, Action::kVersion},
        {{"-s", "-p"}, Action::kPlay, "", Folder::kCurrent, "", true, true},
        {{"-sp"}, Action::kPlay, "", Folder::kCurrent, "", true, true},
        {{"--silent", "--patterns"}, Action::kPlay, "", Folder::kCurrent, "", true, true},
        {{"-d", "games"}, Action::kPlay, "", Folder::kGiven, "games"},
        {{"-dgames"}, Action::kPlay, "", Folder::kGiven, "games"},
        {{"-sd", "games"}, Action::kPlay, "", Folder::kGiven, "games", true},
        {{"--dir", "my games"}, Action::kPlay, "", Folder::kGiven, "my games"},
        {{"--dir=games"}, Action::kPlay, "", Folder::kGiven, "games"},
        {{"--dir", "-p"}, Action::kPlay, "", Folder::kGiven, "-p"},  // the folder is the next word, whatever it is
        {{"-u"}, Action::kPlay, "", Folder::kUser},
        {{"--user", "-p"}, Action::kPlay, "", Folder::kUser, "", false, true},
        {{"--", "-h"}, Action::kError, "unexpected argument '-h'"},
        // -h and -V answer where they stand; what follows them is not read.
        {{"-h", "--bogus"}, Action::kHelp},
        {{"-s", "-V", "extra"}, Action::kVersion, "", Folder::kCurrent, "", true},
        {{"--bogus", "-h"}, Action::kError, "unknown option '--bogus'"},
        {{"-x"}, Action::kError, "unknown option '-x'"},
        {{"-spq"}, Action::kError, "unknown option '-q'"},
        {{"--help=me"}, Action::kError, "option '--help' takes no value"},
        {{"--sil"}, Action::kError, "unknown option '--sil'"},
        {{"play"}, Action::kError, "unexpected argument 'play'"},
        {{"-"}, Action::kError, "unexpected argument '-'"},
        {{"-d"}, Action::kError, "option '-d' needs a folder"},
        {{"--dir"}, Action::kError, "option '--dir' needs a folder"},
        {{"-d", "a", "-u"}, Action::kError, "--dir and --user both choose the game's folder"},
        // A board to start with: a board file's path, a code, or today's board; one of them.
        {{"cross.brd"}, Action::kPlay, "", Folder::kCurrent, "", false, false, First::kFile, "cross.brd"},
        {{"-s", "../boards/Cross.BRD"},
         Action::kPlay,
         "",
         Folder::kCurrent,
         "",
         true,
         false,
         First::kFile,
         "../boards/Cross.BRD"},
        {{"--", "-odd.brd"}, Action::kPlay, "", Folder::kCurrent, "", false, false, First::kFile, "-odd.brd"},
        {{"-d", "g", "x.brd"}, Action::kPlay, "", Folder::kGiven, "g", false, false, First::kFile, "x.brd"},
        {{".brd"}, Action::kError, "unexpected argument '.brd'"},
        {{"cross.txt"}, Action::kError, "unexpected argument 'cross.txt'"},
        {{"a.brd", "b.brd"}, Action::kError, "unexpected argument 'b.brd'"},
        {{"--board", "IqG5N7m5hgNAKnAMg"},
         Action::kPlay,
         "",
         Folder::kCurrent,
         "",
         false,
         false,
         First::kPuzzle,
         "IqG5N7m5hgNAKnAMg"},
        {{"--board=IqG5"}, Action::kPlay, "", Folder::kCurrent, "", false, false, First::kPuzzle, "IqG5"},
        {{"--board"}, Action::kError, "option '--board' needs a board code"},
        {{"--daily", "-u"}, Action::kPlay, "", Folder::kUser, "", false, false, First::kDaily},
        // A past day's date after '=' or as the next word that begins with a digit; main checks it.
        {{"--daily=yes"}, Action::kPlay, "", Folder::kCurrent, "", false, false, First::kDaily, "yes"},
        {{"--daily", "2026-12-25", "-s"},
         Action::kPlay,
         "",
         Folder::kCurrent,
         "",
         true,
         false,
         First::kDaily,
         "2026-12-25"},
        {{"--daily", "-s"}, Action::kPlay, "", Folder::kCurrent, "", true, false, First::kDaily, ""},
        {{"--stats", "-d", "g"}, Action::kStats, "", Folder::kGiven, "g", false, false, First::kTitle, ""},
        {{"--stats", "--daily"}, Action::kError, "--stats plays no board"},
        {{"--stats=all"}, Action::kError, "option '--stats' takes no value"},
        {{"--daily", "a.brd"}, Action::kError, "--board, --daily and a board file each choose the first board"},
        {{"--board", "X", "--daily"}, Action::kError, "--board, --daily and a board file each choose the first board"},
        {{"--code", "cross.brd"}, Action::kCode, "", Folder::kCurrent, "", false, false, First::kTitle, "cross.brd"},
        {{"--code=my board"}, Action::kCode, "", Folder::kCurrent, "", false, false, First::kTitle, "my board"},
        {{"--code"}, Action::kError, "option '--code' needs a board file"},
        {{"--code", "a.brd", "--daily"}, Action::kError, "--code plays no board"},
        {{"--code", "a.brd", "--bogus"}, Action::kError, "unknown option '--bogus'"},
        {{"--code", "a.brd", "-h"}, Action::kHelp, "", Folder::kCurrent, "", false, false, First::kTitle, "a.brd"},
        // The line mode goes with every other choice.
        {{"--accessible", "-s", "x.brd"},
         Action::kPlay,
         "",
         Folder::kCurrent,
         "",
         true,
         false,
         First::kFile,
         "x.brd",
         true},
        {{"--accessible=yes"}, Action::kError, "option '--accessible' takes no value"},
        {{"-a"}, Action::kError, "unknown option '-a'"},
    };
    for (const Reading& row : table) {
        std::string line;
        for (const std::string& word : row.words) line += " [" + word + "]";
        SCOPED_TRACE("quendar" + line);
        Options got = ParseOptions(row.words);
        EXPECT_EQ(got.action, row.action);
        EXPECT_EQ(got.problem, row.problem);
        if (row.action == Action::kError) continue;
        EXPECT_EQ(got.folder, row.folder);
        EXPECT_EQ(got.dir, row.dir);
        EXPECT_EQ(got.silent, row.silent);
        EXPECT_EQ(got.patterns, row.patterns);
        EXPECT_EQ(got.first, row.first);
        EXPECT_EQ(got.board, row.board);
        EXPECT_EQ(got.accessible, row.accessible);
    }
}

// ---- The usage text and the manual page ----

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The manual page's text with its font changes and escapes taken out, requests dropped, as one line.
std::string ManText(const std::string& roff) {
    std::istringstream lines(roff);
    std::string line, text;
    while (std::getline(lines, line)) {
        if (line.rfind(".TP", 0) == 0 || line.rfind(".PP", 0) == 0) {
            text += "\n";
            continue;
        }
        // .B, .BR, .I, .IR and friends: their words, quotes removed.
        if (line.size() > 1 && line[0] == '.') {
            std::size_t space = line.find(' ');
            line = space == std::string::npos ? "" : line.substr(space + 1);
            ReplaceAll(line, "\"", "");
        }
        for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"}) ReplaceAll(line, font, "");
        ReplaceAll(line, "\\-", "-");
        ReplaceAll(line, "\\(ti", "~");
        text += line + " ";
    }
    return text;
}

// The words of text with one blank between each two.
std::string Squeezed(const std::string& text) {
    std::istringstream words(text);
    std::string squeezed;
    for (std::string word; words >> word;) squeezed += (squeezed.empty() ? "" : " ") + word;
    return squeezed;
}

// The usage is read in a terminal of 80 columns: no line may reach the last one, where it would wrap.
TEST(CommandLine, UsageFitsAnEightyColumnTerminal) {
    std::istringstream usage(UsageText());
    int count = 0;
    for (std::string line; std::getline(usage, line); ++count) EXPECT_LT(line.size(), 80u) << line;
    EXPECT_GT(count, 6);
}

TEST(CommandLine, UsageAndManualPageSayTheSame) {
    const std::string man = ManText(support::read_file(QUENDAR_SOURCE_DIR "/doc/quendar.6"));
    const std::string options = man.substr(man.find("OPTIONS"), man.find("STARTING THE GAME") - man.find("OPTIONS"));
    // Each option of the usage text: "  -x, --long [ARG]   words" (the option ends at the first two
    // blanks), continued on lines that start with blanks.
    std::istringstream usage(UsageText());
    std::string line;
    std::vector<std::pair<std::string, std::string>> entries;  // (the option as written, its words)
    while (std::getline(usage, line)) {
        if (line.rfind("  -", 0) == 0) {
            std::size_t end = line.find("  ", 2);
            ASSERT_NE(end, std::string::npos) << line;
            entries.push_back({line.substr(2, end - 2), Squeezed(line.substr(end))});
        } else if (!entries.empty() && line.rfind("                   ", 0) == 0) {
            entries.back().second += " " + Squeezed(line);
        }
    }
    ASSERT_EQ(entries.size(), OptionTable().size());
    std::istringstream paragraphs(options);
    std::vector<std::string> items;  // the manual page's option entries, each as one line of text
    for (std::string item; std::getline(paragraphs, item);)
        if (Squeezed(item).rfind("-", 0) == 0) items.push_back(Squeezed(item));
    EXPECT_EQ(items.size(), entries.size()) << "the manual page's OPTIONS and the usage list other options";
    for (const auto& entry : entries) {
        const std::string& option = entry.first;
        const std::string& words = entry.second;
        SCOPED_TRACE(option);
        auto item = std::find_if(items.begin(), items.end(),
                                 [&](const std::string& i) { return i.rfind(option + " ", 0) == 0; });
        ASSERT_NE(item, items.end()) << "no entry in the manual page's OPTIONS";
        // The entry begins with the usage text's words, capitalised, and may say more.
        std::string expected = words;
        expected[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(expected[0])));
        EXPECT_EQ(item->substr(option.size() + 1, expected.size()), expected) << "man: " << *item;
    }
}

// The manual page's OPTIONS and the instructions' page of options name every option of the table by
// each of its names; the instructions tell of FILE.brd too.
TEST(CommandLine, ManualPageAndInstructionsNameEveryOption) {
    const std::string man = ManText(support::read_file(QUENDAR_SOURCE_DIR "/doc/quendar.6"));
    const std::string man_options = man.substr(man.find("OPTIONS"),
                                               man.find("STARTING THE GAME") - man.find("OPTIONS"));
    const std::string rules = support::read_file(QUENDAR_SOURCE_DIR "/rules.txt");
    const std::string rules_options = rules.substr(rules.find("THE OPTIONS"));
    // A name stands alone: followed by neither a letter nor a hyphen ("--dir" is not "--directory").
    auto names = [](const std::string& text, const std::string& name) {
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            char after = at + name.size() < text.size() ? text[at + name.size()] : ' ';
            if (!std::isalnum(static_cast<unsigned char>(after)) && after != '-') return true;
        }
        return false;
    };
    for (const OptionNames& option : OptionTable()) {
        for (const std::string& name : {option.short_name, option.long_name}) {
            if (name.empty()) continue;
            EXPECT_TRUE(names(man_options, name)) << "the manual page's OPTIONS lack " << name;
            EXPECT_TRUE(names(rules_options, name)) << "rules.txt's options lack " << name;
        }
    }
    EXPECT_TRUE(names(rules_options, "FILE.brd")) << "rules.txt's options lack FILE.brd";
}

}  // namespace
