// Tones through the system's sound output, for terminals with no PC speaker to reach: square waves
// played by a background thread, the sound library loaded at run time. Silent when none can be had.
#pragma once

namespace plat::sound {

bool open();        // true when a sound output could be opened (tried once; later calls repeat the answer)
void start(int hz); // the tone plays until stop or the next start; returns at once
void stop();
void close();       // ends the output; safe to call when nothing is open

}  // namespace plat::sound
