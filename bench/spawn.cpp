// The benchmark's launcher: starts one program and reports on a descriptor the moment of its exec,
// the moment it ended and its peak memory. Peak memory carries over an exec on Linux, so a program
// started straight from the (large) benchmark would show the benchmark's size; started from this
// small process it shows its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

long long monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: quendar_spawn REPORT-FD PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    int report = std::atoi(argv[1]);
    pid_t pid = fork();
    if (pid < 0) return 127;
    if (pid == 0) {
        dprintf(report, "exec %lld\n", monotonic_ns());
        close(report);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    long long ended = monotonic_ns();
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    dprintf(report, "exit %lld\nrss %ld\n", ended, usage.ru_maxrss);
    close(report);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
