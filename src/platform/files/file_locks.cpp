// The advisory locks games take on a shared file while they read it again and rewrite it, so that two
// games finishing together each add to what the other left instead of writing over it. The lock is
// the system's whole-file lock on the file itself, which needs no file beside it (the folder of a
// shared table may be one the player cannot write). A save that replaces the file by a rename leaves
// a waiting game holding the lock of a file no longer under the name, so every lock, once had, is
// checked against the file that stands there now, and taken again on that one when they differ.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "file_handle.h"
#include "platform/platform.h"

namespace plat {

struct FileLock {
    int fd;
};

namespace {

// How long a game waits for another to let go of a file: far longer than any save takes.
constexpr auto kLockWait = std::chrono::seconds(3);
constexpr auto kLockPoll = std::chrono::milliseconds(10);

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

FileLock* file_lock(const char* name) {
    const std::string path = resolve(name);
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        struct stat locked {};
        int fd = open_regular(path, O_RDONLY, &locked);
        if (fd < 0) return nullptr;
        int got;
        while ((got = flock(fd, LOCK_EX | LOCK_NB)) != 0 && (errno == EWOULDBLOCK || errno == EINTR) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(kLockPoll);
        struct stat named {};
        if (got == 0 && stat(path.c_str(), &named) == 0 && same_file(named, locked)) return new FileLock{fd};
        close(fd);  // not had in time, or had on a file that has been replaced meanwhile
        if (got != 0 || std::chrono::steady_clock::now() >= deadline) return nullptr;
    }
}

void file_unlock(FileLock* lock) {
    if (lock == nullptr) return;
    close(lock->fd);  // which lets go of the lock
    delete lock;
}

}  // namespace plat
