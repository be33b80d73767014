// What a back end provides behind the platform functions. The screen model is shared; a back end
// decides how keys arrive, how the screen reaches a device, how tones sound and how time passes.
// Only main and the test harness install one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace plat {

class Backend {
public:
    virtual ~Backend() = default;

    Screen& screen() { return screen_; }

    virtual int read_key() = 0;  // waits for one key code; the screen is shown first
    virtual bool key_waiting() = 0;
    virtual void tone(int hz) = 0;  // sounds until the next tone or tone_off; 0 or less is silence
    virtual void tone_off() = 0;
    virtual void wait_ms(int ms) = 0;  // the screen is shown first
    virtual std::int64_t clock_seconds() = 0;
    [[noreturn]] virtual void end_process(int status) = 0;
    // The installed copy of a shipped file: for the program in the build tree, the source tree's
    // copy; beside the program (../share/quendar, or Debian's ../share/games/quendar), then in the
    // folder the build was configured to install to.
    virtual std::string installed_file(const char* name);
    // A save decided (on) or done (off): a termination signal meanwhile is held until it is done.
    virtual void hold_ending(bool on) { (void)on; }
    // A termination signal is being held: what still has to wait gives up.
    virtual bool ending() { return false; }

private:
    Screen screen_;
};

// The back end in use; installing one replaces the previous one, which it returns (null: none).
Backend& active_backend();
Backend* install_backend(Backend* backend);

}  // namespace plat
