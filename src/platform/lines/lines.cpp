// The line-mode back end. Where the web page's reader hears of the screen (a key read, a wait, the
// end), this one says what changed since it last spoke, in the same sentences: the whole screen the
// first time and on each new screen, then only what is new. A look for a waiting key, and the taking
// of a key it found, say nothing: the game looks while it draws (a board dealt, its fields not yet
// filled in, the keys typed ahead thrown away), and the page does not run there either. Input is the
// key decoder's in raw mode, or lines; the restore and the signals are the terminal back end's, with
// nothing sent to the screen.
#include "platform/lines.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/backend.h"
#include "platform/describe.h"
#include "platform/input_pump.h"
#include "platform/line_input.h"
#include "platform/line_text.h"
#include "platform/platform.h"
#include "platform/speaker.h"
#include "platform/terminal.h"
#include "platform/terminal_signals.h"

namespace plat::lines {

namespace {

using terminal::Clock;
using terminal::kInput;
using terminal::kOutput;

bool failed(std::string& why, const char* what, int error) {
    why = std::string("the line mode cannot be set up: ") + what + ": " + std::strerror(error);
    return false;
}

class LinesBackend final : public Backend {
public:
    LinesBackend(bool raw_keys, bool utf8)
        : raw_keys_(raw_keys), utf8_(utf8), line_end_(raw_keys && isatty(kOutput) == 1 ? "\r\n" : "\n"), lines_(utf8) {}

    // The steps after the signal pipe is open; when one fails, those before it are undone.
    bool set_up(std::string& why) {
        output_flags_ = fcntl(kOutput, F_GETFL);
        terminal::restore_modes_only();
        if (!silent()) speaker_.open();
        terminal::route_signals();
        if (raw_keys_ && !terminal::enter_game_modes()) {
            int error = errno;
            undo();
            return failed(why, "the terminal could not be put in raw mode", error);
        }
        return true;
    }

    // The characters of a line are typed at once: what they change is said before its end (and
    // wherever the game waits on the way), not after each of them; but a key whose change was said in
    // part at a wait has the rest said before the next key is taken, so that each press is told in
    // order. Once the game is ending, only the keys typed before are still read; a key awaited after
    // them ends the game there.
    int read_key() override {
        for (;;) {
            if (!looked_ && (raw_keys_ || !lines_.mid_line() || told_in_wait_)) say();
            told_in_wait_ = false;
            looked_ = false;
            if (has_key()) return take_key();
            if (held_ != 0) {
                pump(0);
                if (has_key()) return take_key();
                finish(held_);
            }
            if (input_ended_) finish(0);
            pump(-1);
        }
    }

    bool key_waiting() override {
        pump(0);
        looked_ = raw_keys_ ? keys_.has_key() : lines_.line_waiting();
        return looked_;
    }

    void tone(int hz) override {
        tone_ = hz;
        speaker_.sound(hz);
    }

    void tone_off() override {
        tone_ = 0;
        speaker_.sound(0);
    }

    void wait_ms(int ms) override {
        if (say()) told_in_wait_ = true;
        auto deadline = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
        for (;;) {
            long left = terminal::ms_between(Clock::now(), deadline);
            if (left <= 0 || held_ != 0) break;  // a game that is ending waits no more
            pump(left);
        }
    }

    std::int64_t clock_seconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }

    [[noreturn]] void end_process(int status) override {
        say();
        finish(status);
    }

    // While a decided save is made, a termination signal (or an output that is gone) is held, and the
    // game ends as soon as the save is done; the timer the signal set bounds the whole.
    void hold_ending(bool on) override {
        holding_ = on;
        terminal::hold_terminations(on);
        if (on) return;
        if (held_ == 0 && terminal::termination_pending()) handle_signals();
        if (held_ != 0) finish(held_);
    }

    bool ending() override { return held_ != 0; }

private:
    [[noreturn]] void finish(int status) {
        speaker_.close();
        terminal::restore();
        std::exit(status);
    }

    void undo() {
        terminal::unroute_signals();
        terminal::close_signal_pipe();
        speaker_.close();
    }

    bool has_key() const { return raw_keys_ ? keys_.has_key() : lines_.has_key(); }
    int take_key() { return raw_keys_ ? keys_.take_key() : lines_.take_key(); }

    // What changed since the last time, as lines; nothing when the screen says the same. Whether
    // anything was said.
    bool say() {
        std::vector<std::string> said = known_ ? describe_change(shown_, screen()) : describe_screen(screen());
        shown_ = screen();
        known_ = true;
        if (!said.empty()) send(line_bytes(said, utf8_, line_end_));
        return !said.empty();
    }

