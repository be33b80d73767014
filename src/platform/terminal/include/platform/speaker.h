// The terminal back end's speaker: the PC speaker when the terminal is the system console, else the
// system's sound output, else none. It owns the choice and the tone's frequency, not the timing.
#pragma once

namespace plat::terminal {

class Speaker {
public:
    // Chooses the speaker, before the screen is taken, so that nothing a sound library might print
    // lands on it. Not called at all for a silent game: then no sound device is ever opened.
    void open();
    void sound(int hz);  // a tone of hz until the next call; 0 or less is silence
    void close();        // silence, and the sound output released

private:
    enum class Kind { kNone, kConsole, kSound };
    Kind kind_ = Kind::kNone;
};

}  // namespace plat::terminal
