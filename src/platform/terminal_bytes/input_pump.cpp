// The input pump's timing. A sequence left unfinished by a read waits for the rest until the Escape
// wait has passed since it began; then it is decided with what there is. A sequence being dropped
// (a string a terminal sends, a control sequence too long to be a key) is dropped as its bytes come
// and is over once the input has lain quiet for the Escape wait, so that later keys are keys again.
#include "platform/input_pump.h"

#include <algorithm>

namespace plat::terminal {

long ms_between(Clock::time_point from, Clock::time_point to) {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
    return static_cast<long>(us > 0 ? (us + 999) / 1000 : us / 1000);
}

long InputPump::wait_limit(long timeout_ms, Clock::time_point now) const {
    if (!pending_) return timeout_ms;
    long left = std::max(keys::kEscapeWaitMs - ms_between(pending_since_, now), 0L);
    return timeout_ms < 0 ? left : std::min(timeout_ms, left);
}

bool InputPump::waited_out(Clock::time_point now) const {
    return pending_ && ms_between(pending_since_, now) >= keys::kEscapeWaitMs;
}

int InputPump::take_key() {
    int code = keys_.front();
    keys_.pop_front();
    return code;
}

void InputPump::take(const keys::Decoded& d) {
    for (int i = 0; i < d.count; ++i) keys_.push_back(d.codes[static_cast<std::size_t>(i)]);
    if (d.outcome == keys::Outcome::Click && click_keys_)
        for (int code : click_keys_(d.col, d.row)) keys_.push_back(code);
    input_.erase(0, static_cast<std::size_t>(d.used));
}

void InputPump::arrived_whole(std::string_view bytes) {
    input_.append(bytes);
    while (!input_.empty()) {
        keys::Decoded d = keys::decode(input_, true, skip_);
        if (d.used <= 0) break;
        take(d);
    }
    input_.clear();
    skip_ = keys::Skip::None;
    pending_ = false;
}

void InputPump::arrived(std::string_view bytes, Clock::time_point now) {
    input_.append(bytes);
    // A sequence being dropped whose end has not come while the input lay quiet for the wait is
    // over: what comes after it is keys again.
    if (skip_ != keys::Skip::None && input_.empty() && waited_out(now)) {
        skip_ = keys::Skip::None;
        pending_ = false;
    }
    while (!input_.empty()) {
        keys::Decoded d = keys::decode(input_, waited_out(now), skip_);
        if (d.outcome == keys::Outcome::NeedMore) {
            if (!pending_) {
                pending_ = true;
                pending_since_ = now;
            }
            return;
        }
        take(d);
        pending_ = false;
    }
    if (skip_ != keys::Skip::None && !pending_) {
        pending_ = true;
        pending_since_ = now;
    }
}

}  // namespace plat::terminal
