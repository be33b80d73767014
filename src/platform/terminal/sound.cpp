// Square-wave tones through the system's sound output (ALSA's default device). The library is loaded
// at run time, so the game builds and runs without it; every failure, at open or during play, ends in
// silence and prints nothing. Owns the background thread that feeds the device; the caller's start and
// stop only note the moment of the change, and the thread places each change at the sample that
// corresponds to that moment, so a tone lasts exactly as long as the caller waited.
#include "platform/sound.h"

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::sound {

namespace {

using Clock = std::chrono::steady_clock;

// The stream: 16-bit mono at 48 kHz, the device's buffer a twentieth of a second.
constexpr int kRate = 48000;
constexpr unsigned kBufferMicros = 50000;
// Each edge of a tone ramps over 3 ms, so that nothing clicks.
constexpr int kFadeFrames = kRate * 3 / 1000;
constexpr int kAmplitude = 6000;
// Silence put ahead of the first tone of a run: the room the thread has against being late. It is
// also how far the sound lags the caller.
constexpr int kLeadFrames = kRate * 15 / 1000;
// How often the thread tops up the device while it plays, and how long it keeps the stream running
// in silence after the last tone before letting the device rest.
constexpr auto kTick = std::chrono::milliseconds(2);
constexpr auto kIdleAfter = std::chrono::milliseconds(250);
// At close, how long the thread lets what was written play out before it ends the output.
constexpr long kMaxPlayOutMs = 100;
// Once the thread has fallen this far behind (the whole game was stopped, say), the sound it missed
// is skipped rather than written late.
constexpr long long kFarBehindFrames = kRate / 4;
constexpr int kChunkFrames = 1024;

// ---- The few pieces of the ALSA interface used here, declared by hand ----
struct Pcm;
constexpr int kStreamPlayback = 0;
constexpr int kOpenNonblock = 1;
constexpr int kFormatS16LE = 2;
constexpr int kAccessRwInterleaved = 3;
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);

struct Alsa {
    int (*pcm_open)(Pcm**, const char*, int, int) = nullptr;
    int (*pcm_set_params)(Pcm*, int, int, unsigned, unsigned, int, unsigned) = nullptr;
    long (*pcm_writei)(Pcm*, const void*, unsigned long) = nullptr;
    int (*pcm_recover)(Pcm*, int, int) = nullptr;
    int (*pcm_prepare)(Pcm*) = nullptr;
    int (*pcm_start)(Pcm*) = nullptr;
    int (*pcm_drop)(Pcm*) = nullptr;
    int (*pcm_delay)(Pcm*, long*) = nullptr;
    int (*pcm_close)(Pcm*) = nullptr;
    int (*lib_error_set_handler)(ErrorHandler) = nullptr;
};

// The library stays loaded once found: its configuration cache lives in it, and a tone may be asked
// for again after a close.
Alsa g_alsa;
bool g_alsa_tried = false;
bool g_alsa_found = false;

void say_nothing(const char*, int, const char*, int, const char*, ...) {}

template <class Function>
bool bind(void* library, const char* name, Function& function) {
    void* address = dlsym(library, name);
    function = reinterpret_cast<Function>(address);
    return address != nullptr;
}

bool load_alsa() {
    if (g_alsa_tried) return g_alsa_found;
    g_alsa_tried = true;
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    Alsa alsa;
    bool all = bind(library, "snd_pcm_open", alsa.pcm_open) &&
               bind(library, "snd_pcm_set_params", alsa.pcm_set_params) &&
               bind(library, "snd_pcm_writei", alsa.pcm_writei) && bind(library, "snd_pcm_recover", alsa.pcm_recover) &&
               bind(library, "snd_pcm_prepare", alsa.pcm_prepare) && bind(library, "snd_pcm_start", alsa.pcm_start) &&
               bind(library, "snd_pcm_drop", alsa.pcm_drop) && bind(library, "snd_pcm_delay", alsa.pcm_delay) &&
               bind(library, "snd_pcm_close", alsa.pcm_close) &&
               bind(library, "snd_lib_error_set_handler", alsa.lib_error_set_handler);
    if (!all) {
        dlclose(library);
        return false;
    }
    // The library reports its troubles on stderr, which is the game's screen: it reports them nowhere.
    alsa.lib_error_set_handler(say_nothing);
    g_alsa = alsa;
    g_alsa_found = true;
    return true;
}

// ---- The wave: a square wave whose amplitude ramps up after a start and down after a stop ----
struct Synth {
    std::uint32_t phase = 0;  // position in the period, the whole 32-bit range being one period
    std::uint32_t step = 0;   // phase advance per frame
    int level = 0;            // envelope, 0 (silent) to kFadeFrames (full)
    bool on = false;

    void set(int hz) {
        if (hz <= 0) {
            on = false;  // keeps the frequency while the tone fades out
            return;
        }
        if (!on && level == 0) phase = 0;  // a fresh tone starts on its rising edge
        hz = std::min(hz, kRate / 2);
        step = static_cast<std::uint32_t>((static_cast<std::uint64_t>(hz) << 32) / kRate);
        on = true;
    }

    bool silent() const { return !on && level == 0; }

    void render(std::int16_t* out, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (on) {
                if (level < kFadeFrames) ++level;
            } else if (level > 0) {
                --level;
            }
            if (level == 0) {
                out[i] = 0;
                continue;
            }
            int value = kAmplitude * level / kFadeFrames;
            out[i] = static_cast<std::int16_t>(phase < 0x80000000u ? value : -value);
            phase += step;
        }
    }
};

