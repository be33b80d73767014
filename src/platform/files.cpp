// Text files with the old text-mode semantics, over POSIX file descriptors: "\n" written as CR LF,
// CR LF read as "\n", byte offsets as on disk, names matched without regard to case. Only regular
// files are the game's, and no open ever waits: a pipe, a device, a socket or a directory under a
// game file's name opens as nothing.
//
// A file opened with "w" is a save. Its new contents are gathered until close, then written to a
// temporary file beside it, flushed to the disk and renamed over the old one, so a failed write or a
// kill leaves the old file whole. The new file keeps the old one's mode, and its owner and group as
// far as the process may set them; a symbolic link stays a link and the file it leads to gets the new
// contents. A file with a second hard link, or in a folder where no temporary can be made (one that
// is write-protected, or a disk too full for a second copy), is rewritten in place instead: its old
// bytes are held in memory until the new ones are on the disk, and put back when any step fails.
// Temporaries an earlier save of the same file left behind over an hour ago go at the next save.
//
// A file opened with "r+" is updated in place (board files rely on their fixed offsets). Each
// file_puts is one write at the current offset; the bytes each write covers are kept as they were,
// and when anything of the update fails they are put back, so a failed update leaves the file as it
// was.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/platform.h"

namespace plat {

struct File {
    enum class Kind { Read, Viewer, Write, Update } kind = Kind::Read;
    int fd = -1;
    std::string path;  // the file on disk; for a save, the end of its chain of links
    long pos = 0;      // the byte offset of the next read or write
    long size = 0;     // bytes the file holds (Write: the temporary, while it is written)
    bool eof = false;
    bool failed = false;  // something written did not reach the file
    std::string ahead;    // bytes read ahead of pos, from ahead_at on
    long ahead_at = 0;
    // Write: the new contents, which reach the disk at close, and the temporary that takes them
    // (empty when the file is rewritten in place).
    std::string contents;
    std::string temp_path;
    // Update: the file's length before the update, and each write's stretch as it was before it.
    struct Stretch {
        long at;
        std::string bytes;
    };
    long original_size = 0;
    std::vector<Stretch> covered;
};

namespace {

constexpr std::size_t kReadAhead = 4096;
constexpr int kMostLinks = 40;             // a longer chain of symbolic links is taken for a loop
constexpr std::time_t kStaleAfter = 3600;  // seconds after which a save's temporary is left over

FileHook* g_hook = nullptr;

std::set<File*>& open_files() {
    static std::set<File*> files;
    return files;
}

// ---- The system's steps, each asked of the hook first ----

int hook_open(FileHook::Open how, const std::string& path) { return g_hook != nullptr ? g_hook->open(how, path) : 0; }

void hook_resized(long from, long to) {
    if (g_hook != nullptr && from != to) g_hook->resized(from, to);
}

// Writes the bytes at offset as they are, without asking anyone, counting in *done those that went
// out: 0 when all of them did, else the errno.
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

// Writes count bytes at offset in one write (more only when the system takes fewer at a time), the
// file's length in *size kept up to date: 0 when all of them reached the file, else the errno.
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

// count bytes from offset on (fewer at the end of the file); false when they cannot be read.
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

// ---- Names and folders ----

// The name of an existing entry of the current directory that matches name whatever its case, or
// name itself when there is none.
std::string resolve(const char* name) {
    struct stat info {};
    if (std::strchr(name, '/') != nullptr || lstat(name, &info) == 0) return name;
    std::string found = name;
    if (DIR* dir = opendir(".")) {
        while (dirent* entry = readdir(dir)) {
            if (strcasecmp(entry->d_name, name) == 0) {
                found = entry->d_name;
                break;
            }
        }
        closedir(dir);
    }
    return found;
}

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

// Where a save of path writes: path itself, or the file its chain of symbolic links ends at (a
// relative link read from the link's own folder), with what the system says of that file in *info
// (*exists false when there is none yet). Empty for a chain that does not end.
std::string link_end(std::string path, struct stat* info, bool* exists) {
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        *exists = lstat(path.c_str(), info) == 0;
        if (!*exists || !S_ISLNK(info->st_mode)) return path;
        char target[PATH_MAX];
        ssize_t n = readlink(path.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<std::size_t>(n) == sizeof target) return {};
        std::string next(target, static_cast<std::size_t>(n));
        path = next[0] == '/' ? next : directory_of(path) + "/" + next;
    }
    return {};
}

// A regular file opened without waiting; -1 for anything else (a pipe, a device, a socket, a
// directory), which is never read.
int open_regular(const std::string& path, int flags, struct stat* info) {
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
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
    if (hook_open(FileHook::Open::Temporary, temp) != 0) return -1;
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

// Puts a file back as bytes and its length say it was. The hook's faults stand for the step that
// failed and do not hold here: the old bytes go back into the room they left.
void put_back(int fd, const std::vector<File::Stretch>& stretches, long length, long now) {
    std::size_t done = 0;
    for (auto stretch = stretches.rbegin(); stretch != stretches.rend(); ++stretch)
        put_bytes(fd, stretch->at, stretch->bytes.data(), stretch->bytes.size(), &done);
    if (ftruncate(fd, static_cast<off_t>(length)) == 0) fsync(fd);
    hook_resized(now, length);
}

// Rewrites a file in place, and closes it: cut to nothing, the new contents written and flushed to
// the disk. Its old bytes are read first and put back when any step fails; true when the new
// contents are on the disk.
bool rewrite_in_place(int fd, const std::string& contents) {
    struct stat info {};
    std::string old;
    bool ok = fstat(fd, &info) == 0 && read_at(fd, 0, static_cast<std::size_t>(info.st_size), &old);
    if (ok) {
        long size = static_cast<long>(old.size());
        int failure = ftruncate(fd, 0) == 0 ? 0 : errno;
        if (failure == 0) {
            hook_resized(size, 0);
            size = 0;
            failure = write_at(fd, 0, contents.data(), contents.size(), &size);
        }
        if (failure == 0) failure = sync_file(fd);
        if (failure != 0) put_back(fd, {{0, old}}, static_cast<long>(old.size()), size);
        ok = failure == 0;
    }
    close(fd);
    return ok;
}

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
        failure = g_hook != nullptr ? g_hook->rename() : 0;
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
    fd = open_in_place(FileHook::Open::Rewrite, file->path, &info);
    return fd >= 0 && rewrite_in_place(fd, file->contents);
}

// A save's open: a temporary beside the file (or, for a file with more than one name or where no
// temporary can be made, the file itself), after the checks that would refuse the save at once.
bool start_save(File* file, const std::string& name) {
    struct stat old {};
    bool exists = false;
    file->path = link_end(name, &old, &exists);
    if (file->path.empty()) return false;
    if (exists && (!S_ISREG(old.st_mode) || !writable(old))) return false;
    remove_stale_temporaries(directory_of(file->path), base_of(file->path));
    if (!exists || old.st_nlink <= 1) file->fd = make_temporary(file->path, exists ? &old : nullptr, &file->temp_path);
    if (file->fd < 0 && exists) file->fd = open_in_place(FileHook::Open::Rewrite, file->path, &old);
    return file->fd >= 0;
}

bool start_update(File* file) {
    struct stat info {};
    file->fd = open_in_place(FileHook::Open::Update, file->path, &info);
    if (file->fd < 0) return false;
    file->original_size = static_cast<long>(info.st_size);
    file->size = file->original_size;
    return true;
}

// ---- Reading and writing through a handle ----

// The byte at the handle's offset, read ahead a block at a time; -1 at the end. Moves on when take.
int next_byte(File* file, bool take) {
    long index = file->pos - file->ahead_at;
    if (index < 0 || index >= static_cast<long>(file->ahead.size())) {
        file->ahead_at = file->pos;
        if (!read_at(file->fd, file->pos, kReadAhead, &file->ahead)) file->ahead.clear();
        index = 0;
        if (file->ahead.empty()) return -1;
    }
    if (take) ++file->pos;
    return static_cast<unsigned char>(file->ahead[static_cast<std::size_t>(index)]);
}

void write_bytes(File* file, const std::string& bytes) {
    if (file->failed || file->fd < 0) return;
    if (file->kind == File::Kind::Write) {
        std::size_t at = static_cast<std::size_t>(file->pos);
        if (file->contents.size() < at + bytes.size()) file->contents.resize(at + bytes.size(), '\0');
        file->contents.replace(at, bytes.size(), bytes);
        file->pos += static_cast<long>(bytes.size());
        return;
    }
    if (file->kind != File::Kind::Update) return;
    // What this write covers of the file as it was, kept before the write so that it can go back.
    if (file->pos < file->original_size) {
        File::Stretch stretch{file->pos, {}};
        std::size_t count = std::min(bytes.size(), static_cast<std::size_t>(file->original_size - file->pos));
        if (!read_at(file->fd, file->pos, count, &stretch.bytes) || stretch.bytes.size() != count) {
            file->failed = true;  // without the old bytes a failed update could not be undone
            return;
        }
        file->covered.push_back(std::move(stretch));
    }
    file->ahead.clear();
    long size = file->size;
    if (write_at(file->fd, file->pos, bytes.data(), bytes.size(), &size) != 0) file->failed = true;
    file->size = size;
    file->pos += static_cast<long>(bytes.size());
}

// Puts back whatever an update has changed.
void undo_update(File* file) {
    if (!file->covered.empty() || file->size != file->original_size)
        put_back(file->fd, file->covered, file->original_size, file->size);
}

void release(File* file) {
    if (file->fd >= 0) close(file->fd);
    open_files().erase(file);
    delete file;
}

}  // namespace

