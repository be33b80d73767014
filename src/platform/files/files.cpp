// Text files with the old text-mode semantics, over POSIX file descriptors: "\n" written as CR LF,
// CR LF read as "\n", byte offsets as on disk, names matched without regard to case. Only regular
// files are the game's, and no open ever waits: a pipe, a device, a socket or a directory under a
// game file's name opens as nothing. This file owns the handles and text mode; the system steps every
// writer takes through the hook are file_steps.cpp's, and how a save and an update keep a file whole
// is files_save.cpp's and files_in_place.cpp's.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "file_handle.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/platform.h"

namespace plat {

namespace {

constexpr std::size_t kReadAhead = 4096;

bool g_refused_link = false;  // the last open was refused for a planted link

// A handle that can be read: a file open, or bytes held in memory.
bool readable(const File* file) { return file->fd >= 0 || file->memory; }

std::set<File*>& open_files() {
    static std::set<File*> files;
    return files;
}

// The byte at the handle's offset, read ahead a block at a time; -1 at the end. Moves on when take.
int next_byte(File* file, bool take) {
    if (file->memory) {
        if (file->pos >= static_cast<long>(file->ahead.size())) return -1;
        return static_cast<unsigned char>(file->ahead[static_cast<std::size_t>(take ? file->pos++ : file->pos)]);
    }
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
    if (file->kind == File::Kind::kWrite) {
        std::size_t at = static_cast<std::size_t>(file->pos);
        if (file->contents.size() < at + bytes.size()) file->contents.resize(at + bytes.size(), '\0');
        file->contents.replace(at, bytes.size(), bytes);
        file->pos += static_cast<long>(bytes.size());
        return;
    }
    if (file->kind != File::Kind::kUpdate) return;
    // The room first: a write past the size limit or the disk's room is never begun.
    const long end = file->pos + static_cast<long>(bytes.size());
    if (make_room(file->fd, file->size, end) != 0) {
        file->failed = true;
        return;
    }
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
    long size = std::max(file->size, end);  // the room just made, which the write fills
    if (write_at(file->fd, file->pos, bytes.data(), bytes.size(), &size) != 0) file->failed = true;
    file->size = size;
    file->pos += static_cast<long>(bytes.size());
}

void release(File* file) {
    if (file->fd >= 0) close(file->fd);
    if (file->target >= 0) close(file->target);
    if (file->dir >= 0) close(file->dir);
    open_files().erase(file);
    delete file;
}

}  // namespace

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

File* file_open(const char* name, const char* mode, long most) {
    std::string m = mode;
    auto file = std::make_unique<File>();
    file->path = resolve(name);
    file->most = most;
    bool opened = false;
    if (m == "r" || m == "rz") {
        file->kind = m == "r" ? File::Kind::kRead : File::Kind::kViewer;
        struct stat info {};
        file->fd = open_regular(file->path, O_RDONLY, &info, &file->planted_link);
        opened = file->fd >= 0;
    } else if (m == "r+") {
        file->kind = File::Kind::kUpdate;
        opened = start_update(file.get());
    } else if (m == "w") {
        file->kind = File::Kind::kWrite;
        opened = start_save(file.get(), file->path);
    }
    g_refused_link = file->planted_link;
    if (!opened) return nullptr;  // each opener leaves nothing open or made when it fails
    open_files().insert(file.get());
    return file.release();
}

int file_getc(File* file) {
    if (file == nullptr || !readable(file) || file->eof || file->kind == File::Kind::kWrite)
        return -1;  // sticky until a seek
    for (;;) {
        int c = next_byte(file, true);
        if (c < 0) {
            file->eof = true;
            return -1;
        }
        if (file->kind == File::Kind::kViewer) {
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
    if (file == nullptr || !readable(file)) return -1;
    return file->pos;
}

bool file_seek(File* file, long offset) {
    if (file == nullptr || !readable(file) || offset < 0) return false;
    file->eof = false;
    file->pos = offset;
    if (!file->memory) file->ahead.clear();  // what is read after a seek is what the disk holds then
    return true;
}

bool file_eof(File* file) { return file == nullptr || file->eof; }

bool file_refused_link() { return g_refused_link; }

bool file_same(File* file, const char* name) {
    struct stat open_file {};
    struct stat named {};
    if (file == nullptr || file->fd < 0 || fstat(file->fd, &open_file) != 0) return false;
    int fd = open_regular(resolve(name), O_RDONLY, &named);  // by the rule for links, as every open
    if (fd < 0) return false;
    close(fd);
    return open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

File* file_of_text(const char* text) {
    auto file = std::make_unique<File>();
    file->memory = true;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') file->ahead.push_back('\r');
        file->ahead.push_back(*p);
    }
    open_files().insert(file.get());
    return file.release();
}

bool file_taken(const char* name) {
    struct stat info {};
    return lstat(resolve(name).c_str(), &info) == 0;
}

bool file_close(File* file) {
    if (file == nullptr) return false;
    bool ok = !file->failed;
    if (file->kind == File::Kind::kWrite) {
        ok = ok && finish_save(file);  // which removes the temporary of a save that fails
    } else if (file->kind == File::Kind::kUpdate) {
        if (ok && sync_file(file->fd) != 0) ok = false;
        if (!ok) undo_update(file);
    }
    release(file);
    return ok;
}

void close_all_files() {
    std::vector<File*> files(open_files().begin(), open_files().end());
    for (File* file : files) {
        if (file->kind == File::Kind::kWrite && !file->temp_path.empty())
            unlinkat(file->dir, file->temp_path.c_str(), 0);
        if (file->kind == File::Kind::kUpdate) undo_update(file);
        release(file);
    }
}

}  // namespace plat
