// The save and the update: how a file opened with "w" or "r+" stays whole.
//
// A file opened with "w" is a save. Its new contents are gathered until close, then written to a
// temporary file beside it, flushed to the disk and renamed over the old one, so a failed write or a
// kill leaves the old file whole. The new file keeps the old one's mode, and its owner and group as
// far as the process may set them; a symbolic link stays a link and the file it leads to gets the new
// contents, except a link in a folder that anyone may write and only owners may clean (a sticky,
// world-writable folder such as /tmp) planted by someone other than the player or the folder's owner:
// that save is refused, as the system refuses to follow such a link. A file with a second hard link,
// or in a folder where no temporary can be made (one that is write-protected, or a disk too full for
// a second copy), is rewritten in place instead (files_in_place.cpp). Temporaries an earlier save of
// the same file left behind over an hour ago go at the next save.
//
// A file opened with "r+" is updated in place (board files rely on their fixed offsets). Each
// file_puts is one write at the current offset, made only once the room it grows the file by is
// allocated; the bytes each write covers are kept as they were, and when anything of the update
// fails they are put back, so a failed update leaves the file as it was.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "file_handle.h"
#include "platform/files.h"

namespace plat {

namespace {

constexpr int kMostLinks = 40;             // a longer chain of symbolic links is taken for a loop
constexpr std::time_t kStaleAfter = 3600;  // seconds after which a save's temporary is left over

std::string directory_of(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string base_of(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Mode bits that allow no writing make a file (or a folder) read-only for the game, even to a
// privileged user.
bool writable(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

void sync_directory(const std::string& path) {
    int fd = open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// A link that the system itself would not follow: one in a sticky folder that anyone may write,
// owned neither by the player nor by the folder's owner (planted there by another user).
bool planted(const std::string& path, const struct stat& link) {
    struct stat folder {};
    if (stat(directory_of(path).c_str(), &folder) != 0) return true;
    bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && link.st_uid != geteuid() && link.st_uid != folder.st_uid;
}

// Where a save of path writes: path itself, or the file its chain of symbolic links ends at (a
// relative link read from the link's own folder), with what the system says of that file in *info
// (*exists false when there is none yet). Empty for a chain that does not end, and for one with a
// planted link in it (*refused then set).
std::string link_end(std::string path, struct stat* info, bool* exists, bool* refused) {
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        *exists = lstat(path.c_str(), info) == 0;
        if (!*exists || !S_ISLNK(info->st_mode)) return path;
        if (planted(path, *info)) {
            *refused = true;
            return {};
        }
        char target[PATH_MAX];
        ssize_t n = readlink(path.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<std::size_t>(n) == sizeof target) return {};
        std::string next(target, static_cast<std::size_t>(n));
        path = next[0] == '/' ? next : directory_of(path) + "/" + next;
    }
    return {};
}

// Removes what an earlier save of the file named base left in dir (".NAME." and the six characters
// of a temporary) over an hour ago; a younger one may belong to a save still running.
void remove_stale_temporaries(const std::string& dir, const std::string& base) {
    const std::string prefix = "." + base + ".";
    DIR* folder = opendir(dir.c_str());
    if (folder == nullptr) return;
    std::time_t now = std::time(nullptr);
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            continue;
        std::string path = dir + "/" + name;
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && now - info.st_mtime > kStaleAfter)
            unlink(path.c_str());
    }
    closedir(folder);
}

// A new temporary beside the file being saved, with the old file's mode, and its owner and group as
// far as the process may set them (a new file gets what the umask leaves of 0666); -1 when none can be
// made. A folder whose mode bits allow no writing takes none.
int make_temporary(const std::string& path, const struct stat* old, std::string* temp_path) {
    struct stat folder {};
    std::string dir = directory_of(path);
    if (stat(dir.c_str(), &folder) != 0 || !writable(folder)) return -1;
    std::string temp = dir + "/." + base_of(path) + ".XXXXXX";
    if (hook_open(FileHook::Open::kTemporary, temp) != 0) return -1;
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    mode_t mode;
    if (old != nullptr) {
        // The owner first: a change of owner clears the set-id bits that the mode then puts back.
        if (fchown(fd, old->st_uid, old->st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
            // neither kept: the new file is the player's own, as any file they make
        }
        mode = old->st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0) {
        // the temporary keeps the mode it was made with, readable and writable by its owner
    }
    *temp_path = temp;
    return fd;
}

// A regular file opened to be written in place, for a rewrite or an update as how tells the hook,
// with its fstat in *info; -1 when the hook refuses, it is no regular file, or its mode allows no
// writing.
int open_in_place(FileHook::Open how, const std::string& path, struct stat* info) {
    if (hook_open(how, path) != 0) return -1;
    int fd = open_regular(path, O_RDWR, info);
    if (fd >= 0 && !writable(*info)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// A save's close: the new contents to the temporary, to the disk, and the temporary over the file;
// when the disk has no room for the temporary's copy, the file itself is rewritten in place.
bool finish_save(File* file) {
    int fd = file->fd;
    file->fd = -1;
    if (file->temp_path.empty()) return rewrite_in_place(fd, file->contents);
    int failure = write_at(fd, 0, file->contents.data(), file->contents.size(), &file->size);
    if (failure == 0) failure = sync_file(fd);
    close(fd);
    if (failure == 0) {
        failure = file_hook() != nullptr ? file_hook()->rename() : 0;
        if (failure == 0 && std::rename(file->temp_path.c_str(), file->path.c_str()) != 0) failure = errno;
        if (failure == 0) {
            sync_directory(file->path);
            return true;
        }
    }
    unlink(file->temp_path.c_str());
    hook_resized(file->size, 0);
    if (failure != ENOSPC && failure != EDQUOT) return false;
    struct stat info {};
    fd = open_in_place(FileHook::Open::kRewrite, file->path, &info);
    return fd >= 0 && rewrite_in_place(fd, file->contents);
}

// A save's open: a temporary beside the file (or, for a file with more than one name or where no
// temporary can be made, the file itself), after the checks that would refuse the save at once.
bool start_save(File* file, const std::string& name) {
    struct stat old {};
    bool exists = false;
    file->path = link_end(name, &old, &exists, &file->planted_link);
    if (file->path.empty()) return false;
    if (exists && (!S_ISREG(old.st_mode) || !writable(old))) return false;
    remove_stale_temporaries(directory_of(file->path), base_of(file->path));
    if (!exists || old.st_nlink <= 1) file->fd = make_temporary(file->path, exists ? &old : nullptr, &file->temp_path);
    if (file->fd < 0 && exists) file->fd = open_in_place(FileHook::Open::kRewrite, file->path, &old);
    return file->fd >= 0;
}

bool start_update(File* file) {
    struct stat info {};
    file->fd = open_in_place(FileHook::Open::kUpdate, file->path, &info);
    if (file->fd < 0) return false;
    file->original_size = static_cast<long>(info.st_size);
    file->size = file->original_size;
    return true;
}

void undo_update(File* file) {
    if (!file->covered.empty() || file->size != file->original_size)
        put_back(file->fd, file->covered, file->original_size, file->size);
}

}  // namespace plat
