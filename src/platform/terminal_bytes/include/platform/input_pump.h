// The terminal's input between its reads and the game: the bytes each read brought, and when, through
// the key decoder into key codes, with the Escape wait (a lone ESC, a sequence cut between reads, a
// string whose end never comes); a mouse click becomes the keys it stands for, in its place among
// them. It reads nothing and asks no clock: the reader says what came when.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keys.h"

namespace plat::terminal {

using Clock = std::chrono::steady_clock;

// Whole milliseconds from one moment to another, a part of one counting as one, so that no wait
// ends early.
long ms_between(Clock::time_point from, Clock::time_point to);

class InputPump {
public:
    // The key codes a click on the cell (col, row), both from 1, stands for; none when it means nothing.
    using ClickKeys = std::function<std::vector<int>(int col, int row)>;

    // Without click_keys a click gives no key.
    explicit InputPump(ClickKeys click_keys = {}) : click_keys_(std::move(click_keys)) {}

    // How long the reader may wait for input at now: timeout_ms (-1: without limit), cut to what is
    // left of the Escape wait while a sequence is unfinished or being dropped.
    long wait_limit(long timeout_ms, Clock::time_point now) const;

    // What a read brought at now (nothing when the wait ended with no input), decoded as far as it
    // goes: keys for the game, an unfinished sequence kept for the next read or for the wait's end.
    void arrived(std::string_view bytes, Clock::time_point now);
    // What a source that never splits a key brought (a page hands over each key event whole): decoded
    // at once as complete, so that nothing waits for more and a lone ESC is the Escape key.
    void arrived_whole(std::string_view bytes);

    bool has_key() const { return !keys_.empty(); }
    int take_key();  // the oldest decoded key not yet taken; only when has_key()

private:
    bool waited_out(Clock::time_point now) const;  // quiet for the whole Escape wait
    void take(const keys::Decoded& d);             // its keys (a click's, too) queued, its bytes used

    ClickKeys click_keys_;
    std::deque<int> keys_;                // decoded keys not yet taken by the game
    std::string input_;                   // bytes read and not yet decoded (an unfinished sequence)
    bool pending_ = false;                // input_ begins a sequence that waits for more, or one is being dropped
    keys::Skip skip_ = keys::Skip::None;  // the kind of sequence being dropped whose end has not come
    Clock::time_point pending_since_{};
};

}  // namespace plat::terminal