struct Event {
    Clock::time_point at;
    int hz;  // 0 = stop
};

// The open output: the device, the changes the caller asked for, and the thread that plays them.
struct Output {
    Pcm* pcm = nullptr;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Event> events;  // guarded by mutex
    bool quit = false;          // guarded by mutex
    bool alive = true;          // guarded by mutex; false once the device has failed
    std::thread thread;
};

Output* g_output = nullptr;
bool g_tried = false;

// The thread's side: writes the timeline of tones to the device, a little ahead of the speaker.
class Player {
public:
    explicit Player(Output& output) : out_(output), chunk_(kChunkFrames) {}

    void run() {
        std::vector<Event> taken;
        for (;;) {
            bool quit;
            {
                std::unique_lock<std::mutex> lock(out_.mutex);
                if (running_) {
                    out_.wake.wait_for(lock, kTick, [&] { return out_.quit; });
                } else {
                    out_.wake.wait(lock, [&] { return out_.quit || !out_.events.empty(); });
                }
                taken.clear();
                taken.swap(out_.events);
                quit = out_.quit;
            }
            Clock::time_point now = Clock::now();
            if (!running_ && !taken.empty()) {
                if (!begin(taken.front().at)) return fail();
            }
            if (running_) {
                long long target = frame_of(now);
                if (target - written_ > kFarBehindFrames) written_ = target - kLeadFrames;
                if (quit) {
                    // Ending with a tone on: let it fade rather than cut it.
                    taken.push_back(Event{now, 0});
                    target += kFadeFrames + kRate / 500;
                }
                if (!play(taken, target)) return fail();
                if (!taken.empty()) last_change_ = taken.back().at;
                if (quit) {
                    play_out();
                    break;
                }
                if (synth_.silent() && now - last_change_ > kIdleAfter) {
                    // Only silence is queued by now: stopping the stream cuts nothing.
                    g_alsa.pcm_drop(out_.pcm);
                    running_ = false;
                }
            } else if (quit) {
                break;
            }
        }
        g_alsa.pcm_close(out_.pcm);
        out_.pcm = nullptr;
    }

private:
    // A run of tones begins: silence ahead of them, then the device is started.
    bool begin(Clock::time_point anchor) {
        if (g_alsa.pcm_prepare(out_.pcm) < 0 || !write_lead()) return false;
        anchor_ = anchor;
        written_ = 0;
        running_ = true;
        return true;
    }

    bool write_lead() {
        std::vector<std::int16_t> lead(kLeadFrames, 0);
        long result = g_alsa.pcm_writei(out_.pcm, lead.data(), lead.size());
        if (result < 0 && result != -EAGAIN) return false;
        // Already running (a resume after a suspend) is no fault; a device that truly cannot start
        // fills up and stays silent.
        g_alsa.pcm_start(out_.pcm);
        return true;
    }

