// The board listing shown before a board file's name is asked for: the .brd files of the current
// directory, drawn through standard output.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace plat {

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
