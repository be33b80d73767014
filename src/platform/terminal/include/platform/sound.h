// Tones through the system's sound output, for terminals with no PC speaker to reach: square waves
// played by a background thread, the sound library loaded at run time. Silent when none can be had.
// Called from the game's one thread only; none of these waits on the sound device.
#pragma once

namespace plat::sound {

// True when a sound output could be opened (tried once; later calls repeat the answer until close).
// Opens the system's default output; prints nothing, whatever the library thinks of the machine.
bool open();
// True while an output is open and its device has not failed. Kept for the tests, the one way to see
// a device fail during play: start and stop need no such check.
bool alive();
// The tone plays until stop or the next start; returns at once. The tone is timed from this call, so
// the caller's own wait is its length. A change of frequency while a tone is on keeps the wave
// continuous; the first start after a silence fades in over a few milliseconds. hz <= 0 is stop().
void start(int hz);
// Silences the tone at once (fading out over a few milliseconds); returns at once.
void stop();
// Lets what was already played reach the speaker (at most a tenth of a second), then ends the output
// and its thread. Safe to call when nothing is open; a later open() tries again. Not for a signal
// handler. A device that failed during play has already fallen silent: start and stop then do nothing.
void close();

}  // namespace plat::sound
