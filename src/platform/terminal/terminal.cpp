// The real-terminal back end. Start-up is a short list of steps (settings saved, signals routed to a
// self-pipe, raw mode, alternate screen and mouse reports, speaker chosen) with one restore that every
// way out runs (terminal_signals.h). Here: the waits, reading the terminal into the input pump (keys,
// and clicks as the keys they stand for), the renderer's bytes out, and acting on the signals the
// wait loop finds.
#include "platform/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/input_pump.h"
#include "platform/platform.h"
#include "platform/pointer.h"
#include "platform/render.h"
#include "platform/size_request.h"
#include "platform/speaker.h"
#include "platform/terminal_signals.h"
#include "platform/terminfo.h"

namespace plat::terminal {

namespace {

class TerminalBackend;
[[noreturn]] void finish(TerminalBackend& self, int status);

// A start-up step failed: false, with why saying which and the system's reason.
bool failed(std::string& why, const char* what, int error) {
    why = std::string("the terminal cannot be set up: ") + what + ": " + std::strerror(error);
    return false;
}

// How to draw on the terminal the game runs in: without colour when NO_COLOR asks or the terminal
// shows fewer than 8; blanks written where the terminal does not fill erased areas with the
// background (terminfo.h); one byte a cell when the locale's character set is not UTF-8.
Style terminal_style() {
    Style style;
    style.colour = terminal_drawing().colour;
    style.erase_fills = terminal_drawing().erase_fills;
    style.utf8 = utf8_locale();
    return style;
}

// The renderer's bytes to the terminal, written whole; a terminal that takes no more ends the game.
// The writes never block, so that a termination signal that comes while the terminal has stopped
// reading cuts the send short (the caller then ends the game) instead of waiting for the terminal.
class TerminalSink final : public Sink {
public:
    void send(std::string_view bytes) override {
        output_nonblocking(true);
        while (!bytes.empty() && !lost) {
            ssize_t n = write(kOutput, bytes.data(), bytes.size());
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (termination_pending()) break;
                pollfd out{kOutput, POLLOUT, 0};
                poll(&out, 1, 100);  // a signal's arrival ends the wait at once
            } else {
                lost = true;
                error = errno;
            }
        }
        output_nonblocking(false);
    }
    bool lost = false;
    int error = 0;  // why the terminal takes no more
};

class TerminalBackend final : public Backend {
public:
    // The start-up steps after the settings are saved and the signal pipe is open; when one fails,
    // those before it are undone and the cause is told.
    bool set_up(std::string& why) {
        // A terminal that keeps no separate screen for the game (GNU screen without altscreen) is
        // cleared on the way out, so that the board does not stay on the shell's screen.
        restore_also(!style_.erase_fills, !style_.utf8);
        if (!silent()) speaker_.open();  // before the screen is taken
        route_signals();
        if (!enter_game_modes()) {
            int error = errno;
            undo();
            return failed(why, "it could not be put in the game's modes", error);
        }
        sink_.send(enter_bytes());
        if (sink_.lost) {
            undo();
            return failed(why, "it takes no output", sink_.error);
        }
        window_ = measure();
        if (!window_.large_enough()) grow();
        renderer_.forget();
        return true;
    }

    // Once the game is ending, only the keys typed before are still read; a key awaited after them
    // ends the game there.
    int read_key() override {
        for (;;) {
            show();
            if (placement_ && input_.has_key()) return input_.take_key();
            if (held_ != 0) {
                pump(0);
                if (placement_ && input_.has_key()) return input_.take_key();
                finish(*this, held_);
            }
            pump(-1);
        }
    }

    bool key_waiting() override {
        show();
        pump(0);
        return input_.has_key();
    }

    void tone(int hz) override {
        show();
        tone_ = hz;
        speaker_.sound(hz);
    }

    void tone_off() override {
        tone_ = 0;
        speaker_.sound(0);
    }

    void wait_ms(int ms) override {
        show();
        auto deadline = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
        for (;;) {
            long left = ms_between(Clock::now(), deadline);
            if (left <= 0 || held_ != 0) break;  // a game that is ending waits no more
            pump(left);
            show();
        }
    }

    std::int64_t clock_seconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }

    // While a decided save is made, a termination signal (or a terminal that is gone) is held, and
    // the game ends as soon as the save is done; the timer the signal set bounds the whole.
    void hold_ending(bool on) override {
        holding_ = on;
        hold_terminations(on);
        if (on) return;
        if (held_ == 0 && termination_pending()) handle_signals();
        if (held_ != 0) finish(*this, held_);
    }

    bool ending() override { return held_ != 0; }

    [[noreturn]] void end_process(int status) override {
        show();
        finish(*this, status);
    }

    void shut_down() {
        speaker_.close();
        restore();
    }

private:
    void undo() {
        restore();
        unroute_signals();
        close_signal_pipe();
        speaker_.close();
    }

    // Asks the terminal to grow and gives it a moment to do so; keys typed meanwhile are kept.
    void grow() {
        sink_.send(grow_bytes(window_));
        wait_to_grow(window_, Clock::now, [this](long ms) { pump(ms); });
    }

