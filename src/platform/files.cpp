// Text files with the old text-mode semantics, over POSIX stdio in binary mode: "\n" written as CR LF,
// CR LF read as "\n", byte offsets as on disk, names matched without regard to case. A file opened
// with "w" is written to a temporary file beside it and renamed over the old one only when all of it
// has reached the disk, so a failed write or a kill leaves the old file whole. A file opened with "r+"
// is updated in place (board files rely on their fixed offsets); its old bytes are kept from the first
// write on, and when anything of the update fails they are put back, so a failed update leaves the
// file as it was.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"

namespace plat {

struct File {
    enum class Kind { Read, Viewer, Write, Update } kind = Kind::Read;
    std::FILE* stream = nullptr;
    std::string path;       // the file's name on disk
    std::string temp_path;  // Write only: where the new contents go until close
    bool eof = false;
    bool failed = false;    // something written did not reach the file
    bool last_was_read = false;
    long size = 0;          // bytes the file holds on disk, for the full-disk fault
    bool kept = false;      // Update only: original holds the file as it was before the first write
    std::string original;
};

namespace {

std::set<File*>& open_files() {
    static std::set<File*> files;
    return files;
}

long g_bytes_written = 0;  // counted for the injected write fault

// The name of an existing entry of the current directory that matches name whatever its case, or
// name itself when there is none.
std::string resolve(const char* name) {
    struct stat info {};
    if (std::strchr(name, '/') != nullptr || stat(name, &info) == 0) return name;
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

// A file whose mode bits allow no writing is read-only for the game, even to a privileged user.
bool read_only(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string directory_of(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

void sync_directory(const std::string& path) {
    int fd = open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The whole of a regular file as it is on disk now; false when it cannot be read.
bool read_whole(const std::string& path, std::string* bytes) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    bytes->clear();
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes->append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return n == 0;
}

// Puts back the bytes an update had changed: the old contents at their offsets and the old length.
// The injected faults stand for the failing write and do not hold here; writing old bytes over their
// own places needs no new room on a full disk.
void put_back(File* file) {
    int fd = open(file->path.c_str(), O_WRONLY);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < file->original.size()) {
        ssize_t n = pwrite(fd, file->original.data() + done, file->original.size() - done,
                           static_cast<off_t>(done));
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (ftruncate(fd, static_cast<off_t>(file->original.size())) == 0) fsync(fd);
    close(fd);
}

void raw_write(File* file, const char* bytes, std::size_t count) {
    if (file->failed || file->stream == nullptr) return;
    if (file->kind == File::Kind::Update && !file->kept) {
        if (!read_whole(file->path, &file->original)) {
            file->failed = true;  // without the old bytes a failed update could not be undone
            return;
        }
        file->kept = true;
    }
    if (file->kind == File::Kind::Update && file->last_was_read) std::fseek(file->stream, 0, SEEK_CUR);
    file->last_was_read = false;
    long limit = file_faults().fail_write_after;
    std::size_t allowed = count;
    if (limit >= 0 && g_bytes_written + static_cast<long>(count) > limit) {
        allowed = static_cast<std::size_t>(std::max(0L, limit - g_bytes_written));
        file->failed = true;
    }
    long position = std::ftell(file->stream);
    long& room = file_faults().disk_free;
    if (room >= 0 && position >= 0) {
        long growth = std::max(0L, position + static_cast<long>(allowed) - file->size);
        if (growth > room) {
            allowed -= static_cast<std::size_t>(growth - room);
            growth = room;
            file->failed = true;
        }
        room -= growth;
    }
    if (std::fwrite(bytes, 1, allowed, file->stream) != allowed) file->failed = true;
    if (position >= 0) file->size = std::max(file->size, position + static_cast<long>(allowed));
    g_bytes_written += static_cast<long>(allowed);
}

int raw_getc(File* file) {
    if (file->kind == File::Kind::Update && !file->last_was_read) std::fseek(file->stream, 0, SEEK_CUR);
    file->last_was_read = true;
    return std::fgetc(file->stream);
}

void release(File* file) {
    open_files().erase(file);
    delete file;
}

}  // namespace

FileFaults& file_faults() {
    static FileFaults faults;
    return faults;
}

File* file_open(const char* name, const char* mode) {
    std::string m = mode;
    std::string path = resolve(name);
    auto* file = new File{};
    file->path = path;
    if (m == "r" || m == "rz") {
        file->kind = m == "r" ? File::Kind::Read : File::Kind::Viewer;
        file->stream = std::fopen(path.c_str(), "rb");
    } else if (m == "r+") {
        file->kind = File::Kind::Update;
        if (!file_faults().fail_create && !read_only(path)) file->stream = std::fopen(path.c_str(), "r+b");
    } else if (m == "w") {
        file->kind = File::Kind::Write;
        if (!file_faults().fail_create && !read_only(path)) {
            std::string dir = directory_of(path);
            std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
            file->temp_path = dir + "/." + base + ".XXXXXX";
            int fd = mkstemp(file->temp_path.data());
            if (fd >= 0) {
                mode_t mask = umask(0);
                umask(mask);
                fchmod(fd, 0666 & ~mask);
                file->stream = fdopen(fd, "wb");
                if (file->stream == nullptr) {
                    close(fd);
                    unlink(file->temp_path.c_str());
                }
            }
        }
    }
    // Only regular files are the game's: a directory or a device under one of its names opens as
    // nothing, so the screens report it as they report a missing or unwritable file.
    struct stat info {};
    bool regular = file->stream != nullptr && fstat(fileno(file->stream), &info) == 0 && S_ISREG(info.st_mode);
    struct stat target {};
    if (regular && file->kind == File::Kind::Write && stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
        regular = false;
    if (!regular) {
        if (file->stream != nullptr) std::fclose(file->stream);
        if (file->kind == File::Kind::Write && !file->temp_path.empty()) unlink(file->temp_path.c_str());
        delete file;
        return nullptr;
    }
    file->size = static_cast<long>(info.st_size);
    g_bytes_written = 0;
    open_files().insert(file);
    return file;
}

int file_getc(File* file) {
    if (file == nullptr || file->stream == nullptr || file->eof) return -1;  // sticky until a seek
    for (;;) {
        int c = raw_getc(file);
        if (c == EOF) {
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
        if (c == '\r') {
            int next = raw_getc(file);
            if (next == '\n') return '\n';
            if (next != EOF) std::ungetc(next, file->stream);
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
    raw_write(file, bytes.data(), bytes.size());
}

void file_printf(File* file, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    file_puts(text.data(), file);
}

long file_tell(File* file) {
    if (file == nullptr || file->stream == nullptr) return -1;
    return std::ftell(file->stream);
}

bool file_seek(File* file, long offset) {
    if (file == nullptr || file->stream == nullptr) return false;
    file->eof = false;
    file->last_was_read = false;
    // A seek first flushes what was written; a flush that fails there fails the file as a whole.
    bool moved = std::fseek(file->stream, offset, SEEK_SET) == 0;
    if (!moved && (file->kind == File::Kind::Write || file->kind == File::Kind::Update)) file->failed = true;
    return moved;
}

bool file_eof(File* file) { return file == nullptr || file->eof; }

bool file_close(File* file) {
    if (file == nullptr) return false;
    bool ok = !file->failed;
    if (file->kind == File::Kind::Write || file->kind == File::Kind::Update) {
        if (std::fflush(file->stream) != 0) ok = false;
        if (file_faults().fail_sync || fsync(fileno(file->stream)) != 0) ok = false;
    }
    if (std::fclose(file->stream) != 0) ok = false;
    file->stream = nullptr;
    if (file->kind == File::Kind::Update && !ok && file->kept) put_back(file);
    if (file->kind == File::Kind::Write) {
        if (ok && (file_faults().fail_rename || std::rename(file->temp_path.c_str(), file->path.c_str()) != 0))
            ok = false;
        if (ok)
            sync_directory(file->path);
        else
            unlink(file->temp_path.c_str());
    }
    release(file);
    return ok;
}

void close_all_files() {
    std::vector<File*> files(open_files().begin(), open_files().end());
    for (File* file : files) {
        if (file->stream != nullptr) std::fclose(file->stream);
        if (file->kind == File::Kind::Write) unlink(file->temp_path.c_str());
        release(file);
    }
}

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
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string field = names[i].substr(0, kField - 1);
        field.resize(kField, ' ');
        std_printf("%s", field.c_str());  // a full row of five fields wraps to the next row by itself
    }
    if (names.size() % kPerRow != 0) std_printf("\n");
    std_printf("%8zu board file(s)\n", names.size());
}

}  // namespace plat
