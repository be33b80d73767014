// The sessions the benchmark plays. Keys come from a function of the screen and the game record, so a
// level is solved whatever the scramble dealt; the clock is virtual and its seconds fixed per
// scramble, so every run plays the same boards.
#include "session.h"

#include <functional>
#include <random>

#include "board/grid.h"
#include "board/scramble.h"
#include "core/state.h"
#include "modes/normal.h"
#include "modes/practice.h"
#include "platform/headless.h"
#include "shell/menu.h"
#include "support/game.h"
#include "support/scratch.h"

namespace bench {

namespace {

// The game on the headless back end in a scratch folder of its own, with our renderer flushed into a
// counting sink wherever the terminal back end shows the screen, and every flush recorded. The clock's
// seconds at the n-th scramble are seed + n.
class Recording {
public:
    // Computes the next key when the game waits for one; a negative answer ends the session there.
    using KeySource = std::function<int(Recording&)>;

    explicit Recording(long seed) {
        game_.clock_script({seed + 1}, 1);
        game_.on_show([this] { show(); });
    }

    void set_keys(KeySource source) {
        game_.key_source([this, source = std::move(source)] { return source(*this); });
    }
    // Runs body until it returns, the process would end, or the key source says stop.
    void run(const std::function<void()>& body) { game_.run(body); }

    const plat::Screen& screen() { return game_.screen(); }
    const std::vector<Flush>& flushes() const { return flushes_; }
    int keys_read() const { return game_.keys_read(); }
    int scrambles() const { return game_.clock_readings(); }

private:
    void show() {
        std::size_t before = sink_.total;
        renderer_.flush(game_.screen());
        flushes_.push_back({game_.screen(), sink_.total - before, game_.keys_read(), game_.clock_readings()});
    }

    support::Scratch folder_{"quendar-bench"};
    headless::Backend game_;
    CountingSink sink_;
    plat::Renderer renderer_{sink_};
    std::vector<Flush> flushes_;
};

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

Session normal_session(long seed) {
    constexpr int kLastLevel = 6;
    constexpr int kMeasuredLevel = 5;
    constexpr char kStray = 'O';  // row 3, column 3: an inner cell, so its press changes five cells

    Recording game(seed);
    std::vector<char> plan;
    std::size_t next = 0;
    int planned_for = -1;
    int stray_key = -1;
    game.set_keys([&](Recording& b) -> int {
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
    game.run([] {
        support::ResetGame(1);  // the settings of a first start, one colour
        PlayGame();
    });

    Session s;
    s.flushes = game.flushes();
    s.first_screen = range_where(
        s.flushes, [](const Flush& f) { return f.keys; }, 0);
    s.one_move = range_where(
        s.flushes, [](const Flush& f) { return f.keys; }, stray_key + 1);
    s.level = range_where(
        s.flushes, [](const Flush& f) { return f.scrambles; }, kMeasuredLevel);
    s.move_label = kStray;
    s.level_number = kMeasuredLevel;
    if (stray_key < 0) s.one_move = {};
    return s;
}

std::vector<Flush> practice_session(long seed, int moves) {
    Recording game(seed);
    std::minstd_rand random(static_cast<std::minstd_rand::result_type>(seed));
    int made = 0;
    game.set_keys([&](Recording& b) -> int {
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
    game.run([] {
        support::ResetGame(2);  // the settings of a first start, one colour
        PlayPrac();
    });
    return game.flushes();
}

plat::Screen title_screen() {
    Recording game(1'000'000);
    game.set_keys([](Recording&) { return -1; });
    game.run([] { QuendarMain(); });
    return game.flushes().empty() ? plat::Screen{} : game.flushes().back().screen;
}

}  // namespace bench
