// What the game changes on the terminal and the one restore that puts it back on every way out
// (normal end, termination signals, crash signals, suspend): the saved settings, the game's modes
// (raw input, the alternate screen, mouse reports), the signals routed to a self-pipe. Nothing here
// draws, reads keys or sounds a tone.
#pragma once

#include <cerrno>
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace plat::terminal {

inline constexpr int kInput = 0;   // standard input: the terminal's keys
inline constexpr int kOutput = 1;  // standard output: the terminal's screen

// ---- Start-up, in this order; a step that fails (false, errno saying why) has changed nothing ----
bool save_modes();  // the terminal's settings (and the output's flags) as the game found them
bool open_signal_pipe();
void route_signals();            // the game's handlers for every signal it handles; the restore at exit
bool enter_game_modes();         // raw modes; the caller then sends enter_bytes() to the terminal
std::string_view enter_bytes();  // the alternate screen and the mouse reports
// The last steps of a back end's start on these signals: the signal pipe, then the back end made by
// make() and set up, kept for the process's life once it is (deleted when it is not). Null with why
// set when a step fails; failed(why, what, errno) words the cause as that back end says it.
template <typename Made, typename Make, typename Failed>
Made* make_backend(std::string& why, Make make, Failed failed) {
    if (!open_signal_pipe()) {
        failed(why, "no pipe for its signals could be made", errno);
        return nullptr;
    }
    Made* fresh = make();
    if (fresh->set_up(why)) return fresh;
    delete fresh;
    return nullptr;
}
// Undoing the steps before a later one that failed.
void unroute_signals();
void close_signal_pipe();

// Puts the terminal back as it was: speaker off, mouse reports off, colours reset, cursor shown,
// main screen, saved settings. Async-signal-safe and idempotent; nothing when the game's modes are not in force. It
// never blocks: bytes a terminal does not take within half a second are given up.
void restore();
void uses_console_speaker();  // from now on the restore silences the PC speaker
// The bytes the restore sends: mouse reports off, colours reset, cursor shown, main screen; each mode
// of enter_bytes() left in the other order.
std::string_view restore_bytes();
// How the restore sends them: writes bytes to fd without ever blocking, waiting for room until the
// deadline (CLOCK_MONOTONIC); what fd has not taken by then is given up. Leaves fd's file status flags
// at flags. Returns how many bytes fd took. Async-signal-safe.
std::size_t offer(int fd, int flags, std::string_view bytes, const timespec& deadline);
// Set before the signals are routed: the restore also clears the screen before it leaves the
// alternate screen (for a terminal that may have none), and selects the ASCII set (after the DEC
// line-drawing set may have been in use).
void restore_also(bool clear_screen, bool ascii_set);
// Set before the signals are routed, by a back end that sends the terminal nothing of its own (the
// line mode): the restore then puts back the settings and silences the speaker, and sends no bytes.
void restore_modes_only();

// ---- While the game runs ----
int signal_fd();  // readable when a routed signal has come
// A termination signal has come and the game has not yet acted on it.
bool termination_pending();
// While on, a second termination signal waits for the game as the first does (the timer the first
// one set still ends the game in time): a decided save is being made.
void hold_terminations(bool on);
// Writes to the output that fail at once (EAGAIN) where they would block, or block again as the
// game found them.
void output_nonblocking(bool on);
struct Signals {
    bool stop = false;     // Ctrl-Z
    bool redraw = false;   // the window changed size
    bool resumed = false;  // continued after a stop
    int end_with = 0;      // the exit status a termination signal asks for; 0 for none
};
Signals take_signals();  // the signals come since the last call
bool in_game_modes();
void reapply_raw_modes();  // after a stop from outside: the shell may have set its own modes meanwhile
// Ctrl-Z: restores, stops the game as the shell's Ctrl-Z would; on resume the settings of the moment
// are saved again and the game's modes entered (the caller sends enter_bytes()). False when they
// can no longer be read: the game goes on in the terminal's own modes.
bool suspend();
// Ctrl-Z for a game that changed none of the terminal's modes: stops as the shell's Ctrl-Z would.
void stop_here();

}  // namespace plat::terminal
