// The scratch folder: made with mkdtemp, entered, and on the way out left and removed (made writable
// first, for the tests that take away its permissions). The file layer's faults and open files do not
// outlive it.
#include "support/scratch.h"

#include <stdlib.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/faults.h"
#include "platform/files.h"

namespace support {

Scratch::Scratch(std::string_view prefix) {
    old_dir_ = std::filesystem::current_path().string();
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string;
    // afterwards it holds the real folder's name.
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    // The current folder belongs to the whole process, so objects whose lifetimes overlap must end
    // in the reverse order of their making.
    std::filesystem::current_path(dir_);
    plat::file_faults() = plat::FileFaults{};
}

Scratch::~Scratch() {
    plat::file_faults() = plat::FileFaults{};
    plat::close_all_files();
    // Taking an error code keeps a failed step from throwing out of the destructor; the later
    // steps still run.
    std::error_code ignored;
    std::filesystem::current_path(old_dir_, ignored);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
}

void write_file(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& name) {
    // A file that cannot be opened yields no characters, so it reads the same as an empty one;
    // file_exists tells them apart.
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool file_exists(const std::string& name) { return std::filesystem::exists(name); }

bool plant_link(unsigned folder_mode, unsigned folder_owner, unsigned link_owner) {
    write_file("victim", "the victim's own bytes");
    // chmod follows because the umask can trim mkdir's mode. The link's target resolves from
    // inside "shared", and lchown changes the link's owner, not the victim's.
    return mkdir("shared", 0755) == 0 && chmod("shared", folder_mode) == 0 && chown("shared", folder_owner, 0) == 0 &&
           symlink("../victim", "shared/quendar.cfg") == 0 && lchown("shared/quendar.cfg", link_owner, 0) == 0;
}

std::set<std::string> entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace support
