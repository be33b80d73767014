// The benchmark's back end and the sessions it plays. Keys come from a function of the screen and
// the game record, so a level is solved whatever the scramble dealt; the clock is virtual and its
// seconds fixed per scramble, so every run plays the same boards.
#include "session.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "board/grid.h"
#include "board/scramble.h"
#include "core/state.h"
#include "modes/normal.h"
#include "modes/practice.h"
#include "platform/files.h"
#include "shell/menu.h"
#include "store/settings.h"

namespace bench {

namespace {

// Thrown through the game's frames back to BenchBackend::run.
struct SessionStopped {};
struct ProcessEnded {};

bool at_move_prompt(const plat::Screen& s) {
    return s.row_text(22).rfind("MOVE? ", 0) == 0 && s.cursor_col() == 7 && s.cursor_row() == 22;
}

bool at_enter_prompt(const plat::Screen& s) { return s.row_text(25).find("Press ENTER") != std::string::npos; }

// The ranges of flushes whose field equals value (they are contiguous: the fields only grow).
template <typename Field>
Session::Range range_where(const std::vector<Flush>& flushes, Field field, int value) {
    Session::Range r;
    std::size_t i = 0;
    while (i < flushes.size() && field(flushes[i]) != value) ++i;
    r.first = i;
    while (i < flushes.size() && field(flushes[i]) == value) ++i;
    r.last = i;
    return r;
}

}  // namespace

BenchBackend::BenchBackend() {
    old_dir_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "quendar-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    plat::install_backend(this);
}

BenchBackend::~BenchBackend() {
    plat::install_backend(nullptr);
    plat::close_all_files();
    std::error_code ignored;
    std::filesystem::current_path(old_dir_, ignored);
    std::filesystem::remove_all(dir_, ignored);
}

void BenchBackend::run(const std::function<void()>& body) {
    try {
        body();
    } catch (const SessionStopped&) {
    } catch (const ProcessEnded&) {
    }
    plat::close_all_files();
}

void BenchBackend::show() {
    std::size_t before = sink_.total;
    renderer_.flush(screen());
    flushes_.push_back({screen(), sink_.total - before, keys_, scrambles_});
}

int BenchBackend::read_key() {
    show();
    int key = source_ ? source_(*this) : -1;
    if (key < 0) throw SessionStopped{};
    ++keys_;
    return key;
}

// No key is ever typed ahead: the sessions answer each prompt in turn.
bool BenchBackend::key_waiting() {
    show();
    return false;
}

void BenchBackend::tone(int) { show(); }

void BenchBackend::wait_ms(int ms) {
    show();
    if (ms > 0) now_ms_ += ms;
}

std::int64_t BenchBackend::clock_seconds() { return seed_ + ++scrambles_; }

void BenchBackend::end_process(int) {
    show();
    throw ProcessEnded{};
}

Session normal_session(long seed) {
    constexpr int kLastLevel = 6;
    constexpr int kMeasuredLevel = 5;
    constexpr char kStray = 'O';  // row 3, column 3: an inner cell, so its press changes five cells

    BenchBackend backend;
    backend.set_seed(seed);
    std::vector<char> plan;
    std::size_t next = 0;
    int planned_for = -1;
    int stray_key = -1;
    backend.set_keys([&](BenchBackend& b) -> int {
        if (!at_move_prompt(b.screen()) || b.scrambles() > kLastLevel) return -1;
        if (planned_for != b.scrambles()) {
            // A stray press and its undoing first (one colour: a press is its own inverse), then the
            // record's presses last to first.
            plan = {kStray, kStray};
            for (int slot = levels; slot >= 1; --slot) plan.push_back(CellLabel(static_cast<char>(RecordGet(slot))));
            next = 0;
            planned_for = b.scrambles();
            if (b.scrambles() == kMeasuredLevel) stray_key = b.keys_read();
        }
        if (next >= plan.size()) return -1;  // the plan did not solve the board: a fault worth seeing
        return plan[next++];
    });
    backend.run([] {
        GetSettings();
        nocolours = 1;
        score = wildcat = levels = lives = 0;
        mode = 1;
        PlayGame();
    });

    Session s;
    s.flushes = backend.flushes();
    s.first_screen = range_where(s.flushes, [](const Flush& f) { return f.keys; }, 0);
    s.one_move = range_where(s.flushes, [](const Flush& f) { return f.keys; }, stray_key + 1);
    s.level = range_where(s.flushes, [](const Flush& f) { return f.scrambles; }, kMeasuredLevel);
    s.move_label = kStray;
    s.level_number = kMeasuredLevel;
    if (stray_key < 0) s.one_move = {};
    return s;
}

std::vector<Flush> practice_session(long seed, int moves) {
    BenchBackend backend;
    backend.set_seed(seed);
    std::minstd_rand random(static_cast<std::minstd_rand::result_type>(seed));
    int made = 0;
    backend.set_keys([&](BenchBackend& b) -> int {
        const plat::Screen& s = b.screen();
        if (at_move_prompt(s)) {
            if (made >= moves) return '.';
            ++made;
            int hint = s.at(69, 8).ch;
            if (hint == ' ' || random() % 6 == 0) {
                int n = static_cast<int>(random() % 36);
                return board[n / 6 + 1][n % 6 + 1];
            }
            return hint;
        }
        if (at_enter_prompt(s)) return '\r';
        return -1;
    });
    backend.run([] {
        GetSettings();
        nocolours = 1;
        score = wildcat = levels = lives = 0;
        mode = 2;
        PlayPrac();
    });
    return backend.flushes();
}

plat::Screen title_screen() {
    BenchBackend backend;
    backend.set_keys([](BenchBackend&) { return -1; });
    backend.run([] { QuendarMain(); });
    return backend.flushes().empty() ? plat::Screen{} : backend.flushes().back().screen;
}

}  // namespace bench
