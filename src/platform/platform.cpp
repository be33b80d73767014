// The console, key, speaker, clock and process functions of the platform: thin forwarders to the
// installed back end, plus printf-style formatting into the screen model.
#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/backend.h"
#include "platform/format.h"
#include "platform/platform.h"

namespace plat {

namespace {

bool g_silent = false;  // the run's sound switch, which the tone forwarders obey

}  // namespace

void clear_screen() { active_backend().screen().clear(); }
void move_cursor(int col, int row) { active_backend().screen().move_cursor(col, row); }
void set_colour(int colour) { active_backend().screen().set_colour(colour); }
void show_cursor(bool visible) { active_backend().screen().show_cursor(visible); }
void set_tag(const Tag& tag) { active_backend().screen().set_tag(tag); }
void clear_tag() { active_backend().screen().set_tag(Tag{}); }
Tag current_tag() { return active_backend().screen().tag(); }
void tag_cells(int offset, int count) { active_backend().screen().tag_cells(offset, count); }

void con_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    active_backend().screen().console_write(vformat(format, args));
    va_end(args);
}

void std_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    active_backend().screen().stdout_write(vformat(format, args));
    va_end(args);
}

int read_key() { return active_backend().read_key(); }

bool key_waiting() { return active_backend().key_waiting(); }
void tone(int hz) {
    if (!silent()) active_backend().tone(hz);
}
void tone_off() {
    if (!silent()) active_backend().tone_off();
}
void set_silent(bool silent) { g_silent = silent; }
bool silent() { return g_silent; }
void wait_ms(int ms) { active_backend().wait_ms(ms); }
std::int64_t clock_seconds() { return active_backend().clock_seconds(); }
Date local_date() {
    const auto seconds = static_cast<std::time_t>(clock_seconds());
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return {1970, 1, 1};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
void save_decided() { active_backend().hold_ending(true); }
void save_done() { active_backend().hold_ending(false); }
void end_process(int status) {
    active_backend().end_process(status);
    std::_Exit(status);  // a back end that returned: end anyway
}

}  // namespace plat
