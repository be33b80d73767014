// The headless back end: scripted keys, virtual time, a tone log and a captured process end.
#include "platform/headless.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/files.h"

namespace headless {

namespace {

// Thrown through the game's frames to hand control back to Harness::run.
struct ProcessEnded {
    int status;
};
struct KeysRanOut {};

}  // namespace

// Moves the process into a fresh folder, so relative file names resolve there. mkdtemp fills in
// the X characters of pattern in place, which is why pattern is the folder's name afterwards.
Harness::Harness() {
    old_dir_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "quendar-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    plat::file_faults() = plat::FileFaults{};
    plat::install_backend(this);
}

// The faults are cleared before the leftover handles close, and the old folder is entered again
// before the temporary one is removed.
Harness::~Harness() {
    plat::install_backend(nullptr);
    plat::file_faults() = plat::FileFaults{};
    plat::close_all_files();
    std::error_code ignored;
    std::filesystem::current_path(old_dir_, ignored);
    // A test may have write-protected the folder; without the owner's rights back, its entries
    // could not be deleted.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
}

std::string Harness::installed_file(const char* name) {
    if (installed_.empty()) return {};
    std::string path = installed_ + "/" + name;
    return std::filesystem::is_regular_file(path) ? path : std::string();
}

void Harness::keys(std::string_view codes) {
    for (char c : codes) script_.push_back({static_cast<unsigned char>(c), false});
}

void Harness::key(int code) { script_.push_back({code, false}); }

void Harness::typeahead(std::string_view codes) {
    for (char c : codes) script_.push_back({static_cast<unsigned char>(c), true});
}

// Script position and clock are not reset, so a second run goes on with the keys left over from
// the first.
RunResult Harness::run(const std::function<void()>& body) {
    RunResult result;
    try {
        body();
    } catch (const ProcessEnded& ended) {
        result = {Ended::Exited, ended.status};
    } catch (const KeysRanOut&) {
        result = {Ended::KeysRanOut, 0};
    }
    plat::close_all_files();
    return result;
}

// Columns count from 1: column 1 reads from offset 0 of the row.
std::string Harness::text(int col, int row, int length) {
    return screen().row_text(row).substr(col - 1, length);
}

// A tone lasts until the next log entry: 440 Hz at 100 ms and off (0) at 300 ms give one step, 440
// Hz for 200 ms. The last entry has no successor and gives no step.
std::vector<ToneStep> Harness::tone_steps() const {
    std::vector<ToneStep> steps;
    for (std::size_t i = 0; i + 1 < tones_.size(); ++i)
        steps.push_back({tones_[i].hz, tones_[i + 1].at_ms - tones_[i].at_ms});
    return steps;
}

int Harness::read_key() {
    if (next_ >= script_.size()) throw KeysRanOut{};
    return script_[next_++].code;
}

// Only a key queued by typeahead counts as waiting; one from keys or key is still returned by
// read_key.
bool Harness::key_waiting() { return next_ < script_.size() && script_[next_].waiting; }

void Harness::tone(int hz) { tones_.push_back({hz, now_ms_}); }

void Harness::tone_off() { tones_.push_back({0, now_ms_}); }

// Zero or negative waits are ignored, so the virtual clock never runs backwards.
void Harness::wait_ms(int ms) {
    if (ms > 0) now_ms_ += ms;
}

void Harness::end_process(int status) { throw ProcessEnded{status}; }

void write_file(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool file_exists(const std::string& name) { return std::filesystem::exists(name); }

}  // namespace headless
