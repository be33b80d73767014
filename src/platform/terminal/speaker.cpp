// The PC speaker is reached through the console's KIOCSOUND, whose divisor of the 1.19318 MHz timer
// sets the pitch; the restore is told it is in use, so that no way out leaves it sounding.
#include "platform/speaker.h"

#include <sys/ioctl.h>
#if defined(__linux__)
#include <linux/kd.h>
#endif

#include <algorithm>

#include "platform/sound.h"
#include "platform/terminal_signals.h"

namespace plat::terminal {

void Speaker::open() {
#if defined(KIOCSOUND)
    if (ioctl(kOutput, KIOCSOUND, 0) == 0) {
        kind_ = Kind::kConsole;
        uses_console_speaker();
        return;
    }
#endif
    if (sound::open()) kind_ = Kind::kSound;
}

void Speaker::sound(int hz) {
    switch (kind_) {
    case Kind::kConsole:
#if defined(KIOCSOUND)
        ioctl(kOutput, KIOCSOUND, hz > 0 ? std::clamp(1193180 / hz, 1, 65535) : 0);
#endif
        break;
    case Kind::kSound:
        if (hz > 0)
            sound::start(hz);
        else
            sound::stop();
        break;
    case Kind::kNone: break;
    }
}

void Speaker::close() {
    sound(0);
    if (kind_ == Kind::kSound) sound::close();
}

}  // namespace plat::terminal
