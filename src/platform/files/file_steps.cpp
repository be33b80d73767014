// The system steps under every read and write of the file layer, each asked of the hook first (the
// one a test installs to stand in for a disk that refuses a step): the writes at an offset, the flush
// to the disk, the reads, and the open of a regular file that never waits (through the walk).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "file_handle.h"
#include "platform/files.h"

namespace plat {

namespace {

FileHook* g_hook = nullptr;

}  // namespace

void install_file_hook(FileHook* hook) { g_hook = hook; }

FileHook* file_hook() { return g_hook; }

int hook_open(FileHook::Open how, const std::string& path) { return g_hook != nullptr ? g_hook->open(how, path) : 0; }

void hook_resized(long from, long to) {
    if (g_hook != nullptr && from != to) g_hook->resized(from, to);
}

int put_bytes(int fd, long offset, const char* bytes, std::size_t count, std::size_t* done) {
    *done = 0;
    while (*done < count) {
        ssize_t n = pwrite(fd, bytes + *done, count - *done, static_cast<off_t>(offset) + static_cast<off_t>(*done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        *done += static_cast<std::size_t>(n);
    }
    return 0;
}

int write_at(int fd, long offset, const char* bytes, std::size_t count, long* size) {
    std::size_t allowed = count;
    int refused = g_hook != nullptr ? g_hook->write(offset, &allowed, *size) : 0;
    std::size_t done = 0;
    int failure = put_bytes(fd, offset, bytes, allowed, &done);
    *size = std::max(*size, offset + static_cast<long>(done));
    if (failure != 0) return failure;
    if (refused != 0) return refused;
    return done < count ? EIO : 0;
}

int sync_file(int fd) {
    int refused = g_hook != nullptr ? g_hook->sync() : 0;
    if (refused != 0) return refused;
    return fsync(fd) == 0 ? 0 : errno;
}

bool read_at(int fd, long offset, std::size_t count, std::string* bytes) {
    bytes->assign(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = pread(fd, bytes->data() + done, count - done,
                          static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes->resize(done);
    return true;
}

int open_regular(const std::string& path, int flags, struct stat* info, bool* refused) {
    Walked walked;
    bool opened = walk(path, flags, &walked);
    if (refused != nullptr) *refused = walked.refused;
    if (!opened || fstat(walked.fd, info) != 0 || !S_ISREG(info->st_mode)) return -1;
    return walked.take_fd();
}

}  // namespace plat