    // Brings the terminal up to date: the game's screen where it fits the window (rows that are
    // blank left out of a short one), or else the request for a larger window.
    void show() {
        placement_ = place(screen(), window_.cols, window_.rows, placement_);
        if (placement_) {
            renderer_.flush(screen(), *placement_);
            request_shown_.clear();
        } else {
            // The screen's own rows (at least one) and its 80 columns; sent again only when it changes.
            WindowSize needed{kColumns, std::max(1, rows_needed(screen()))};
            std::string request = size_request_bytes(window_, needed, style_.colour, style_.erase_fills);
            if (request != request_shown_) {
                sink_.send(request);
                renderer_.forget();
                request_shown_ = request;
            }
        }
        if (sink_.lost) end_or_hold(kStatusLostTerminal);
        if (termination_pending()) handle_signals();  // perhaps what cut a send short
    }

    // Waits up to timeout_ms (-1: without limit) for input or a signal and handles what came.
    void pump(long timeout_ms) {
        timeout_ms = input_.wait_limit(timeout_ms, Clock::now());
        pollfd fds[2] = {{kInput, POLLIN, 0}, {signal_fd(), POLLIN, 0}};
        int ready = poll(fds, 2, static_cast<int>(std::min(timeout_ms, 1L << 30)));
        if (ready > 0 && (fds[1].revents & POLLIN)) handle_signals();
        char buffer[4096];
        std::string_view got;
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            ssize_t n = read(kInput, buffer, sizeof buffer);
            if (n > 0) {
                got = std::string_view(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                end_or_hold(kStatusLostTerminal);
            }
        }
        input_.arrived(got, Clock::now());
    }

    // Ends the game with status, or holds that until a decided save is done.
    void end_or_hold(int status) {
        if (!holding_) finish(*this, status);
        if (held_ == 0) held_ = status;
    }

    void handle_signals() {
        Signals got = take_signals();
        if (got.end_with != 0) end_or_hold(got.end_with);
        if (got.stop) suspend_game();
        // Stopped from outside (SIGSTOP) and continued: the shell may have set its own modes meanwhile.
        if (got.resumed && in_game_modes()) reapply_raw_modes();
        if (got.stop || got.redraw || got.resumed) {
            window_ = measure();
            renderer_.forget();
            placement_.reset();
            request_shown_.clear();
        }
    }

    // Ctrl-Z: the terminal as it was while the game is stopped; on resume the game's mode again.
    void suspend_game() {
        speaker_.sound(0);
        if (!suspend()) return;
        sink_.send(enter_bytes());
        if (tone_ > 0) speaker_.sound(tone_);
    }

    TerminalSink sink_;
    Style style_ = terminal_style();
    Renderer renderer_{sink_, style_};
    // A click means what the screen shows under it: the window's cell taken back to the screen's
    // through the placement; nothing beside the screen, nor while the size request stands in its place.
    InputPump input_{[this](int col, int row) {
        if (!placement_) return std::vector<int>{};
        int screen_col = placement_->screen_col(col);
        int screen_row = placement_->screen_row(row);
        if (screen_col == 0 || screen_row == 0) return std::vector<int>{};
        return pointer::keys_at(screen(), screen_col, screen_row);
    }};
    WindowSize window_{kColumns, kRows};
    std::optional<Placement> placement_;  // where the screen stands in the window; none: it does not fit
    std::string request_shown_;           // the size request as last sent, "" when the screen stands in its place
    Speaker speaker_;
    int tone_ = 0;          // the tone sounding now, 0 for none
    bool holding_ = false;  // a decided save is being made
    int held_ = 0;          // the status the game ends with once that save is done; 0 for none
};

void finish(TerminalBackend& self, int status) {
    self.shut_down();
    std::exit(status);
}

}  // namespace

bool usable() { return isatty(kInput) == 1 && isatty(kOutput) == 1; }

bool utf8_locale() {
    bool utf8 = false;
    std::string before = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        std::string set = nl_langinfo(CODESET);
        for (char& ch : set) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
        utf8 = set == "UTF-8" || set == "UTF8";
    }
    std::setlocale(LC_CTYPE, before.c_str());  // the game itself runs in the locale it started with
    return utf8;
}

bool no_colour() { return !terminal_drawing().colour; }

bool cursor_control() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

bool start(std::string* why) {
    std::string cause;
    if (why == nullptr) why = &cause;
    if (!usable()) {
        *why = kNeedsTerminal;
        return false;
    }
    if (!cursor_control()) {
        *why = kNeedsCursorControl;
        return false;
    }
    static TerminalBackend* backend = nullptr;
    if (backend == nullptr) {
        // The first steps need no back end, so that none is made (nor taken apart) when they fail:
        // for want of file descriptors, say, when little else would work either.
        if (!save_modes()) return failed(*why, "its settings could not be read", errno);
        backend = make_backend<TerminalBackend>(
            *why, [] { return new TerminalBackend(); }, failed);
        if (backend == nullptr) return false;
    }
    install_backend(backend);
    return true;
}

}  // namespace plat::terminal
