// The command-line options: short ones alone or bundled (-sp, -dDIR), long ones with their value as
// the next word or after '=' (--dir=DIR), "--" ending the options. The one other word the game
// takes is a board file to play, a name ending in ".brd".
#include "shell/options.h"

#include <algorithm>
#include <string_view>

namespace {

enum class Kind { kDir, kUser, kSilent, kPatterns, kAccessible, kBoard, kDaily, kStats, kCode, kHelp, kVersion };

// Stands in the short-name column of options without a letter. The words come from argv, whose
// strings end at the zero byte, so no typed letter matches it.
constexpr char kLongOnly = '\0';

// Every option the game takes, in the order --help lists them: its letters, the name of its value
// ("" for none; in brackets when it may be left out, as --daily's date, which read_long takes) and
// its help, each '\n' beginning a continued line. A new option is one row here, and an entry in
// doc/quendar.6 and rules.txt, which a test holds to this table.
struct Option {
    char short_name;
    std::string_view long_name;
    std::string_view value;
    std::string_view wanted;  // what a missing value is called: "needs a folder"
    Kind kind;
    std::string_view help;
};

constexpr Option kOptions[] = {
    {'d', "dir", "DIR", "a folder", Kind::kDir, "keep and look for the game's files in DIR, which must exist"},
    {'u', "user", "", "", Kind::kUser,
     "keep the game's files in $XDG_DATA_HOME/quendar, else in\n~/.local/share/quendar, made when missing"},
    {'s', "silent", "", "", Kind::kSilent,
     "no sound: neither the PC speaker nor an audio device is\nopened, and every pause keeps its length"},
    {'p', "patterns", "", "", Kind::kPatterns, "draw every state of a light with glyphs of its own"},
    {kLongOnly, "accessible", "", "", Kind::kAccessible,
     "play in lines of plain text, for a screen reader, a braille\ndisplay, a dumb terminal or a pipe (also "
     "ACCESSIBLE=1)"},
    {kLongOnly, "board", "CODE", "a board code", Kind::kBoard,
     "start with the board of a board code, kept in the game's\nfolder as a board file named after its title"},
    {kLongOnly, "daily", "[DATE]", "", Kind::kDaily,
     "start with today's board (or the board of DATE, a past day\nas YYYY-MM-DD), dealt from the date and the "
     "colour count of\nthe settings, kept as dYYMMDD.brd; once solved, its result\nline and statistics go to "
     "standard output (which may be a\nfile or a pipe: the game then plays on the terminal)"},
    {kLongOnly, "stats", "", "", Kind::kStats, "print the statistics of the days' boards played and end"},
    {kLongOnly, "code", "FILE", "a board file", Kind::kCode, "print the board code of the board file FILE and end"},
    {'h', "help", "", "", Kind::kHelp, "show this help and end"},
    {'V', "version", "", "", Kind::kVersion, "show the version and end"},
};

// The column where each option's help begins in --help.
constexpr std::size_t kHelpColumn = 19;

// The usage text, made from the table: doc/quendar.6 has the same options with the same words.
std::string MakeUsage() {
    std::string usage =
        "Usage: quendar [OPTION]... [FILE.brd]\n"
        "DELUXE QUENDAR, a lights puzzle for a colour text terminal of 80 x 25.\n"
        "\n";
    for (const Option& option : kOptions) {
        std::string names = "  ";
        if (option.short_name != kLongOnly) names += std::string("-") + option.short_name + ", ";
        names += "--" + std::string(option.long_name);
        if (!option.value.empty()) names += " " + std::string(option.value);
        names.resize(std::max(kHelpColumn, names.size() + 2), ' ');
        usage += names;
        for (char c : option.help) usage += c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, c);
        usage += "\n";
    }
    usage +=
        "\n"
        "Without -d or -u the game's files are kept in the current folder.\n"
        "A FILE.brd (any path) is played past the title and keeps its record.\n";
    return usage;
}

// A word that --daily takes as its date: one that begins with a digit, as a date does (a malformed
// one is refused as a date, not as a stray word).
bool DateWord(std::string_view word) { return !word.empty() && word[0] >= '0' && word[0] <= '9'; }

// A word that names a board file to play.
bool BoardFileWord(std::string_view word) {
    // A bare ".brd" has no name before the ending and is refused; "a.brd", five characters, is the
    // shortest that passes. The size check also keeps the substr start below from wrapping.
    if (word.size() <= 4) return false;
    std::string_view end = word.substr(word.size() - 4);
    // Setting bit 0x20 folds capitals to small letters ('B' 0x42 becomes 'b' 0x62), so "X.BRD"
    // passes too.
    return end[0] == '.' && (end[1] | 0x20) == 'b' && (end[2] | 0x20) == 'r' && (end[3] | 0x20) == 'd';
}

class Reader {
public:
    explicit Reader(const std::vector<std::string>& words) : words_(words) {}