    long long frame_of(Clock::time_point t) const {
        long long micros = std::chrono::duration_cast<std::chrono::microseconds>(t - anchor_).count();
        return micros * kRate / 1000000;
    }

    // Writes the frames up to target, each change taking effect at the frame of its moment.
    bool play(const std::vector<Event>& events, long long target) {
        for (const Event& event : events) {
            long long at = std::clamp(frame_of(event.at), written_, std::max(written_, target));
            if (!emit(at - written_)) return false;
            synth_.set(event.hz);
        }
        return emit(target - written_);
    }

    bool emit(long long frames) {
        while (frames > 0) {
            int count = static_cast<int>(std::min<long long>(frames, kChunkFrames));
            synth_.render(chunk_.data(), count);
            if (!write(chunk_.data(), count)) return false;
            written_ += count;
            frames -= count;
        }
        return true;
    }

    // Frames the device has no room for (only after the thread was held up for long) are dropped, so
    // that the sound keeps to the caller's timing. An underrun restarts the stream.
    bool write(const std::int16_t* frames, int count) {
        long result = g_alsa.pcm_writei(out_.pcm, frames, static_cast<unsigned long>(count));
        if (result >= 0 || result == -EAGAIN) return true;
        if (result == -EPIPE || result == -ESTRPIPE || result == -EINTR) {
            if (g_alsa.pcm_recover(out_.pcm, static_cast<int>(result), 1) < 0) return false;
            if (result != -EINTR && !write_lead()) return false;
            result = g_alsa.pcm_writei(out_.pcm, frames, static_cast<unsigned long>(count));
            return result >= 0 || result == -EAGAIN;
        }
        return false;
    }

    // Lets the frames still queued reach the speaker before the output is closed.
    void play_out() {
        long queued = 0;
        if (g_alsa.pcm_delay(out_.pcm, &queued) < 0 || queued <= 0) return;
        long ms = std::min(kMaxPlayOutMs, queued * 1000 / kRate + 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    // The device failed: silence from now on, and nothing said about it.
    void fail() {
        {
            std::lock_guard<std::mutex> lock(out_.mutex);
            out_.alive = false;
            out_.events.clear();
        }
        g_alsa.pcm_close(out_.pcm);
        out_.pcm = nullptr;
    }

    Output& out_;
    Synth synth_;
    std::vector<std::int16_t> chunk_;
    bool running_ = false;
    Clock::time_point anchor_;  // the moment that frame 0 of the run stands for
    long long written_ = 0;     // frames of the run written so far
    Clock::time_point last_change_;
};

void post(int hz) {
    Output* output = g_output;
    if (output == nullptr) return;
    std::lock_guard<std::mutex> lock(output->mutex);
    if (!output->alive) return;
    output->events.push_back(Event{Clock::now(), std::max(hz, 0)});
    output->wake.notify_one();
}

}  // namespace

bool open() {
    if (g_tried) return g_output != nullptr;
    g_tried = true;
    if (!load_alsa()) return false;
    Pcm* pcm = nullptr;
    if (g_alsa.pcm_open(&pcm, "default", kStreamPlayback, kOpenNonblock) < 0) return false;
    if (g_alsa.pcm_set_params(pcm, kFormatS16LE, kAccessRwInterleaved, 1, kRate, 1, kBufferMicros) < 0) {
        g_alsa.pcm_close(pcm);
        return false;
    }
    auto* output = new Output;
    output->pcm = pcm;
    // The thread takes no signals: they stay with the game's own thread and its handlers.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    bool started = true;
    try {
        output->thread = std::thread([output] { Player(*output).run(); });
    } catch (...) {
        started = false;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!started) {
        g_alsa.pcm_close(pcm);
        delete output;
        return false;
    }
    g_output = output;
    return true;
}

bool alive() {
    Output* output = g_output;
    if (output == nullptr) return false;
    std::lock_guard<std::mutex> lock(output->mutex);
    return output->alive;
}

void start(int hz) { post(hz); }

void stop() { post(0); }

void close() {
    Output* output = g_output;
    g_output = nullptr;
    g_tried = false;
    if (output == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(output->mutex);
        output->quit = true;
    }
    output->wake.notify_one();
    output->thread.join();
    delete output;
}

}  // namespace plat::sound
