// Pseudo-terminal plumbing: openpty-style pairs, a child exec'd on one, deadline-bound reads.
#include "ptyio.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace bench {

namespace {

winsize size80x25() {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    return ws;
}

}  // namespace

// The thread waits at most 50 ms in each poll, so it sees stop_ soon even when nothing is being
// written. A read that gives nothing or fails ends it early. A second start needs a stop first:
// assigning to a std::thread that is still joinable terminates the process.
void PtyDrain::start(int master) {
    stop_ = false;
    thread_ = std::thread([this, master] {
        char buffer[65536];
        while (!stop_) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 50) > 0 && read(master, buffer, sizeof buffer) <= 0) break;
        }
    });
}

// Returns only once the thread has ended, so the master may be closed afterwards but not before.
// Calling it again, or without a start, does nothing.
void PtyDrain::stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

double ms_since(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

bool PtyPair::open() {
    winsize ws = size80x25();
    termios raw{};
    cfmakeraw(&raw);
    // A zeroed termios has the speed B0, which stands for hanging up, so a real speed is set.
    cfsetispeed(&raw, B38400);
    cfsetospeed(&raw, B38400);
    if (openpty(&master, &slave, nullptr, &raw, &ws) != 0) {
        master = slave = -1;
        return false;
    }
    // Programs exec'd later must not inherit these: a stray copy of the slave would keep the
    // terminal open after close().
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    return true;
}

void PtyPair::close() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
    master = slave = -1;
}

bool PtyChild::start(const std::vector<std::string>& program, const std::string& dir, const std::string& launcher) {
    winsize ws = size80x25();
    std::vector<std::string> argv = program;
    int pipe_fds[2] = {-1, -1};
    if (!launcher.empty()) {
        if (pipe(pipe_fds) != 0) return false;
        // Only the read end closes on exec. The launcher finds the write end by its number, so
        // with 7 the program {"p", "x"} becomes {launcher, "7", "p", "x"}.
        fcntl(pipe_fds[0], F_SETFD, FD_CLOEXEC);
        argv.insert(argv.begin(), {launcher, std::to_string(pipe_fds[1])});
    }
    started = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) return false;
    // The parent gives up its copy of the write end; while it held one, reading the report would
    // never come to an end of file.
    if (pid_ > 0 && pipe_fds[1] >= 0) {
        ::close(pipe_fds[1]);
        report_ = pipe_fds[0];
    }
    if (pid_ == 0) {
        // The child leaves by _exit, so the benchmark's copied stdio buffers and destructors do
        // not run a second time.
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        // Curses would take these in place of the terminal's own size.
        unsetenv("LINES");
        unsetenv("COLUMNS");
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH, and a relative path is resolved after the chdir above.
        execv(args[0], args.data());
        _exit(127);
    }
    return true;
}

// The text read so far is kept, so keys may be asked for in any order and more than once. With
// "exec 12\nrss 34\n" and the key rss, the first line fails to match, the search moves on to
// offset 8 and the value is 34.
bool PtyChild::report_line(const char* key, long long* value) {
    auto deadline = Clock::now() + std::chrono::seconds(5);
    for (;;) {
        std::size_t at = 0;
        std::string prefix = std::string(key) + " ";
        while (at < report_text_.size()) {
            std::size_t end = report_text_.find('\n', at);
            // A line without its newline may still be growing, so it waits for the next read.
            if (end == std::string::npos) break;
            if (report_text_.compare(at, prefix.size(), prefix) == 0) {
                *value = std::atoll(report_text_.c_str() + at + prefix.size());
                return true;
            }
            at = end + 1;
        }
        if (report_ < 0 || Clock::now() >= deadline) return false;
        pollfd p{report_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        ssize_t n = read(report_, buffer, sizeof buffer);
        if (n <= 0) {
            ::close(report_);
            report_ = -1;
            continue;
        }
        report_text_.append(buffer, static_cast<std::size_t>(n));
    }
}

// The launcher reads CLOCK_MONOTONIC, the clock behind steady_clock on Linux, so the result can be
// compared with started.
bool PtyChild::exec_time(Clock::time_point* when) {
    long long ns = 0;
    if (!report_line("exec", &ns)) return false;
    *when = Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns)));
    return true;
}

bool PtyChild::exit_time(Clock::time_point* when) {
    long long ns = 0;
    if (!report_line("exit", &ns)) return false;
    *when = Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns)));
    return true;
}

long PtyChild::peak_kib() {
    long long kib = 0;
    return report_line("rss", &kib) ? static_cast<long>(kib) : -1;
}

PtyChild::~PtyChild() {
    if (report_ >= 0) ::close(report_);
    // wait() sets pid_ to -1 once it has collected the child, so a number the system may have
    // reused is not signalled here.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
}

// False means a timeout, an error or the end of the output alike; callers cannot tell them apart.
bool PtyChild::read_some(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    int ready = poll(&p, 1, timeout_ms);
    if (ready <= 0) return false;
    char buffer[65536];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    bytes_read += static_cast<std::size_t>(n);
    vt.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    return true;
}

bool PtyChild::read_until(const std::function<bool()>& done, double timeout_ms, Clock::time_point* when) {
    auto deadline = Clock::now() + std::chrono::microseconds(static_cast<long>(timeout_ms * 1000));
    if (done()) {
        if (when) *when = Clock::now();
        return true;
    }
    for (;;) {
        double left = ms_since(Clock::now(), deadline);
        if (left <= 0) return false;
        // Rounded up to whole milliseconds: 0.4 left polls for 1, where 0 would spin.
        if (!read_some(static_cast<int>(left) + 1)) {
            if (Clock::now() >= deadline) return false;
            continue;
        }
        if (done()) {
            if (when) *when = Clock::now();
            return true;
        }
    }
}

// Each read that brings bytes starts a new quiet period, cut to whole milliseconds (2.9 waits 2).
void PtyChild::read_quiet(double quiet_ms, double timeout_ms) {
    auto deadline = Clock::now() + std::chrono::microseconds(static_cast<long>(timeout_ms * 1000));
    while (Clock::now() < deadline)
        if (!read_some(static_cast<int>(quiet_ms))) return;
}

bool PtyChild::send(const std::string& bytes) {
    return write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// On a timeout the child is killed and collected, usage is filled in, and *status is left
// untouched.
bool PtyChild::wait(double timeout_ms, int* status, rusage* usage) {
    auto deadline = Clock::now() + std::chrono::microseconds(static_cast<long>(timeout_ms * 1000));
    for (;;) {
        int st = 0;
        pid_t done = wait4(pid_, &st, WNOHANG, usage);
        if (done == pid_) {
            pid_ = -1;
            if (status) *status = st;
            return true;
        }
        if (Clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            wait4(pid_, &st, 0, usage);
            pid_ = -1;
            return false;
        }
        read_some(5);  // keep the child's output flowing
    }
}

}  // namespace bench
