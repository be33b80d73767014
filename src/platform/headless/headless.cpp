// The headless back end: scripted keys or a key source, virtual time, a scripted clock, a tone log,
// observers of what the game asks for, and a captured process end.
#include "platform/headless.h"

#include <filesystem>

#include "platform/files.h"

namespace headless {

namespace {

// Thrown through the game's frames to hand control back to Backend::run.
struct ProcessEnded {
    int status;
};
struct KeysRanOut {};

}  // namespace

// Remembers the back end it displaces so the destructor can put it back; nested instances must
// therefore be destroyed in reverse order of construction.
Backend::Backend() : previous_(plat::install_backend(this)) {}

Backend::~Backend() { plat::install_backend(previous_); }

std::string Backend::installed_file(const char* name) {
    if (installed_.empty()) return {};
    std::string path = installed_ + "/" + name;
    return std::filesystem::is_regular_file(path) ? path : std::string();
}

void Backend::keys(std::string_view codes) {
    // Through unsigned char, a byte such as 0xE1 becomes code 225 rather than a negative number
    // where char is signed.
    for (char c : codes) script_.push_back({static_cast<unsigned char>(c), false});
}

void Backend::key(int code) { script_.push_back({code, false}); }

void Backend::typeahead(std::string_view codes) {
    for (char c : codes) script_.push_back({static_cast<unsigned char>(c), true});
}

void Backend::clock_script(std::vector<std::int64_t> seconds, std::int64_t step) {
    clock_ = std::move(seconds);
    clock_step_ = step;
    clock_next_ = 0;
}

void Backend::set_seconds(std::int64_t seconds) {
    // A one-entry script with step 0: the next reading takes the entry and later ones repeat it.
    clock_.assign(1, seconds);
    clock_step_ = 0;
    clock_next_ = 0;
}

RunResult Backend::run(const std::function<void()>& body) {
    RunResult result;
    try {
        body();
    } catch (const ProcessEnded& ended) {
        result = {Ended::kExited, ended.status};
    } catch (const KeysRanOut&) {
        result = {Ended::kKeysRanOut, 0};
    }
    // Reached after all three endings, since a throw can skip the body's own file_close calls; any
    // other exception passes through and skips this.
    plat::close_all_files();
    return result;
}

std::string Backend::text(int col, int row, int length) { return screen().row_text(row).substr(col - 1, length); }

std::vector<ToneStep> Backend::tone_steps() const {
    std::vector<ToneStep> steps;
    // Each event lasts until the next, so the last only closes the one before: 440 at 0 and 0 at
    // 100 give the single step {440, 100}. Writing i + 1 keeps an empty log from wrapping below
    // zero.
    for (std::size_t i = 0; i + 1 < tones_.size(); ++i)
        steps.push_back({tones_[i].hz, tones_[i + 1].at_ms - tones_[i].at_ms});
    return steps;
}

int Backend::read_key() {
    if (on_show_) on_show_();
    if (on_key_) on_key_();
    int code;
    if (next_ < script_.size()) {
        code = script_[next_++].code;
    } else {
        code = source_ ? source_() : kNoKey;
        // Thrown before the count below, so a refused read is not counted.
        if (code < 0) throw KeysRanOut{};
    }
    ++keys_read_;
    return code;
}

bool Backend::key_waiting() {
    if (on_show_) on_show_();
    // Looks at the next key only: typeahead queued behind an ordinary key stays unseen until that
    // key is read.
    return next_ < script_.size() && script_[next_].waiting;
}

void Backend::tone(int hz) {
    if (on_show_) on_show_();
    if (on_tone_) on_tone_(hz);
    tones_.push_back({hz, now_ms_});
}

void Backend::tone_off() { tones_.push_back({0, now_ms_}); }

void Backend::wait_ms(int ms) {
    if (on_show_) on_show_();
    if (on_wait_) on_wait_(ms);
    if (ms > 0) now_ms_ += ms;
}

std::int64_t Backend::clock_seconds() {
    // Seconds {10, 20} with step 5 read as 10, 20, 25, 30. Waits do not move this clock.
    std::int64_t seconds = clock_next_ < clock_.size() ? clock_[clock_next_++] : last_reading_ + clock_step_;
    last_reading_ = seconds;
    ++readings_;
    return seconds;
}

void Backend::end_process(int status) {
    if (on_show_) on_show_();
    // Unwinds to the catch in run, so destructors in between still run; outside run nothing here
    // catches it.
    throw ProcessEnded{status};
}

}  // namespace headless