    // The bytes written whole. The writes never block, so that a termination signal that comes
    // while nobody reads the output still ends the game.
    void send(std::string_view bytes) {
        fcntl(kOutput, F_SETFL, output_flags_ | O_NONBLOCK);
        while (!bytes.empty()) {
            ssize_t n = write(kOutput, bytes.data(), bytes.size());
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd fds[2] = {{kOutput, POLLOUT, 0}, {terminal::signal_fd(), POLLIN, 0}};
                poll(fds, 2, -1);
                if (fds[1].revents & POLLIN) handle_signals();
                if (held_ != 0) break;  // ending: what is not taken now is given up
            } else {
                fcntl(kOutput, F_SETFL, output_flags_);
                end_or_hold(kStatusLostOutput);
                return;
            }
        }
        fcntl(kOutput, F_SETFL, output_flags_);
    }

    // Waits up to timeout_ms (-1: without limit) for input or a signal and takes what came. Once the
    // input has ended only signals are waited for.
    void pump(long timeout_ms) {
        if (raw_keys_) timeout_ms = keys_.wait_limit(timeout_ms, Clock::now());
        pollfd fds[2] = {{terminal::signal_fd(), POLLIN, 0}, {kInput, POLLIN, 0}};
        nfds_t count = input_ended_ ? 1 : 2;
        int ready = poll(fds, count, static_cast<int>(std::min(timeout_ms, 1L << 30)));
        if (ready > 0 && (fds[0].revents & POLLIN)) handle_signals();
        char buffer[4096];
        std::string_view got;
        if (ready > 0 && count == 2 && (fds[1].revents & POLLNVAL)) {
            input_ended_ = true;  // no input at all (standard input closed)
        } else if (ready > 0 && count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            ssize_t n = read(kInput, buffer, sizeof buffer);
            if (n > 0)
                got = std::string_view(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                input_ended_ = true;
        }
        if (raw_keys_)
            keys_.arrived(got, Clock::now());
        else
            lines_.arrived(got);
    }

    // Ends the game with status, or holds that until a decided save is done.
    void end_or_hold(int status) {
        if (!holding_) finish(status);
        if (held_ == 0) held_ = status;
    }

    void handle_signals() {
        terminal::Signals got = terminal::take_signals();
        if (got.end_with != 0) end_or_hold(got.end_with);
        if (got.stop) {
            speaker_.sound(0);
            if (raw_keys_)
                terminal::suspend();
            else
                terminal::stop_here();
            if (tone_ > 0) speaker_.sound(tone_);
        }
        if (got.resumed && terminal::in_game_modes()) terminal::reapply_raw_modes();
    }

    bool raw_keys_;
    bool utf8_;
    std::string line_end_;
    int output_flags_ = 0;
    Screen shown_;  // the screen as last said
    bool known_ = false;
    bool told_in_wait_ = false;  // a wait said part of what the last key changed
    bool looked_ = false;        // the game looked for a waiting key and found one
    terminal::InputPump keys_;
    LineInput lines_;
    bool input_ended_ = false;
    bool holding_ = false;  // a decided save is being made
    int held_ = 0;          // the status the game ends with once that save is done; 0 for none
    terminal::Speaker speaker_;
    int tone_ = 0;
};

}  // namespace

bool asked() {
    const char* value = std::getenv("ACCESSIBLE");
    return value != nullptr && *value != '\0';
}

bool reads_lines() { return isatty(kInput) != 1 || !terminal::cursor_control(); }

bool start(std::string* why) {
    std::string cause;
    if (why == nullptr) why = &cause;
    static LinesBackend* backend = nullptr;
    if (backend == nullptr) {
        // Standard output closed: nowhere to say anything. Standard input closed: an input that has
        // ended, on which no file the game opens may take its place.
        if (fcntl(kOutput, F_GETFL) == -1) return failed(*why, "its output", errno);
        if (fcntl(kInput, F_GETFL) == -1 && open("/dev/null", O_RDONLY) != kInput)
            return failed(*why, "its input", EBADF);
        bool raw_keys = !reads_lines();
        if (raw_keys && !terminal::save_modes())
            return failed(*why, "the terminal's settings could not be read", errno);
        backend = terminal::make_backend<LinesBackend>(
            *why, [&] { return new LinesBackend(raw_keys, terminal::utf8_locale()); }, failed);
        if (backend == nullptr) return false;
    }
    install_backend(backend);
    return true;
}

}  // namespace plat::lines
