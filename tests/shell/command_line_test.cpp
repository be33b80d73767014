// The real program run with each kind of command line, without a terminal: its status, which stream
// answers and with what, and that it makes no file or folder anywhere.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/options.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;

// ---- The real program ----

// Every file and folder under root, as paths relative to it.
std::vector<std::string> Tree(const fs::path& root) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        found.push_back(fs::relative(entry.path(), root).string());
    std::sort(found.begin(), found.end());
    return found;
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A scratch area: "work" is the folder the program starts in, "home" its HOME; neither terminal input
// nor output (the standard streams are /dev/null and two files outside both).
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "work");
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "streams");
    }

    fs::path work() const { return root_ / "work"; }
    fs::path home() const { return root_ / "home"; }

    // The program with these words.
    Outcome Start(const std::vector<std::string>& words) {
        fs::path out = root_ / "streams" / "out", err = root_ / "streams" / "err";
        pid_t child = fork();
        if (child == 0) {
            setenv("HOME", home().c_str(), 1);
            unsetenv("XDG_DATA_HOME");
            int in = open("/dev/null", O_RDONLY);
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || o < 0 || e < 0 || chdir(work().c_str()) != 0) _exit(120);
            dup2(in, 0);
            dup2(o, 1);
            dup2(e, 2);
            std::vector<char*> argv;
            std::string program = QUENDAR_BINARY;
            argv.push_back(program.data());
            std::vector<std::string> copies = words;
            for (std::string& word : copies) argv.push_back(word.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(121);
        }
        Outcome run;
        int status = 0;
        waitpid(child, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = support::read_file(out.string());
        run.err = support::read_file(err.string());
        return run;
    }

    support::Scratch scratch_{"quendar-cli"};
    fs::path root_ = scratch_.directory();
};

constexpr const char* kNoTerminal =
    "quendar: this game needs a terminal: run it with its input and output on a terminal.\n";

// Each kind of command line, started without a terminal: the answer, on which stream, and that no file
// or folder is made anywhere (the working folder, the home folder, a folder given with -d).
TEST_F(Program, CommandLinesAnswerOnTheirStreamAndMakeNoFile) {
    fs::create_directories(work() / "games");
    std::ofstream(work() / "plain") << "not a folder";
    struct Row {
        std::vector<std::string> words;
        int status;
        std::string out;  // standard output, whole
        std::string err;  // standard error, whole
    };
    const std::string usage = UsageText();
    const std::string version = "quendar " QUENDAR_VERSION "\nLicence: " QUENDAR_LICENCE "\n";
    const std::string try_help = "\nTry 'quendar --help'.\n";
    const Row table[] = {
        {{"-h"}, 0, usage, ""},
        {{"--help"}, 0, usage, ""},
        {{"-V"}, 0, version, ""},
        {{"--version", "-s"}, 0, version, ""},
        {{"--bogus"}, 2, "", "quendar: unknown option '--bogus'" + try_help},
        {{"-q"}, 2, "", "quendar: unknown option '-q'" + try_help},
        {{"again"}, 2, "", "quendar: unexpected argument 'again'" + try_help},
        {{"-d"}, 2, "", "quendar: option '-d' needs a folder" + try_help},
        {{"--dir", "missing"}, 2, "", "quendar: cannot use the folder 'missing': No such file or directory" + try_help},
        {{"-d", "plain"}, 2, "", "quendar: cannot use the folder 'plain': Not a directory" + try_help},
        {{"-u", "-d", "games"}, 2, "", "quendar: --dir and --user both choose the game's folder" + try_help},
        // A command line that would play: without a terminal it ends before any file is touched; the
        // folder of --user is not made.
        {{}, 2, "", kNoTerminal},
        {{"-d", "games", "-sp"}, 2, "", kNoTerminal},
        {{"--user"}, 2, "", kNoTerminal},
    };
    const std::vector<std::string> before = Tree(work()), home_before = Tree(home());
    for (const Row& row : table) {
        std::string line;
        for (const std::string& word : row.words) line += " " + word;
        SCOPED_TRACE("quendar" + line);
        Outcome run = Start(row.words);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.out, row.out);
        EXPECT_EQ(run.err, row.err);
        EXPECT_EQ(Tree(work()), before);
        EXPECT_EQ(Tree(home()), home_before);
    }
}

// Help and version written into a closed or full stream fail instead of ending as if they had been read.
TEST_F(Program, HelpThatCannotBeWrittenFails) {
    pid_t child = fork();
    if (child == 0) {
        int full = open("/dev/full", O_WRONLY);
        if (full < 0) _exit(120);
        dup2(full, 1);
        execl(QUENDAR_BINARY, QUENDAR_BINARY, "--help", static_cast<char*>(nullptr));
        _exit(121);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
