// The command-line options: short ones alone or bundled (-sp, -dDIR), long ones with their value as
// the next word or after '=' (--dir=DIR), "--" ending the options. The game takes no other words.
#include "shell/options.h"

#include <string_view>

namespace {

// The usage text; doc/quendar.6 has the same options with the same words.
constexpr const char* kUsage =
    "Usage: quendar [OPTION]...\n"
    "DELUXE QUENDAR, a lights puzzle for a colour text terminal of 80 x 25.\n"
    "\n"
    "  -d, --dir DIR    keep and look for the game's files in DIR, which must exist\n"
    "  -u, --user       keep the game's files in $XDG_DATA_HOME/quendar, else in\n"
    "                   ~/.local/share/quendar, made when missing\n"
    "  -s, --silent     no sound: neither the PC speaker nor an audio device is\n"
    "                   opened, and every pause keeps its length\n"
    "  -p, --patterns   draw every state of a light with glyphs of its own\n"
    "  -h, --help       show this help and end\n"
    "  -V, --version    show the version and end\n"
    "\n"
    "Without -d or -u the game's files are kept in the current folder.\n";

enum class Kind { kDir, kUser, kSilent, kPatterns, kHelp, kVersion };

struct Option {
    char short_name;
    std::string_view long_name;
    Kind kind;
};

constexpr Option kOptions[] = {
    {'d', "dir", Kind::kDir},           {'u', "user", Kind::kUser}, {'s', "silent", Kind::kSilent},
    {'p', "patterns", Kind::kPatterns}, {'h', "help", Kind::kHelp}, {'V', "version", Kind::kVersion},
};

class Reader {
public:
    explicit Reader(const std::vector<std::string>& words) : words_(words) {}

    Options read() {
        bool options_end = false;
        for (next_ = 0; next_ < words_.size() && !done();) {
            const std::string& word = words_[next_++];
            if (options_end || word.size() < 2 || word[0] != '-') {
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
        return options_;
    }

private:
    bool done() const { return options_.action != Options::Action::kPlay; }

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
            if (option.kind == Kind::kDir) {
                if (has_value)
                    take_dir(std::string(body.substr(name.size() + 1)));
                else
                    take_next_dir(shown);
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
            } else if (found->kind != Kind::kDir) {
                take(found->kind);
            } else if (i + 1 < letters.size()) {
                take_dir(std::string(letters.substr(i + 1)));  // -dDIR
                return;
            } else {
                take_next_dir("-d");
            }
        }
    }

    void take_dir(std::string dir) {
        options_.folder = Options::Folder::kGiven;
        options_.dir = std::move(dir);
        dir_given_ = true;
    }

    // The folder as the next word, for the option shown as given.
    void take_next_dir(const std::string& shown) {
        if (next_ < words_.size())
            take_dir(words_[next_++]);
        else
            fail("option '" + shown + "' needs a folder");
    }

    void take(Kind kind) {
        switch (kind) {
        case Kind::kUser:
            options_.folder = Options::Folder::kUser;
            user_given_ = true;
            break;
        case Kind::kSilent: options_.silent = true; break;
        case Kind::kPatterns: options_.patterns = true; break;
        case Kind::kHelp: options_.action = Options::Action::kHelp; break;
        case Kind::kVersion: options_.action = Options::Action::kVersion; break;
        case Kind::kDir: break;  // takes its folder in take_dir
        }
    }

    const std::vector<std::string>& words_;
    std::size_t next_ = 0;
    Options options_;
    bool dir_given_ = false;
    bool user_given_ = false;
};

}  // namespace

Options ParseOptions(const std::vector<std::string>& words) { return Reader(words).read(); }

const char* UsageText() { return kUsage; }

std::string VersionText() { return std::string("quendar ") + QUENDAR_VERSION + "\n"; }
