// Signal handlers only write their number to the self-pipe; the game's wait loop acts on it. The
// exceptions are crash signals, whose handler restores the terminal itself (write and tcsetattr only)
// and re-raises, and a second termination signal arriving before the first was seen, which ends at
// once. The first termination signal also sets a timer: a game busy away from its wait loop (a long
// listing, a slow read) that has not acted on it within kActWithinMs is ended by the timer's signal,
// restored, with the first signal's status. The restore never blocks on a terminal that has stopped
// reading: its bytes are written without blocking for at most kRestoreWaitMs, then the settings are
// put back whatever got through.
#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/kd.h>
#endif

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "platform/terminal.h"

namespace plat::terminal {

namespace {

// The alternate screen, then mouse reports of presses and releases (1000) in the SGR form (1006); the
// restore switches them off in the other order before it leaves the alternate screen.
constexpr char kEnterBytes[] = "\x1b[?1049h\x1b[?1000h\x1b[?1006h";
constexpr char kRestoreBytes[] = "\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?1049l";
// With restore_also: the ASCII set first, the screen cleared before the main screen comes back.
constexpr char kAsciiSet[] = "\x1b(B";
constexpr char kClearBytes[] = "\x1b[H\x1b[2J";

// How long the restore goes on offering its bytes to a terminal that takes none.
constexpr long kRestoreWaitMs = 500;
// How long a termination signal may wait for the game to act on it before the timer ends the game.
constexpr long kActWithinMs = 500;

// ---- State the signal handlers and the restore share (set before any handler is installed) ----
int g_pipe[2] = {-1, -1};
termios g_saved{};
int g_output_flags = 0;                    // the output's file status flags as the game found them
volatile sig_atomic_t g_raw = 0;           // the terminal is in the game's mode
volatile sig_atomic_t g_kiocsound = 0;     // the console speaker is in use
volatile sig_atomic_t g_clear_screen = 0;  // restore_also's choices
volatile sig_atomic_t g_ascii_set = 0;
volatile sig_atomic_t g_no_bytes = 0;     // restore_modes_only
volatile sig_atomic_t g_termination = 0;  // the first termination signal, not yet acted on; 0 for none
volatile sig_atomic_t g_holding = 0;      // a decided save is being made: a second one waits too
volatile sig_atomic_t g_restoring = 0;    // a restore is under way, with this deadline:
timespec g_restore_deadline{};
timer_t g_backstop{};                      // sends SIGALRM kActWithinMs after the first termination signal
volatile sig_atomic_t g_has_backstop = 0;  // the timer was made

// The signals that end the game, restored, with 128 + their number (Ctrl-C 130): the usual ones, and
// those a system limit or a person may send whose default would leave the terminal in the game's modes.
constexpr std::array kTermination = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1,
                                     SIGUSR2, SIGALRM, SIGPROF, SIGVTALRM, SIGXCPU};
// The signals the wait loop acts on besides: Ctrl-Z, a continue after a stop, a new window size.
constexpr std::array kControl = {SIGTSTP, SIGCONT, SIGWINCH};
// Every signal routed to the self-pipe: those two lists, one after the other.
constexpr auto kRouted = [] {
    std::array<int, kTermination.size() + kControl.size()> all{};
    std::size_t n = 0;
    for (int sig : kTermination) all[n++] = sig;
    for (int sig : kControl) all[n++] = sig;
    return all;
}();
// Ignored, so that the write that raised them fails and is handled as a failed write (a closed pipe,
// a file grown past the size limit) instead of ending the game on the spot.
constexpr int kIgnored[] = {SIGPIPE, SIGXFSZ};
constexpr int kCrash[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
struct sigaction g_previous[sizeof kCrash / sizeof kCrash[0]];
struct sigaction g_previous_routed[kRouted.size()];
struct sigaction g_previous_ignored[sizeof kIgnored / sizeof kIgnored[0]];

int status_of(int sig) { return sig == SIGINT ? kStatusInterrupt : 128 + sig; }

void on_routed_signal(int sig) {
    int saved_errno = errno;
    bool terminates = false;
    for (int t : kTermination) terminates = terminates || t == sig;
    const bool timer = sig == SIGALRM && g_has_backstop;
    if (terminates && g_termination != 0 && (!g_holding || timer)) {
        // The first one was never acted on (the game is not waiting): end here, with the first one's
        // status when this is the timer it set.
        restore();
        _exit(status_of(sig == SIGALRM && g_has_backstop ? g_termination : sig));
    }
    if (terminates && g_termination == 0) {  // a second one held meanwhile keeps the first one's timer
        g_termination = sig;
        if (g_has_backstop) {
            itimerspec once{};
            once.it_value.tv_nsec = kActWithinMs * 1'000'000;
            timer_settime(g_backstop, 0, &once, nullptr);
        }
    }
    unsigned char byte = static_cast<unsigned char>(sig);
    ssize_t ignored = write(g_pipe[1], &byte, 1);
    (void)ignored;
    errno = saved_errno;
}

void on_crash_signal(int sig) {
    restore();
    for (std::size_t i = 0; i < sizeof kCrash / sizeof kCrash[0]; ++i)
        if (kCrash[i] == sig) sigaction(sig, &g_previous[i], nullptr);
    raise(sig);  // delivered to the previous handler (or the default action) once this one returns
}

void restore_at_exit() { restore(); }

void route(int sig, void (*handler)(int), struct sigaction* previous = nullptr) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, previous);
}

