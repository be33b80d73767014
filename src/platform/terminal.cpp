// The real-terminal back end. Start-up is a short list of steps (settings saved, signals routed to a
// self-pipe, raw mode, alternate screen, speaker chosen) with one restore that every way out runs.
// Signal handlers only write their number to the pipe; the wait loop acts on it. The exceptions are
// crash signals, whose handler restores the terminal itself (write and tcsetattr only) and re-raises,
// and a second termination signal arriving before the first was seen, which ends at once.
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/kd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/render.h"
#include "platform/sound.h"

namespace plat::terminal {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;
constexpr int kNeedCols = Screen::kColumns;
constexpr int kNeedRows = Screen::kRows;
// How long start-up waits for the terminal to grow after asking it to.
constexpr int kGrowWaitMs = 300;

constexpr char kEnter[] = "\x1b[?1049h";
constexpr char kRestore[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

// ---- State the signal handlers and the restore share (set before any handler is installed) ----
int g_pipe[2] = {-1, -1};
termios g_saved{};
volatile sig_atomic_t g_raw = 0;           // the terminal is in the game's mode
volatile sig_atomic_t g_kiocsound = 0;     // the console speaker is in use
volatile sig_atomic_t g_terminations = 0;  // termination signals not yet acted on

// The signals that end the game, restored, with 128 + their number (Ctrl-C 130): the usual ones, and
// those a system limit or a person may send whose default would leave the terminal in the game's modes.
constexpr int kTermination[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1,
                                SIGUSR2, SIGALRM, SIGPROF, SIGVTALRM, SIGXCPU};
constexpr int kRouted[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM,
                           SIGPROF, SIGVTALRM, SIGXCPU, SIGTSTP, SIGCONT, SIGWINCH};
// Ignored, so that the write that raised them fails and is handled as a failed write (a closed pipe,
// a file grown past the size limit) instead of ending the game on the spot.
constexpr int kIgnored[] = {SIGPIPE, SIGXFSZ};
constexpr int kCrash[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
struct sigaction g_previous[sizeof kCrash / sizeof kCrash[0]];

// Puts the terminal back as it was: speaker off, colours reset, cursor shown, main screen, saved
// termios. Async-signal-safe and idempotent; a signal that interrupts it (a second Ctrl-C while the
// terminal takes no output) restores again in full before the game ends.
void restore_now() {
    if (!g_raw) return;
#if defined(KIOCSOUND)
    if (g_kiocsound) ioctl(kOut, KIOCSOUND, 0);
#endif
    std::size_t left = sizeof kRestore - 1;
    const char* p = kRestore;
    while (left > 0) {
        ssize_t n = write(kOut, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    tcsetattr(kIn, TCSANOW, &g_saved);
    g_raw = 0;
}

void on_routed_signal(int sig) {
    int saved_errno = errno;
    bool terminates = false;
    for (int t : kTermination) terminates = terminates || t == sig;
    if (terminates && g_terminations > 0) {
        // The first one was never acted on (the game is not waiting): end here.
        restore_now();
        _exit(sig == SIGINT ? kStatusInterrupt : 128 + sig);
    }
    if (terminates) g_terminations = 1;
    unsigned char byte = static_cast<unsigned char>(sig);
    ssize_t ignored = write(g_pipe[1], &byte, 1);
    (void)ignored;
    errno = saved_errno;
}

void on_crash_signal(int sig) {
    restore_now();
    for (std::size_t i = 0; i < sizeof kCrash / sizeof kCrash[0]; ++i)
        if (kCrash[i] == sig) sigaction(sig, &g_previous[i], nullptr);
    raise(sig);  // delivered to the previous handler (or the default action) once this one returns
}

void restore_at_exit() { restore_now(); }

void route(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

// The game's terminal modes: raw input with signals kept, raw output.
void apply_raw_modes() {
    termios raw = g_saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);  // ISIG stays: Ctrl-C, Ctrl-Z
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(kIn, TCSANOW, &raw);
}

void enter_raw() {
    apply_raw_modes();
    g_raw = 1;
    ssize_t ignored = write(kOut, kEnter, sizeof kEnter - 1);
    (void)ignored;
}

// Whole milliseconds from one moment to another, a part of one counting as one, so that no wait
// ends early.
long ms_between(Clock::time_point from, Clock::time_point to) {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
    return static_cast<long>(us > 0 ? (us + 999) / 1000 : us / 1000);
}

// The text asking for a larger window: the first variant that fits in cols x rows.
std::vector<std::string> size_request(int cols, int rows) {
    std::string need = std::to_string(kNeedCols) + " x " + std::to_string(kNeedRows);
    std::string have = std::to_string(cols) + " x " + std::to_string(rows);
    std::string need_short = std::to_string(kNeedCols) + "x" + std::to_string(kNeedRows);
    std::string have_short = std::to_string(cols) + "x" + std::to_string(rows);
    const std::vector<std::vector<std::string>> variants = {
        {"DELUXE QUENDAR needs a window of " + need + " or more.", "This one is " + have + ": please make it larger."},
        {"Window too small: need " + need + ", have " + have + "."},
        {"Window too small:", "need " + need + ",", "have " + have + "."},
        {"need " + need_short + ", have " + have_short},
        {"need " + need_short, "have " + have_short},
        {need_short, have_short},
    };
    for (const auto& lines : variants) {
        bool fits = static_cast<int>(lines.size()) <= rows;
        for (const std::string& line : lines) fits = fits && static_cast<int>(line.size()) <= cols;
        if (fits) return lines;
    }
    std::vector<std::string> cut = variants.back();
    cut.resize(static_cast<std::size_t>(std::max(1, std::min(rows, 2))));
    for (std::string& line : cut) line.resize(static_cast<std::size_t>(std::max(1, std::min<int>(cols, static_cast<int>(line.size())))));
    return cut;
}

class TerminalBackend;
[[noreturn]] void finish(TerminalBackend& self, int status);

// The renderer's bytes to the terminal, written whole; a terminal that takes no more ends the game.
class TerminalSink final : public Sink {
public:
    void send(std::string_view bytes) override {
        while (!bytes.empty()) {
            ssize_t n = write(kOut, bytes.data(), bytes.size());
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd out{kOut, POLLOUT, 0};
                poll(&out, 1, 100);
            } else {
                lost = true;
                return;
            }
        }
    }
    bool lost = false;
};

class TerminalBackend final : public Backend {
public:
    bool set_up(const Options& options) {
        if (tcgetattr(kIn, &g_saved) != 0) return false;
        if (pipe(g_pipe) != 0) return false;
        for (int fd : g_pipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        if (!options.silent) choose_speaker();  // before the screen is taken, so that nothing it might print lands on it
        for (int sig : kRouted) route(sig, on_routed_signal);
        for (int sig : kIgnored) route(sig, SIG_IGN);
        for (std::size_t i = 0; i < sizeof kCrash / sizeof kCrash[0]; ++i) {
            struct sigaction action {};
            action.sa_handler = on_crash_signal;
            sigemptyset(&action.sa_mask);
            sigaction(kCrash[i], &action, &g_previous[i]);
        }
        std::atexit(restore_at_exit);
        enter_raw();
        measure();
        if (!large_enough()) grow();
        renderer_.forget();
        return true;
    }

    int read_key() override {
        for (;;) {
            show();
            if (large_enough() && !keys_.empty()) {
                int code = keys_.front();
                keys_.pop_front();
                return code;
            }
            pump(-1);
        }
    }

    bool key_waiting() override {
        show();
        pump(0);
        return !keys_.empty();
    }

    void tone(int hz) override {
        show();
        tone_ = hz;
        speaker(hz);
    }

    void tone_off() override {
        tone_ = 0;
        speaker(0);
    }

    void wait_ms(int ms) override {
        show();
        auto deadline = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
        for (;;) {
            long left = ms_between(Clock::now(), deadline);
            if (left <= 0) break;
            pump(left);
            show();
        }
    }

    std::int64_t clock_seconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }

    [[noreturn]] void end_process(int status) override {
        show();
        finish(*this, status);
    }

    void shut_down() {
        speaker(0);
        if (speaker_ == Speaker::Sound) sound::close();
        restore_now();
    }

private:
    enum class Speaker { None, Console, Sound };

    bool large_enough() const { return cols_ >= kNeedCols && rows_ >= kNeedRows; }

    void measure() {
        winsize size{};
        if (ioctl(kOut, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
            cols_ = size.ws_col;
            rows_ = size.ws_row;
        } else {
            cols_ = kNeedCols;  // a terminal that cannot tell is taken to be large enough
            rows_ = kNeedRows;
        }
    }

    // Asks the terminal to grow (xterm's window-size sequence, never shrinking either side) and gives
    // it a moment to do so; keys typed meanwhile are kept.
    void grow() {
        std::string ask = "\x1b[8;" + std::to_string(std::max(rows_, kNeedRows)) + ";" +
                          std::to_string(std::max(cols_, kNeedCols)) + "t";
        sink_.send(ask);
        auto deadline = Clock::now() + std::chrono::milliseconds(kGrowWaitMs);
        while (!large_enough()) {
            long left = ms_between(Clock::now(), deadline);
            if (left <= 0) break;
            pump(left);
        }
    }

    // Brings the terminal up to date: the game's screen, or the request for a larger window.
    void show() {
        if (large_enough()) {
            renderer_.flush(screen());
        } else if (!request_shown_) {
            std::string out = "\x1b[?25l\x1b[0;40;37m\x1b[H\x1b[2J";
            std::vector<std::string> lines = size_request(cols_, rows_);
            for (std::size_t i = 0; i < lines.size(); ++i) out += "\x1b[" + std::to_string(i + 1) + "H" + lines[i];
            sink_.send(out);
            renderer_.forget();
            request_shown_ = true;
        }
        if (sink_.lost) finish(*this, kStatusLostTerminal);
    }

    // Waits up to timeout_ms (-1: without limit) for input or a signal and handles what came. A
    // sequence left unfinished at the end of the input shortens the wait to its Escape timeout.
    void pump(long timeout_ms) {
        if (pending_) {
            long left = keys::kEscapeWaitMs - ms_between(pending_since_, Clock::now());
            left = std::max(left, 0L);
            timeout_ms = timeout_ms < 0 ? left : std::min(timeout_ms, left);
        }
        pollfd fds[2] = {{kIn, POLLIN, 0}, {g_pipe[0], POLLIN, 0}};
        int ready = poll(fds, 2, static_cast<int>(std::min(timeout_ms, 1L << 30)));
        if (ready > 0 && (fds[1].revents & POLLIN)) handle_signals();
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buffer[4096];
            ssize_t n = read(kIn, buffer, sizeof buffer);
            if (n > 0) {
                input_.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                finish(*this, kStatusLostTerminal);
            }
        }
        decode();
    }

    void decode() {
        // A sequence being dropped whose end has not come while the input lay quiet for the wait is
        // over: what comes after it is keys again.
        if (skip_ != keys::Skip::None && input_.empty() && pending_ &&
            ms_between(pending_since_, Clock::now()) >= keys::kEscapeWaitMs) {
            skip_ = keys::Skip::None;
            pending_ = false;
        }
        while (!input_.empty()) {
            bool complete = pending_ && ms_between(pending_since_, Clock::now()) >= keys::kEscapeWaitMs;
            keys::Decoded d = keys::decode(input_, complete, skip_);
            if (d.outcome == keys::Outcome::NeedMore) {
                if (!pending_) {
                    pending_ = true;
                    pending_since_ = Clock::now();
                }
                return;
            }
            for (int i = 0; i < d.count; ++i) keys_.push_back(d.codes[static_cast<std::size_t>(i)]);
            input_.erase(0, static_cast<std::size_t>(d.used));
            pending_ = false;
        }
        if (skip_ != keys::Skip::None && !pending_) {
            pending_ = true;
            pending_since_ = Clock::now();
        }
    }

    void handle_signals() {
        bool stop = false, redraw = false, resumed = false;
        int end_with = 0;
        unsigned char bytes[64];
        ssize_t n;
        while ((n = read(g_pipe[0], bytes, sizeof bytes)) > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                int sig = bytes[i];
                if (sig == SIGTSTP)
                    stop = true;
                else if (sig == SIGWINCH)
                    redraw = true;
                else if (sig == SIGCONT)
                    resumed = true;
                else if (end_with == 0)
                    end_with = sig == SIGINT ? kStatusInterrupt : 128 + sig;
            }
        }
        if (end_with != 0) finish(*this, end_with);
        if (stop) suspend();
        // Stopped from outside (SIGSTOP) and continued: the shell may have set its own modes meanwhile.
        if (resumed && g_raw) apply_raw_modes();
        if (stop || redraw || resumed) {
            measure();
            renderer_.forget();
            request_shown_ = false;
        }
    }

    // Ctrl-Z: the terminal as it was while the game is stopped; on resume the game's mode again.
    void suspend() {
        speaker(0);
        restore_now();
        route(SIGTSTP, SIG_DFL);
        raise(SIGTSTP);
        route(SIGTSTP, on_routed_signal);
        if (tcgetattr(kIn, &g_saved) != 0) return;  // the shell may have changed its settings meanwhile
        enter_raw();
        if (tone_ > 0) speaker(tone_);
    }

    void choose_speaker() {
#if defined(KIOCSOUND)
        if (ioctl(kOut, KIOCSOUND, 0) == 0) {
            speaker_ = Speaker::Console;
            g_kiocsound = 1;
            return;
        }
#endif
        if (sound::open()) speaker_ = Speaker::Sound;
    }

    void speaker(int hz) {
        switch (speaker_) {
        case Speaker::Console:
#if defined(KIOCSOUND)
            ioctl(kOut, KIOCSOUND, hz > 0 ? std::clamp(1193180 / hz, 1, 65535) : 0);
#endif
            break;
        case Speaker::Sound:
            if (hz > 0)
                sound::start(hz);
            else
                sound::stop();
            break;
        case Speaker::None: break;
        }
    }

    TerminalSink sink_;
    Renderer renderer_{sink_};
    std::deque<int> keys_;     // decoded keys not yet read by the game
    std::string input_;        // bytes read and not yet decoded (an unfinished sequence)
    bool pending_ = false;     // input_ begins a sequence that waits for more, or one is being dropped
    keys::Skip skip_ = keys::Skip::None;  // the kind of sequence being dropped whose end has not come
    Clock::time_point pending_since_{};
    int cols_ = kNeedCols;
    int rows_ = kNeedRows;
    bool request_shown_ = false;
    Speaker speaker_ = Speaker::None;
    int tone_ = 0;  // the tone sounding now, 0 for none
};

void finish(TerminalBackend& self, int status) {
    self.shut_down();
    std::exit(status);
}

}  // namespace

bool usable() { return isatty(kIn) == 1 && isatty(kOut) == 1; }

bool start(const Options& options) {
    if (!usable()) return false;
    static TerminalBackend* backend = nullptr;
    if (backend == nullptr) {
        auto* fresh = new TerminalBackend();  // lives as long as the process
        if (!fresh->set_up(options)) {
            delete fresh;
            return false;
        }
        backend = fresh;
    }
    install_backend(backend);
    return true;
}

}  // namespace plat::terminal
