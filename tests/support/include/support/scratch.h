// A scratch folder: a fresh temporary folder entered for the lifetime of the object and removed with
// everything in it afterwards, so that whatever a test writes starts from nothing and leaves nothing.
// Also the small file helpers tests use to lay out and read back that folder's files.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace support {

class Scratch {
public:
    explicit Scratch(std::string_view prefix = "quendar-test");  // the folder's name begins so
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& directory() const { return dir_; }

private:
    std::string dir_;
    std::string old_dir_;
};

// Writes a file of exactly these bytes in the current folder.
void write_file(const std::string& name, std::string_view bytes);
// The bytes of a file in the current folder; empty when it does not exist.
std::string read_file(const std::string& name);
bool file_exists(const std::string& name);
// What another user of a shared folder plants: a file "victim" of its own bytes ("the victim's own
// bytes"), a folder "shared" of folder_mode owned by folder_owner, and in it a link "quendar.cfg" to
// the victim owned by link_owner. False when a step fails (the suite must run as root to give owners).
bool plant_link(unsigned folder_mode, unsigned folder_owner, unsigned link_owner);
// The names in a folder (the current one by default), . and .. left out.
std::set<std::string> entries(const std::string& folder = ".");

}  // namespace support