// Milliseconds from now to a moment of the monotonic clock (async-signal-safe).
long ms_until(const timespec& moment) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>((moment.tv_sec - now.tv_sec) * 1000 + (moment.tv_nsec - now.tv_nsec) / 1'000'000);
}

// The game's terminal modes: raw input with signals kept, raw output.
bool apply_raw_modes() {
    termios raw = g_saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);  // ISIG stays: Ctrl-C, Ctrl-Z
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return tcsetattr(kInput, TCSANOW, &raw) == 0;
}

}  // namespace

bool save_modes() {
    if (tcgetattr(kInput, &g_saved) != 0) return false;
    g_output_flags = fcntl(kOutput, F_GETFL);
    return g_output_flags != -1;
}

bool open_signal_pipe() {
    if (pipe(g_pipe) != 0) return false;
    for (int fd : g_pipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

void close_signal_pipe() {
    for (int& fd : g_pipe) {
        close(fd);
        fd = -1;
    }
}

void route_signals() {
    sigevent alarm_signal{};
    alarm_signal.sigev_notify = SIGEV_SIGNAL;
    alarm_signal.sigev_signo = SIGALRM;
    g_has_backstop = timer_create(CLOCK_MONOTONIC, &alarm_signal, &g_backstop) == 0 ? 1 : 0;
    for (std::size_t i = 0; i < kRouted.size(); ++i) route(kRouted[i], on_routed_signal, &g_previous_routed[i]);
    for (std::size_t i = 0; i < sizeof kIgnored / sizeof kIgnored[0]; ++i)
        route(kIgnored[i], SIG_IGN, &g_previous_ignored[i]);
    for (std::size_t i = 0; i < sizeof kCrash / sizeof kCrash[0]; ++i) {
        struct sigaction action {};
        action.sa_handler = on_crash_signal;
        sigemptyset(&action.sa_mask);
        sigaction(kCrash[i], &action, &g_previous[i]);
    }
    std::atexit(restore_at_exit);
}

void unroute_signals() {
    if (g_has_backstop) timer_delete(g_backstop);
    g_has_backstop = 0;
    for (std::size_t i = 0; i < kRouted.size(); ++i) sigaction(kRouted[i], &g_previous_routed[i], nullptr);
    for (std::size_t i = 0; i < sizeof kIgnored / sizeof kIgnored[0]; ++i)
        sigaction(kIgnored[i], &g_previous_ignored[i], nullptr);
    for (std::size_t i = 0; i < sizeof kCrash / sizeof kCrash[0]; ++i) sigaction(kCrash[i], &g_previous[i], nullptr);
}

bool enter_game_modes() {
    if (!apply_raw_modes()) return false;
    g_raw = 1;
    return true;
}

std::string_view enter_bytes() { return {kEnterBytes, sizeof kEnterBytes - 1}; }

std::string_view restore_bytes() { return {kRestoreBytes, sizeof kRestoreBytes - 1}; }

std::size_t offer(int fd, int flags, std::string_view bytes, const timespec& deadline) {
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::size_t taken = 0;
    while (taken < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + taken, bytes.size() - taken);
        if (n > 0) {
            taken += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            long wait = ms_until(deadline);
            if (wait <= 0) break;
            pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, static_cast<int>(wait));
            continue;
        }
        break;
    }
    fcntl(fd, F_SETFL, flags);
    return taken;
}