void install_file_hook(FileHook* hook) { g_hook = hook; }

File* file_open(const char* name, const char* mode) {
    std::string m = mode;
    auto file = std::make_unique<File>();
    file->path = resolve(name);
    bool opened = false;
    if (m == "r" || m == "rz") {
        file->kind = m == "r" ? File::Kind::Read : File::Kind::Viewer;
        struct stat info {};
        file->fd = open_regular(file->path, O_RDONLY, &info);
        opened = file->fd >= 0;
    } else if (m == "r+") {
        file->kind = File::Kind::Update;
        opened = start_update(file.get());
    } else if (m == "w") {
        file->kind = File::Kind::Write;
        opened = start_save(file.get(), file->path);
    }
    if (!opened) return nullptr;  // each opener leaves nothing open or made when it fails
    open_files().insert(file.get());
    return file.release();
}

int file_getc(File* file) {
    if (file == nullptr || file->fd < 0 || file->eof || file->kind == File::Kind::Write)
        return -1;  // sticky until a seek
    for (;;) {
        int c = next_byte(file, true);
        if (c < 0) {
            file->eof = true;
            return -1;
        }
        if (file->kind == File::Kind::Viewer) {
            if (c == '\r') continue;
            if (c == 26) {
                file->eof = true;
                return -1;
            }
            return c;
        }
        if (c == '\r' && next_byte(file, false) == '\n') {
            next_byte(file, true);
            return '\n';
        }
        return c;
    }
}

