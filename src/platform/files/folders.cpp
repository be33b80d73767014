// Where the game's files live: the game's folder chosen at start-up (made the current directory, so
// that every file the game names follows it), the player's own data folder, and the installed copies
// of the files shipped with the game.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/platform.h"

#ifndef QUENDAR_DATA_DIR
#error "QUENDAR_DATA_DIR: the folder the build installs the game's shared files to"
#endif

namespace plat {

namespace {

bool is_regular(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Makes folder and every missing folder above it, private to the player as a data folder should be.
bool make_folders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// The folder holding the running program, "" when the system does not say.
std::string program_folder() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}

// The folder named by the marker file a build leaves beside the program it makes (its first line),
// "" when there is none: the build's shipped files, which the build folder has no copy of.
std::string marked_folder(const std::string& program) {
    std::FILE* marker = std::fopen((program + "/quendar-shipped-files").c_str(), "re");
    if (marker == nullptr) return {};
    char line[PATH_MAX];
    bool read = std::fgets(line, sizeof line, marker) != nullptr;
    std::fclose(marker);
    if (!read) return {};
    std::string folder = line;
    if (!folder.empty() && folder.back() == '\n') folder.pop_back();
    return folder;
}

}  // namespace

std::string enter_folder(const char* folder, bool make) {
    std::string name = folder;
    errno = 0;
    if (make && !make_folders(name)) return std::strerror(errno);
    struct stat info {};
    if (stat(folder, &info) != 0) return std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return std::strerror(ENOTDIR);
    if (chdir(folder) != 0) return std::strerror(errno);
    return {};
}

std::string user_folder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative value is no base folder at all; it is ignored like an empty one.
    if (data != nullptr && data[0] == '/') return std::string(data) + "/quendar";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* entry = getpwuid(getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') return {};
    return std::string(home) + "/.local/share/quendar";
}

std::string installed_file(const char* name) { return active_backend().installed_file(name); }

std::string Backend::installed_file(const char* name) {
    std::string program = program_folder();
    if (!program.empty()) {
        // A program started where the build made it: the source tree's files, as its marker says.
        std::string marked = marked_folder(program);
        if (!marked.empty() && is_regular(marked + "/" + name)) return marked + "/" + name;
        for (const char* share : {"/../share/quendar/", "/../share/games/quendar/"}) {
            std::string path = program + share + name;
            if (is_regular(path)) return path;
        }
    }
    std::string path = std::string(QUENDAR_DATA_DIR) + "/" + name;
    return is_regular(path) ? path : std::string();
}

}  // namespace plat