namespace {

// The restore's bytes, with restore_also's choices.
void offer_restore_bytes() {
    const std::string_view bytes = restore_bytes();
    if (g_ascii_set) offer(kOutput, g_output_flags, {kAsciiSet, sizeof kAsciiSet - 1}, g_restore_deadline);
    if (g_clear_screen) {
        // Mouse reports off and colours reset, then the clear, then the cursor and the main screen.
        constexpr std::size_t kBeforeClear = sizeof "\x1b[?1006l\x1b[?1000l\x1b[0m" - 1;
        offer(kOutput, g_output_flags, bytes.substr(0, kBeforeClear), g_restore_deadline);
        offer(kOutput, g_output_flags, {kClearBytes, sizeof kClearBytes - 1}, g_restore_deadline);
        offer(kOutput, g_output_flags, bytes.substr(kBeforeClear), g_restore_deadline);
    } else {
        offer(kOutput, g_output_flags, bytes, g_restore_deadline);
    }
}

}  // namespace

// A signal that interrupts the restore (a second Ctrl-C while the terminal takes no output) restores
// again in full before the game ends, by the first one's deadline.
void restore() {
    if (!g_raw) return;
    bool first = !g_restoring;
    if (first) {
        clock_gettime(CLOCK_MONOTONIC, &g_restore_deadline);
        g_restore_deadline.tv_nsec += kRestoreWaitMs * 1'000'000;
        g_restore_deadline.tv_sec += g_restore_deadline.tv_nsec / 1'000'000'000;
        g_restore_deadline.tv_nsec %= 1'000'000'000;
        g_restoring = 1;
    }
#if defined(KIOCSOUND)
    if (g_kiocsound) ioctl(kOutput, KIOCSOUND, 0);
#endif
    if (!g_no_bytes) offer_restore_bytes();  // the line mode sent nothing to undo
    tcsetattr(kInput, TCSANOW, &g_saved);
    g_raw = 0;
    if (first) g_restoring = 0;
}

void uses_console_speaker() { g_kiocsound = 1; }

void restore_also(bool clear_screen, bool ascii_set) {
    g_clear_screen = clear_screen ? 1 : 0;
    g_ascii_set = ascii_set ? 1 : 0;
}

void restore_modes_only() { g_no_bytes = 1; }

int signal_fd() { return g_pipe[0]; }

bool termination_pending() { return g_termination != 0; }

void hold_terminations(bool on) { g_holding = on ? 1 : 0; }

void output_nonblocking(bool on) { fcntl(kOutput, F_SETFL, on ? g_output_flags | O_NONBLOCK : g_output_flags); }

Signals take_signals() {
    Signals got;
    unsigned char bytes[64];
    ssize_t n;
    while ((n = read(g_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            int sig = bytes[i];
            if (sig == SIGTSTP)
                got.stop = true;
            else if (sig == SIGWINCH)
                got.redraw = true;
            else if (sig == SIGCONT)
                got.resumed = true;
            else if (got.end_with == 0)
                got.end_with = status_of(sig);
        }
    }
    return got;
}

bool in_game_modes() { return g_raw != 0; }

void stop_here() {
    route(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    route(SIGTSTP, on_routed_signal);
}

void reapply_raw_modes() { apply_raw_modes(); }  // a failure leaves the modes the shell set

bool suspend() {
    restore();
    route(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    route(SIGTSTP, on_routed_signal);
    if (!save_modes()) return false;  // the shell may have changed its settings meanwhile
    return enter_game_modes();
}

}  // namespace plat::terminal
