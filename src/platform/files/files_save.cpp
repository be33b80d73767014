// The save and the update: how a file opened with "w" or "r+" stays whole.
//
// A file opened with "w" is a save. Its new contents are gathered until close, then written to a
// temporary file beside it, flushed to the disk and renamed over the old one, so a failed write or a
// kill leaves the old file whole. The new file keeps the old one's mode, and its owner and group as
// far as the process may set them; a symbolic link stays a link and the file it leads to gets the new
// contents, except a link that the rule for links refuses (file_walk.cpp: one another user planted
// in a folder others may write), which refuses the save. A file this player may not write is never
// replaced nor rewritten: the walk opens it for writing with the player's own identity, and a file
// the system will not open so counts as one that cannot be written, as one whose mode bits allow no
// writing does. A file with a second hard link, or in a folder where no temporary can be made (one
// that is write-protected, or a disk too full for a second copy), is rewritten in place instead
// (files_in_place.cpp), as long as it is no longer than the longest file of its kind; a longer one
// goes by a temporary where one can be made and is left as it is where not. Temporaries an earlier
// save of the same file left behind over an hour ago go at the next save.
//
// A file opened with "r+" is updated in place (board files rely on their fixed offsets). Each
// file_puts is one write at the current offset, made only once the room it grows the file by is
// allocated; the bytes each write covers are kept as they were, and when anything of the update
// fails they are put back, so a failed update leaves the file as it was.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

#include "file_handle.h"
#include "platform/files.h"

namespace plat {

namespace {

constexpr std::time_t kStaleAfter = 3600;  // seconds after which a save's temporary is left over

// Mode bits that allow no writing make a file (or a folder) read-only for the game, even to a
// privileged user.
bool writable(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

void sync_directory(int dir) {
    int fd = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Removes what an earlier save of the file named base left in dir (".NAME." and the six characters
// of a temporary) over an hour ago; a younger one may belong to a save still running.
void remove_stale_temporaries(int dir, const std::string& base) {
    const std::string prefix = "." + base + ".";
    int listing = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = listing >= 0 ? fdopendir(listing) : nullptr;
    if (folder == nullptr) {
        if (listing >= 0) close(listing);
        return;
    }
    std::time_t now = std::time(nullptr);
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            continue;
        struct stat info {};
        if (fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            now - info.st_mtime > kStaleAfter)
            unlinkat(dir, name.c_str(), 0);
    }
    closedir(folder);
}

// A new file ".NAME." and six letters or digits, made in the folder dir and never over anything.
int new_temporary(int dir, const std::string& base, std::string* name) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned long long state = static_cast<unsigned long long>(std::time(nullptr)) * 2654435761ULL ^
                                      static_cast<unsigned long long>(getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tail;
        for (int k = 0; k < 6; ++k) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            tail += kLetters[(state >> 33) % (sizeof kLetters - 1)];
        }
        *name = "." + base + "." + tail;
        int fd = openat(dir, name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// A new temporary beside the file being saved, with the old file's mode, and its owner and group as
// far as the process may set them (a new file gets what the umask leaves of 0666); -1 when none can be
// made. A folder whose mode bits allow no writing takes none.
int make_temporary(File* file, const struct stat* old) {
    struct stat folder {};
    if (fstat(file->dir, &folder) != 0 || !writable(folder)) return -1;
    std::string temp;
    const std::string folder_path = file->path.substr(0, file->path.size() - file->base.size());
    if (hook_open(FileHook::Open::kTemporary, folder_path + "." + file->base + ".XXXXXX") != 0) return -1;
    int fd = new_temporary(file->dir, file->base, &temp);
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
    file->temp_path = temp;
    return fd;
}

// The saved file itself, to be rewritten in place (the hook told as how says); -1 when the hook
// refuses or there is no such file.
int take_in_place(FileHook::Open how, File* file) {
    if (file->target < 0 || hook_open(how, file->path) != 0) return -1;
    int fd = file->target;
    file->target = -1;
    return fd;
}

}  // namespace

// A save's close: the new contents to the temporary, to the disk, and the temporary over the file;
// when the disk has no room for the temporary's copy, the file itself is rewritten in place.
bool finish_save(File* file) {
    int fd = file->fd;
    file->fd = -1;
    if (file->temp_path.empty()) return rewrite_in_place(fd, file->contents, file->most);
    int failure = write_at(fd, 0, file->contents.data(), file->contents.size(), &file->size);
    if (failure == 0) failure = sync_file(fd);
    close(fd);
    if (failure == 0) {
        failure = file_hook() != nullptr ? file_hook()->rename() : 0;
        if (failure == 0 && renameat(file->dir, file->temp_path.c_str(), file->dir, file->base.c_str()) != 0)
            failure = errno;
        if (failure == 0) {
            sync_directory(file->dir);
            return true;
        }
    }
    unlinkat(file->dir, file->temp_path.c_str(), 0);
    hook_resized(file->size, 0);
    if (failure != ENOSPC && failure != EDQUOT) return false;
    fd = take_in_place(FileHook::Open::kRewrite, file);
    return fd >= 0 && rewrite_in_place(fd, file->contents, file->most);
}

// A save's open: the walk to the file (its links checked, the file opened for writing with the
// player's own identity when it exists), then a temporary beside it (or, for a file with more than
// one name or where no temporary can be made, the file itself).
bool start_save(File* file, const std::string& name) {
    Walked walked;
    bool exists = walk(name, O_RDWR, &walked);
    file->planted_link = walked.refused;
    if (walked.dir < 0) return false;
    // Anything under the name that cannot be opened for writing (a file of someone else's, a folder)
    // is a file this save may not replace.
    if (!exists && walked.error != ENOENT) return false;
    file->dir = walked.take_dir();
    file->base = walked.base;
    file->path = walked.file_path();
    struct stat old {};
    if (exists && (fstat(walked.fd, &old) != 0 || !S_ISREG(old.st_mode) || !writable(old))) return false;
    if (exists) file->target = walked.take_fd();
    remove_stale_temporaries(file->dir, file->base);
    const bool too_long = exists && static_cast<long>(old.st_size) > file->most;
    if (!exists || old.st_nlink <= 1 || too_long) file->fd = make_temporary(file, exists ? &old : nullptr);
    if (file->fd < 0 && exists && !too_long) file->fd = take_in_place(FileHook::Open::kRewrite, file);
    return file->fd >= 0;
}

bool start_update(File* file) {
    struct stat info {};
    if (hook_open(FileHook::Open::kUpdate, file->path) != 0) return false;
    file->fd = open_regular(file->path, O_RDWR, &info, &file->planted_link);
    if (file->fd >= 0 && !writable(info)) {
        close(file->fd);
        file->fd = -1;
    }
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
