// What the file layer's sources share, private to them: the handle, the hook that stands in for a
// disk, and the system steps every writer goes through (each asked of the hook first).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/files.h"

namespace plat {

struct File {
    enum class Kind { kRead, kViewer, kWrite, kUpdate } kind = Kind::kRead;
    int fd = -1;
    std::string path;  // the file on disk; for a save, the end of its chain of links
    // A save: the folder the file is in (held open from the walk to it) and its name there, and the
    // file itself opened for writing when it exists (to be rewritten in place where it must be).
    int dir = -1;
    std::string base;
    int target = -1;
    long most = 0;        // a save: the longest old file of its kind that is read to be rewritten in place
    bool memory = false;  // a read of bytes held in memory (ahead, from 0), not of a file
    long pos = 0;         // the byte offset of the next read or write
    long size = 0;        // bytes the file holds (Write: the temporary, while it is written)
    bool eof = false;
    bool failed = false;        // something written did not reach the file
    bool planted_link = false;  // the open was refused for a link another user planted
    std::string ahead;          // bytes read ahead of pos, from ahead_at on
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

FileHook* file_hook();  // the installed hook, or null

// The name of an existing entry of the current directory that matches name whatever its case, or
// name itself when there is none.
std::string resolve(const char* name);

int hook_open(FileHook::Open how, const std::string& path);
void hook_resized(long from, long to);

// Writes the bytes at offset as they are, without asking anyone, counting in *done those that went
// out: 0 when all of them did, else the errno.
int put_bytes(int fd, long offset, const char* bytes, std::size_t count, std::size_t* done);
// Writes count bytes at offset in one write (more only when the system takes fewer at a time), the
// file's length in *size kept up to date: 0 when all of them reached the file, else the errno.
int write_at(int fd, long offset, const char* bytes, std::size_t count, long* size);
int sync_file(int fd);
// count bytes from offset on (fewer at the end of the file); false when they cannot be read.
bool read_at(int fd, long offset, std::size_t count, std::string* bytes);

// A regular file opened without waiting by the walk of file_walk.cpp; -1 for anything else (a pipe,
// a device, a socket, a directory), which is never read, and for a file behind a planted link
// (*refused then set when refused is given).
int open_regular(const std::string& path, int flags, struct stat* info, bool* refused = nullptr);

// ---- The walk to a game file (file_walk.cpp) ----
// What the walk found: the folder the file is in or would be made in (open, -1 when the walk did not
// get that far), the file's name there, and the file itself opened with the flags asked (-1 when it
// could not be, error then saying why: ENOENT when there is none yet).
struct Walked {
    int dir = -1;
    std::string base;
    std::string path;  // the folder as a path, for the hook and for messages
    int fd = -1;
    int error = 0;
    bool refused = false;  // a link another user planted in a folder others may write was met
    Walked() = default;
    Walked(const Walked&) = delete;
    Walked& operator=(const Walked&) = delete;
    ~Walked();
    int take_fd();   // the file's descriptor, now the caller's to close
    int take_dir();  // the folder's, the same
    std::string file_path() const;
};
// Walks path one name at a time from the current directory (or the root), no name opened through a
// link, each link checked by the rule for links before it is followed; the last name is opened with
// flags (no link followed, never waiting on a pipe). True when the file was opened.
bool walk(const std::string& path, int flags, Walked* out);

// ---- The rewrite in place (files_in_place.cpp) ----
// Makes sure a file now size bytes long can be written up to length: within the process's file-size
// limit, and the room it grows by allocated (its length unchanged). 0, or the errno of the refusal.
int make_room(int fd, long size, long length);
// Puts a file back as its stretches and its length say it was, its length now being now. The hook's
// faults stand for the step that failed and do not hold here: the old bytes go back into the room
// they left. False when they could not all go back.
bool put_back(int fd, const std::vector<File::Stretch>& stretches, long length, long now);
// Rewrites the file open in fd with contents (blanked to at least its old length) and closes it;
// true when the new contents are on the disk, else the old ones are.
// An old file longer than most is never read: it is left as it is, and false.
bool rewrite_in_place(int fd, const std::string& contents, long most);

// ---- The save and the update (files_save.cpp) ----
bool start_save(File* file, const std::string& name);  // a "w" open, file->most set
bool finish_save(File* file);                          // a "w" close: true when the new contents are on the disk
bool start_update(File* file);                         // an "r+" open of file->path
void undo_update(File* file);                          // puts back whatever an update has changed

}  // namespace plat