char* file_gets(char* buffer, int size, File* file) {
    if (file == nullptr || buffer == nullptr || size <= 0) return nullptr;
    int count = 0;
    while (count < size - 1) {
        int c = file_getc(file);
        if (c < 0) break;
        buffer[count++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (count == 0) return nullptr;
    buffer[count] = '\0';
    return buffer;
}

void file_puts(const char* text, File* file) {
    if (file == nullptr || text == nullptr) return;
    std::string bytes;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') bytes.push_back('\r');
        bytes.push_back(*p);
    }
    write_bytes(file, bytes);
}

void file_printf(File* file, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    file_puts(text.c_str(), file);
}

long file_tell(File* file) {
    if (file == nullptr || file->fd < 0) return -1;
    return file->pos;
}

bool file_seek(File* file, long offset) {
    if (file == nullptr || file->fd < 0 || offset < 0) return false;
    file->eof = false;
    file->pos = offset;
    return true;
}

bool file_eof(File* file) { return file == nullptr || file->eof; }

bool file_close(File* file) {
    if (file == nullptr) return false;
    bool ok = !file->failed;
    if (file->kind == File::Kind::Write) {
        ok = ok && finish_save(file);  // which removes the temporary of a save that fails
    } else if (file->kind == File::Kind::Update) {
        if (ok && sync_file(file->fd) != 0) ok = false;
        if (!ok) undo_update(file);
    }
    release(file);
    return ok;
}

void close_all_files() {
    std::vector<File*> files(open_files().begin(), open_files().end());
    for (File* file : files) {
        if (file->kind == File::Kind::Write && !file->temp_path.empty()) unlink(file->temp_path.c_str());
        if (file->kind == File::Kind::Update) undo_update(file);
        release(file);
    }
}

// The board files five to a row, each name in a field of 16 columns; a name's control characters
// (a CR, a line feed, a backspace) show as their glyphs, as every other character does.
void list_boards() {
    std::vector<std::string> names;
    if (DIR* dir = opendir(".")) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            struct stat info {};
            if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".brd") == 0 &&
                stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode))
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    constexpr int kField = 16;
    constexpr int kPerRow = 5;
    Screen& screen = active_backend().screen();
    for (const std::string& name : names) {
        std::string field = name.substr(0, kField - 1);
        field.resize(kField, ' ');
        // a full row of five fields wraps to the next row by itself
        for (char c : field) screen.stdout_glyph(static_cast<std::uint8_t>(c));
    }
    if (names.size() % kPerRow != 0) std_printf("\n");
    std_printf("%8zu board file(s)\n", names.size());
}

}  // namespace plat
