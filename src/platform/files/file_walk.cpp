// The one way every game file is opened, for reading or for writing: a walk down its path one name
// at a time, each opened without following a link, so that a symbolic link is followed only once it
// has been checked, never by the system behind the check's back. The rule for a link: in a folder
// that a user other than the player may write (its group or others write bit set, sticky or not) a
// link is followed only when the player or the folder's owner made it; a link anyone else planted
// there makes the file count as unreadable for a read and as not writable for a save.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <string>

#include "file_handle.h"

namespace plat {

namespace {

constexpr int kMostLinks = 40;  // a longer chain of symbolic links is taken for a loop

// Folders are held open only to walk on from them (and to make and rename a save's temporary in);
// where the system allows, without the right to list them, as a path lookup needs none.
#if defined(O_PATH) && !defined(__EMSCRIPTEN__)
constexpr int kFolderOpen = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int kFolderOpen = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif

std::deque<std::string> names_of(const std::string& path) {
    std::deque<std::string> names;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        std::string name = path.substr(at, slash - at);
        if (!name.empty() && name != ".") names.push_back(name);
        at = slash + 1;
    }
    return names;
}

// Whether the link named name in the folder open in dir may be followed, and where it leads (in
// *target). The link is opened itself, so that its owner and its text are those of one and the same
// link, whatever is put under its name meanwhile. 0, or the errno: EACCES for a planted link (with
// *planted set), ENOENT when no link stands there any more.
int check_link(int dir, const std::string& name, std::string* target, bool* planted) {
    struct stat folder {};
    if (fstat(dir, &folder) != 0) return errno;
    struct stat link {};
    char text[PATH_MAX];
    ssize_t length;
#if defined(O_PATH) && !defined(__EMSCRIPTEN__)
    int fd = openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    if (fstat(fd, &link) != 0 || !S_ISLNK(link.st_mode)) {
        close(fd);
        return ENOTDIR;  // no link after all: a file where a folder was wanted
    }
    length = readlinkat(fd, "", text, sizeof text);
    close(fd);
#else
    if (fstatat(dir, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (!S_ISLNK(link.st_mode)) return ENOTDIR;
    length = readlinkat(dir, name.c_str(), text, sizeof text);
#endif
    const bool shared = (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (shared && link.st_uid != geteuid() && link.st_uid != folder.st_uid) {
        *planted = true;
        return EACCES;
    }
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) return ENOENT;
    target->assign(text, static_cast<std::size_t>(length));
    return 0;
}

}  // namespace

Walked::~Walked() {
    if (fd >= 0) close(fd);
    if (dir >= 0) close(dir);
}

int Walked::take_fd() {
    int taken = fd;
    fd = -1;
    return taken;
}

int Walked::take_dir() {
    int taken = dir;
    dir = -1;
    return taken;
}

bool walk(const std::string& path, int flags, Walked* out) {
    std::deque<std::string> names = names_of(path);
    bool absolute = !path.empty() && path[0] == '/';
    out->dir = open(absolute ? "/" : ".", kFolderOpen);
    out->path = absolute ? "" : ".";
    if (out->dir < 0) {
        out->error = errno;
        return false;
    }
    int links = 0;
    while (!names.empty()) {
        const std::string name = names.front();
        names.pop_front();
        const bool last = names.empty();
        int fd = last ? openat(out->dir, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
                      : openat(out->dir, name.c_str(), kFolderOpen);
        if (fd >= 0) {
            if (last) {
                out->fd = fd;
                out->base = name;
                return true;
            }
            close(out->dir);
            out->dir = fd;
            out->path += "/" + name;
            continue;
        }
        int failure = errno;
        // A link says ELOOP to an open that may not follow it (a folder wanted: ENOTDIR too).
        if (failure == ELOOP || (!last && failure == ENOTDIR) || (last && failure == EMLINK)) {
            std::string target;
            failure = check_link(out->dir, name, &target, &out->refused);
            if (failure == ENOTDIR && last) failure = ELOOP;  // not a link: what the open said
            if (failure == 0 && ++links > kMostLinks) failure = ELOOP;
            if (failure == 0) {
                std::deque<std::string> rest = names_of(target);
                names.insert(names.begin(), rest.begin(), rest.end());
                if (target[0] == '/') {
                    int root = open("/", kFolderOpen);
                    if (root < 0) {
                        failure = errno;
                    } else {
                        close(out->dir);
                        out->dir = root;
                        out->path = "";
                    }
                }
                if (failure == 0 && names.empty()) names.push_back(".");  // a link to a folder
                if (failure == 0) continue;
            }
        }
        out->error = failure;
        if (last) out->base = name;
        if (!last || out->refused) {
            close(out->dir);
            out->dir = -1;
        }
        return false;
    }
    out->error = EISDIR;  // the path names a folder
    close(out->dir);
    out->dir = -1;
    return false;
}

std::string Walked::file_path() const { return path + "/" + base; }

}  // namespace plat
