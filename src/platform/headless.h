// The headless back end, for tests: keys from a script, a virtual clock, a log of speaker events, the
// end of the process captured, and the screen readable cell by cell. Each harness runs in a fresh
// temporary directory of its own, which it removes again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace headless {

// One speaker event: a tone of hz (0 = speaker off) starting at virtual time at_ms.
struct ToneEvent {
    int hz;
    long at_ms;
    friend bool operator==(const ToneEvent&, const ToneEvent&) = default;
};

// One step of what the speaker did: hz (0 = silence) for ms milliseconds.
struct ToneStep {
    int hz;
    long ms;
    friend bool operator==(const ToneStep&, const ToneStep&) = default;
};

enum class Ended { Returned, Exited, KeysRanOut };

struct RunResult {
    Ended how = Ended::Returned;
    int status = 0;  // the exit status when how is Exited
};

class Harness final : public plat::Backend {
public:
    Harness();   // installs itself and enters a fresh temporary directory
    ~Harness() override;
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Keys the player types, each arriving when the game waits for a key.
    void keys(std::string_view codes);
    void key(int code);
    // Keys already typed and waiting in the buffer (key_waiting sees them at once).
    void typeahead(std::string_view codes);
    std::size_t keys_left() const { return script_.size() - next_; }

    void set_seconds(long seconds) { seconds_ = seconds; }
    long now_ms() const { return now_ms_; }

    // Runs body until it returns, ends the process, or waits for a key when the script is empty.
    RunResult run(const std::function<void()>& body);

    // Screen inspection, (column, row) from 1.
    int ch(int col, int row) { return screen().at(col, row).ch; }
    int colour(int col, int row) { return screen().at(col, row).attr & 15; }
    bool blink(int col, int row) { return (screen().at(col, row).attr & 128) != 0; }
    int attr(int col, int row) { return screen().at(col, row).attr; }
    std::string text(int col, int row, int length);  // the characters of a stretch of one row
    std::string row(int row) { return screen().row_text(row); }
    int cursor_col() { return screen().cursor_col(); }
    int cursor_row() { return screen().cursor_row(); }
    bool cursor_visible() { return screen().cursor_visible(); }

    const std::vector<ToneEvent>& tone_log() const { return tones_; }
    std::vector<ToneStep> tone_steps() const;  // the log as steps, from the first event to the last
    void clear_tones() { tones_.clear(); }

    const std::string& directory() const { return dir_; }

    // Where the installed copies of the shipped files are, for installed_file ("" by default: none
    // installed, whatever the machine running the tests has).
    void set_installed_folder(std::string folder) { installed_ = std::move(folder); }

    // plat::Backend
    int read_key() override;
    bool key_waiting() override;
    void tone(int hz) override;
    void tone_off() override;
    void wait_ms(int ms) override;
    std::int64_t clock_seconds() override { return seconds_; }
    [[noreturn]] void end_process(int status) override;
    std::string installed_file(const char* name) override;

private:
    struct Key {
        int code;
        bool waiting;
    };
    std::vector<Key> script_;
    std::size_t next_ = 0;
    std::vector<ToneEvent> tones_;
    long now_ms_ = 0;
    long seconds_ = 1'000'000;
    std::string dir_;
    std::string old_dir_;
    std::string installed_;
};

// Writes a file of exactly these bytes in the current directory.
void write_file(const std::string& name, std::string_view bytes);
// The bytes of a file in the current directory; empty when it does not exist.
std::string read_file(const std::string& name);
bool file_exists(const std::string& name);

}  // namespace headless