    Options read() {
        bool options_end = false;
        for (next_ = 0; next_ < words_.size() && !done();) {
            const std::string& word = words_[next_++];
            if (BoardFileWord(word) && (options_end || word[0] != '-') && !file_given_) {
                file_given_ = true;
                choose_first(FirstBoard::Kind::kFile, word);
            } else if (options_end || word.size() < 2 || word[0] != '-') {
                fail("unexpected argument '" + word + "'");
            } else if (word == "--") {
                options_end = true;
            } else if (word[1] == '-') {
                read_long(std::string_view(word).substr(2));
            } else {
                read_short(std::string_view(word).substr(1));
            }
        }
        if (!done() && dir_given_ && user_given_) fail("--dir and --user both choose the game's folder");
        if (!done() && firsts_ > 1) fail("--board, --daily and a board file each choose the first board");
        if (options_.action == Options::Action::kCode && firsts_ > 0) fail("--code plays no board");
        if (options_.action == Options::Action::kStats && firsts_ > 0) fail("--stats plays no board");
        return options_;
    }

private:
    // -h, -V and the first fault end the reading; --code reads on, for the faults after it.
    bool done() const {
        return options_.action != Options::Action::kPlay && options_.action != Options::Action::kCode &&
               options_.action != Options::Action::kStats;
    }

    // Setting the action makes done() true, which stops the loops in read and read_short.
    void fail(std::string problem) {
        options_.action = Options::Action::kError;
        options_.problem = std::move(problem);
    }

    void read_long(std::string_view body) {
        std::string_view name = body.substr(0, body.find('='));
        bool has_value = name.size() < body.size();
        for (const Option& option : kOptions) {
            if (option.long_name != name) continue;
            std::string shown = "--" + std::string(name);
            if (option.kind == Kind::kDaily) {
                // The date is optional: after '=', or the next word when it begins with a digit.
                std::string day;
                if (has_value)
                    day = std::string(body.substr(name.size() + 1));
                else if (next_ < words_.size() && DateWord(words_[next_]))
                    day = words_[next_++];
                choose_first(FirstBoard::Kind::kDaily, std::move(day));
            } else if (!option.value.empty()) {  // the next word, or what follows '='
                if (has_value)
                    take_value(option.kind, std::string(body.substr(name.size() + 1)));
                else
                    take_next(option, shown);
            } else if (has_value) {
                fail("option '" + shown + "' takes no value");
            } else {
                take(option.kind);
            }
            return;
        }
        fail("unknown option '--" + std::string(name) + "'");
    }

    void read_short(std::string_view letters) {
        for (std::size_t i = 0; i < letters.size() && !done(); ++i) {
            const Option* found = nullptr;
            for (const Option& option : kOptions)
                if (option.short_name == letters[i]) found = &option;
            if (found == nullptr) {
                fail("unknown option '-" + std::string(1, letters[i]) + "'");
            } else if (found->value.empty()) {
                take(found->kind);
            } else if (i + 1 < letters.size()) {
                take_value(found->kind, std::string(letters.substr(i + 1)));  // -dDIR
                return;
            } else {
                take_next(*found, "-" + std::string(1, letters[i]));
            }
        }
    }

    void take_value(Kind kind, std::string value) {
        if (kind == Kind::kBoard) {
            choose_first(FirstBoard::Kind::kPuzzle, std::move(value));
        } else if (kind == Kind::kCode) {
            options_.action = Options::Action::kCode;
            options_.board = std::move(value);
        } else {
            options_.folder = Options::Folder::kGiven;
            options_.dir = std::move(value);
            dir_given_ = true;
        }
    }

    // The value as the next word, for the option shown as given.
    void take_next(const Option& option, const std::string& shown) {
        if (next_ < words_.size())
            take_value(option.kind, words_[next_++]);
        else
            fail("option '" + shown + "' needs " + std::string(option.wanted));
    }

    void choose_first(FirstBoard::Kind first, std::string board) {
        options_.first = first;
        options_.board = std::move(board);
        ++firsts_;
    }

    void take(Kind kind) {
        switch (kind) {
        case Kind::kUser:
            options_.folder = Options::Folder::kUser;
            user_given_ = true;
            break;
        case Kind::kSilent: options_.silent = true; break;
        case Kind::kPatterns: options_.patterns = true; break;
        case Kind::kAccessible: options_.accessible = true; break;
        case Kind::kHelp: options_.action = Options::Action::kHelp; break;
        case Kind::kVersion: options_.action = Options::Action::kVersion; break;
        case Kind::kStats: options_.action = Options::Action::kStats; break;
        case Kind::kDir:
        case Kind::kBoard:
        case Kind::kCode: break;   // take their values in take_value
        case Kind::kDaily: break;  // takes its date in read_long
        }
    }

    // A reference, so the caller's vector must outlive the reader; the options returned hold their
    // own copies of the strings.
    const std::vector<std::string>& words_;
    std::size_t next_ = 0;
    Options options_;
    // Kept beside options_.folder, which remembers just the later of -d and -u and so cannot show
    // that both were given.
    bool dir_given_ = false;
    bool user_given_ = false;
    bool file_given_ = false;
    int firsts_ = 0;  // how many of a board file, --board and --daily were given
};

}  // namespace

Options ParseOptions(const std::vector<std::string>& words) { return Reader(words).read(); }

const std::string& UsageText() {
    static const std::string usage = MakeUsage();
    return usage;
}

std::vector<OptionNames> OptionTable() {
    std::vector<OptionNames> names;
    for (const Option& option : kOptions)
        names.push_back({option.short_name == kLongOnly ? std::string() : std::string("-") + option.short_name,
                         "--" + std::string(option.long_name)});
    return names;
}

std::string VersionText() { return std::string("quendar ") + QUENDAR_VERSION + "\nLicence: " + QUENDAR_LICENCE + "\n"; }
