// The locks games take on a shared file while they read it again and rewrite it, so that two games
// finishing together each add to what the other left instead of writing over it.
//
// The lock is a write lock of the system's on the whole file itself (an open file description's
// lock, which no other open or close of the same file lets go of), so it needs no file beside it: the
// folder of a shared table may be one the player cannot write. A write lock can only be taken
// through a descriptor opened for writing, so only a writer of the file, who could rewrite it
// anyway, can hold the lock a game waits for: a reader's whole-file lock of the other kind (flock)
// is a lock games no longer look at, and the one lock a reader can take of this kind, a read lock,
// no game ever takes, so it is no game's save and is not waited for. Whatever lock is held, a game
// never waits without end: past the bound it goes on without the lock, and the table's save then
// waits once more for the holder of the file it found locked (which its own save may have replaced
// under the name since) and looks again once that one is done (store/scores.cpp), so nothing is lost
// to a lock either way.
// A save that replaces the file by a rename leaves a waiting game holding the lock of a file no
// longer under the name, so every lock, once had, is checked against the file that stands there now,
// and taken again on that one when they differ.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "file_handle.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace plat {

struct FileLock {
    int fd;
    bool had;  // false: the wait ran out, and fd is the file another game's lock was held on
};

namespace {

using Clock = std::chrono::steady_clock;

// How long a game waits before it says it is waiting, and at most: far longer than any save takes,
// so that only a game stopped or held up in its save is given up on.
std::chrono::milliseconds g_lock_notice{500};
std::chrono::milliseconds g_lock_most{30000};
constexpr auto kLockPoll = std::chrono::milliseconds(10);

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

enum class Try { kHad, kHeld, kReader, kCannot };

Try try_lock(int fd) {
#if defined(F_OFD_SETLK) && !defined(__EMSCRIPTEN__)
    struct flock want {};
    want.l_type = F_WRLCK;
    want.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_SETLK, &want) == 0) return Try::kHad;
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) return Try::kCannot;
    struct flock held {};
    held.l_type = F_WRLCK;
    held.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_GETLK, &held) == 0 && held.l_type == F_RDLCK) return Try::kReader;
    return Try::kHeld;
#else
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Try::kHad;
    return errno == EWOULDBLOCK || errno == EINTR ? Try::kHeld : Try::kCannot;
#endif
}

}  // namespace

void set_lock_waits(int notice_ms, int most_ms) {
    g_lock_notice = std::chrono::milliseconds(notice_ms);
    g_lock_most = std::chrono::milliseconds(most_ms);
}

namespace {

// Tries the lock on fd until it is had, or it is no game's lock that is in the way, or the wait that
// began at start has run out (or the game is ending); says so through waiting once after the short
// wait, unless *told.
Try wait_for_lock(int fd, Clock::time_point start, void (*waiting)(), bool* told) {
    Try got = try_lock(fd);
    while (got == Try::kHeld && Clock::now() - start < g_lock_most && !active_backend().ending()) {
        if (!*told && waiting != nullptr && Clock::now() - start >= g_lock_notice) {
            waiting();
            *told = true;
        }
        const auto poll_start = Clock::now();
        wait_ms(static_cast<int>(kLockPoll.count()));  // the screen shown, and signals heard, meanwhile
        std::this_thread::sleep_until(poll_start + kLockPoll);
        got = try_lock(fd);
    }
    return got;
}

}  // namespace

FileLock* file_lock(const char* name, void (*waiting)()) {
    const std::string path = resolve(name);
    const auto start = Clock::now();
    bool told = false;
    for (;;) {
        struct stat locked {};
        int fd = open_regular(path, O_RDWR, &locked);
        if (fd < 0) return nullptr;
        Try got = wait_for_lock(fd, start, waiting, &told);
        if (got == Try::kCannot) {
            close(fd);
            return nullptr;
        }
        if (got != Try::kHad) return new FileLock{fd, false};  // kept, for file_lock_again
        struct stat named {};
        int now = open_regular(path, O_RDONLY, &named);
        if (now >= 0) close(now);
        if (now >= 0 && same_file(named, locked)) return new FileLock{fd, true};
        close(fd);  // had on a file that has been replaced meanwhile
    }
}

bool file_locked(FileLock* lock) { return lock != nullptr && lock->had; }

FileLock* file_lock_again(FileLock* lock, const char* name, void (*waiting)()) {
    if (lock != nullptr && !lock->had) {
        bool told = true;  // the player has been told already
        wait_for_lock(lock->fd, Clock::now(), waiting, &told);
    }
    file_unlock(lock);
    return file_lock(name, waiting);
}

void file_unlock(FileLock* lock) {
    if (lock == nullptr) return;
    close(lock->fd);  // which lets go of the lock
    delete lock;
}

}  // namespace plat
