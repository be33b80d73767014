// The headless back end, for tests and the benchmark: keys from a script or a key source, a scripted
// clock, a log of speaker events, observers of every key read, wait and tone, the end of the process
// captured, and the screen readable cell by cell. It makes no folder: tests play in a scratch folder
// of their own (tests/support).
#pragma once

#include <cstddef>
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

enum class Ended { kReturned, kExited, kKeysRanOut };

struct RunResult {
    Ended how = Ended::kReturned;
    int status = 0;  // the exit status when how is kExited
};

// What a key source answers when it has no key to give (any negative value will do): the run ends
// as kKeysRanOut.
inline constexpr int kNoKey = -1;

class Backend : public plat::Backend {
public:
    Backend();            // installs itself in place of the back end in use
    ~Backend() override;  // puts that one back
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Keys the player types, each arriving when the game waits for a key.
    void keys(std::string_view codes);
    void key(int code);
    // Keys already typed and waiting in the buffer (key_waiting sees them at once).
    void typeahead(std::string_view codes);
    std::size_t keys_left() const { return script_.size() - next_; }
    // Asked for a key whenever the script is used up, with the screen as the player sees it; kNoKey
    // ends the run. Keys from a source are never waiting ahead.
    void key_source(std::function<int()> source) { source_ = std::move(source); }
    int keys_read() const { return keys_read_; }  // keys handed to the game so far

    // The clock: the seconds of each reading in turn; after the last, each reading adds step to the
    // one before. By default it stands at 1'000'000.
    void clock_script(std::vector<std::int64_t> seconds, std::int64_t step = 0);
    void set_seconds(std::int64_t seconds);  // the clock stands at seconds from the next reading on
    int clock_readings() const { return readings_; }
    long now_ms() const { return now_ms_; }

    // Observers, each called before the back end acts, with the screen as it stands then.
    void on_key(std::function<void()> observer) { on_key_ = std::move(observer); }          // a key read
    void on_wait(std::function<void(int ms)> observer) { on_wait_ = std::move(observer); }  // a wait
    void on_tone(std::function<void(int hz)> observer) { on_tone_ = std::move(observer); }  // a tone
    // Every moment the terminal back end shows the screen: a key read, a look for a waiting key, a
    // tone, a wait and the end of the process.
    void on_show(std::function<void()> observer) { on_show_ = std::move(observer); }

    // Runs body until it returns, ends the process, or waits for a key when none is left.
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

    // Where the installed copies of the shipped files are, for installed_file ("" by default: none
    // installed, whatever the machine running the tests has).
    void set_installed_folder(std::string folder) { installed_ = std::move(folder); }

    // plat::Backend
    int read_key() override;
    bool key_waiting() override;
    void tone(int hz) override;
    void tone_off() override;
    void wait_ms(int ms) override;
    std::int64_t clock_seconds() override;
    [[noreturn]] void end_process(int status) override;
    std::string installed_file(const char* name) override;

private:
    struct Key {
        int code;
        bool waiting;
    };
    std::vector<Key> script_;
    std::size_t next_ = 0;
    std::function<int()> source_;
    int keys_read_ = 0;
    std::vector<ToneEvent> tones_;
    long now_ms_ = 0;
    std::vector<std::int64_t> clock_{1'000'000};
    std::int64_t clock_step_ = 0;
    std::int64_t last_reading_ = 0;
    std::size_t clock_next_ = 0;
    int readings_ = 0;
    std::function<void()> on_key_;
    std::function<void(int)> on_wait_;
    std::function<void(int)> on_tone_;
    std::function<void()> on_show_;
    plat::Backend* previous_;
    std::string installed_;
};

}  // namespace headless
