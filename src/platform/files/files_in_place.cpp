// The rewrite in place, for a save that cannot go through a temporary: a file with a second hard
// link (a table shared under two names), or one in a folder the player may not write, no longer than
// the longest file of its kind (what the save says that is: a longer one is left alone). It never cuts
// the file first. The new contents go over the old bytes in one write, and where they are shorter
// the rest of the old length is blanked in the same write with blank lines, which every reader of the
// game's files ignores (each reads its fixed fields from the top and nothing after them); where they
// are longer, the room the file grows by is allocated before any byte is written, and a write that
// would pass the process's file-size limit is not begun. So at every instant the file holds its old
// contents or the new ones whole: a kill, a size limit, a disk that fills up or a second writer meet
// either the old file untouched or the new one complete. Only a write that fails on the device itself
// leaves a mix, and then the old bytes, held in memory, are put back.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "file_handle.h"
#include "platform/files.h"

namespace plat {

namespace {

// The bytes that blank count bytes of an old file behind new contents: blank lines (CR LF), with one
// blank before them when count is odd.
std::string filler(std::size_t count) {
    std::string bytes(count % 2, ' ');
    for (std::size_t k = 0; k < count / 2; ++k) bytes += "\r\n";
    return bytes;
}

}  // namespace

int make_room(int fd, long size, long length) {
    if (FileHook* hook = file_hook()) {
        if (int refused = hook->allocate(size, length)) return refused;
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(length) > limit.rlim_cur)
        return EFBIG;  // the write would be cut short at the limit, part new and part old
    if (length <= size) return 0;
#if defined(FALLOC_FL_KEEP_SIZE) && !defined(__EMSCRIPTEN__)
    // The file's length stays as it is until the write itself extends it into the room.
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(size), static_cast<off_t>(length - size)) == 0) return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
#else
    (void)fd;
#endif
    // A file system that allocates nothing ahead: a disk that fills up meets the write itself, whose
    // failure puts the old bytes back.
    return 0;
}

bool put_back(int fd, const std::vector<File::Stretch>& stretches, long length, long now) {
    bool whole = true;
    std::size_t done = 0;
    for (auto stretch = stretches.rbegin(); stretch != stretches.rend(); ++stretch)
        whole = put_bytes(fd, stretch->at, stretch->bytes.data(), stretch->bytes.size(), &done) == 0 && whole;
    whole = ftruncate(fd, static_cast<off_t>(length)) == 0 && whole;
    whole = fsync(fd) == 0 && whole;
    hook_resized(now, length);
    return whole;
}

bool rewrite_in_place(int fd, const std::string& contents, long most) {
    struct stat info {};
    std::string old;
    // An old file longer than any of its kind is never read in: its bytes could not be held, nor
    // blanked in one write, within what a save may take.
    bool ok = fstat(fd, &info) == 0 && static_cast<long>(info.st_size) <= most &&
              read_at(fd, 0, static_cast<std::size_t>(info.st_size), &old);
    if (ok) {
        const long size = static_cast<long>(old.size());
        std::string bytes = contents;
        if (bytes.size() < old.size()) bytes += filler(old.size() - bytes.size());
        const long length = static_cast<long>(bytes.size());
        int failure = make_room(fd, size, length);
        long extent = std::max(size, length);  // the room written into, as the hook counts it
        bool wrote = false;
        if (failure == 0) {
            wrote = true;
            failure = write_at(fd, 0, bytes.data(), bytes.size(), &extent);
        }
        if (failure == 0) failure = sync_file(fd);
        if (failure != 0 && wrote) {
            put_back(fd, {{0, old}}, size, extent);
        } else if (failure != 0 && length > size) {
            hook_resized(length, size);  // the room allocated for nothing goes back
            if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
                // the room stays allocated behind the file's end, which no reader sees
            }
        }
        ok = failure == 0;
    }
    close(fd);
    return ok;
}

}  // namespace plat
