// Pseudo-terminals for the benchmark: a pair sized 80 x 25 in raw mode, a child program started on
// one, and reading its output against a deadline into the emulator.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/vt.h"

namespace bench {

using support::Vt;

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point from, Clock::time_point to = Clock::now());

// A pseudo-terminal pair of 80 x 25, the slave in raw mode. Both fds -1 when none could be had.
struct PtyPair {
    int master = -1;
    int slave = -1;
    bool open();
    void close();
};

// A thread that empties the master side of a pair, so that writes to the slave never block while
// they are timed. It runs from start until stop (or the destructor).
class PtyDrain {
public:
    void start(int master);
    void stop();
    ~PtyDrain() { stop(); }

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

// A program running on the slave side of its own pseudo-terminal, its output read into vt.
class PtyChild {
public:
    // Starts argv[0] with TERM=xterm-256color and LC_ALL=C.UTF-8 in directory dir; through the
    // launcher, when one is given, which reports the exec, the end and the peak memory.
    bool start(const std::vector<std::string>& argv, const std::string& dir, const std::string& launcher = {});
    // From the launcher: the moment of the program's exec, the moment it ended, its peak memory
    // in KiB. Each waits (briefly) for the launcher's line.
    bool exec_time(Clock::time_point* when);
    bool exit_time(Clock::time_point* when);
    long peak_kib();
    ~PtyChild();

    // Reads output until done() holds (checked after every read) or timeout_ms pass; the moment
    // done() first held, or none. Reading goes on only as long as it needs to.
    bool read_until(const std::function<bool()>& done, double timeout_ms, Clock::time_point* when = nullptr);
    // Reads until no byte has come for quiet_ms (at most timeout_ms in all).
    void read_quiet(double quiet_ms, double timeout_ms);
    bool send(const std::string& bytes);
    // Waits for the child to end (killing it after timeout_ms); its status and resource usage.
    bool wait(double timeout_ms, int* status, rusage* usage);

    Vt vt;
    Clock::time_point started;
    std::size_t bytes_read = 0;

private:
    bool read_some(int timeout_ms);
    bool report_line(const char* key, long long* value);
    int master_ = -1;
    pid_t pid_ = -1;
    int report_ = -1;
    std::string report_text_;
};

}  // namespace bench
