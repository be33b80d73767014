// Playing on the controlling terminal while standard output goes elsewhere (a file, a pipe to the
// clipboard): the game's screen and keys move to /dev/tty, and the standard output the player gave
// is kept for the lines the game leaves behind it (today's result). Also the local date before any
// back end is started, for the command line's answers.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "platform/terminal.h"
#include "platform/terminal_signals.h"

namespace plat::terminal {

namespace {

std::FILE* g_kept = nullptr;  // standard output as given, once the game has moved to the terminal

}  // namespace

bool take_controlling_terminal() {
    if (g_kept != nullptr || isatty(kOutput) == 1) return false;
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return false;
    const int kept = isatty(tty) == 1 ? fcntl(kOutput, F_DUPFD_CLOEXEC, 3) : -1;
    std::FILE* stream = kept < 0 ? nullptr : fdopen(kept, "w");
    if (stream == nullptr) {
        if (kept >= 0) close(kept);
        close(tty);
        return false;
    }
    std::fflush(stdout);
    bool moved = dup2(tty, kOutput) == kOutput && (isatty(kInput) == 1 || dup2(tty, kInput) == kInput);
    close(tty);
    if (!moved) {
        dup2(kept, kOutput);  // standard output as it was
        std::fclose(stream);
        return false;
    }
    g_kept = stream;
    return true;
}

std::FILE* kept_output() { return g_kept != nullptr ? g_kept : stdout; }

Date today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {1970, 1, 1};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace plat::terminal
