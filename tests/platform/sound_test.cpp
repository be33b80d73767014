// The sound output, heard through ALSA's file output: each test points the library at a configuration
// of its own whose default device writes the raw samples to a file (over a null device, so no sound
// hardware is needed), plays the game's cues with real waits, and measures what was recorded: the
// frequency of each tone from its zero crossings, the length of each tone and of each silence, and the
// fades at the edges. Also: no output at all where the device cannot be had, and a device that fails
// during play falls silent without a word.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kRate = 48000.0;  // the rate the output plays at, which the recording is read in

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A folder of the test's own holding the library's configuration, with the library pointed at it for
// as long as the fixture lives.
class AlsaConfig {
public:
    AlsaConfig() {
        // In the run's temporary folder (TMPDIR), where a check after the suite finds what was left.
        std::string pattern = (fs::temp_directory_path() / "quendar-sound-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
        dir_ = pattern;
        config_ = dir_ / "asound.conf";
        if (const char* old = std::getenv("ALSA_CONFIG_PATH")) previous_ = old;
        setenv("ALSA_CONFIG_PATH", config_.c_str(), 1);
    }
    ~AlsaConfig() {
        plat::sound::close();
        if (previous_) {
            setenv("ALSA_CONFIG_PATH", previous_->c_str(), 1);
        } else {
            unsetenv("ALSA_CONFIG_PATH");
        }
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    void write(const std::string& text) const { std::ofstream(config_) << text; }
    std::string path(const char* name) const { return (dir_ / name).string(); }

private:
    fs::path dir_;
    fs::path config_;
    std::optional<std::string> previous_;
};

std::string file_device(const std::string& path) {
    return "pcm.default {\n  type file\n  slave { pcm { type null } }\n  file \"" + path + "\"\n  format \"raw\"\n}\n";
}

bool library_present() {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    dlclose(library);
    return true;
}

// Without the library there is nothing to hear: the test is skipped, except under CI (CI set), where
// a skip would pass unseen.
void MissingLibrary() {
    if (std::getenv("CI") != nullptr) FAIL() << "libasound.so.2 cannot be loaded, and CI is set";
    GTEST_SKIP() << "libasound.so.2 cannot be loaded on this machine";
}

// ---- Playing: the cues as the game sounds them, one step at a time with real waits ----
struct Step {
    int hz;  // 0 = a silence step
    int ms;
};
const std::vector<Step> kCue0 = {{220, 20}};
const std::vector<Step> kCue1 = {{0, 40}, {220, 24}, {400, 70}, {300, 42}};
const std::vector<Step> kCue2 = {{0, 40}, {200, 100}, {100, 160}};

// What the test did, as it happened: every call into the output, with the wait after it and the
// moments just before and just after the call. The output notes each change at some moment within
// its call, so a tone's true length lies between the two bounds below.
struct Call {
    int hz;  // 0 = stop
    int wait_ms;
    Clock::time_point before;
    Clock::time_point after;
};
struct Log {
    std::vector<Call> calls;

    std::size_t call(int hz, int wait_ms = 0) {
        Clock::time_point before = Clock::now();
        if (hz > 0) {
            plat::sound::start(hz);
        } else {
            plat::sound::stop();
        }
        calls.push_back(Call{hz, wait_ms, before, Clock::now()});
        if (wait_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
        return calls.size() - 1;
    }
    // From the change made by call i to the change made by call j.
    double shortest(std::size_t i, std::size_t j) const { return ms_between(calls[i].after, calls[j].before); }
    double longest(std::size_t i, std::size_t j) const { return ms_between(calls[i].before, calls[j].after); }
    double slowest_call_ms() const {
        double slowest = 0;
        for (const Call& c : calls) slowest = std::max(slowest, ms_between(c.before, c.after));
        return slowest;
    }
};

// Plays one cue; returns the index of its first call.
std::size_t play(Log& log, const std::vector<Step>& cue) {
    std::size_t first = log.calls.size();
    for (const Step& step : cue) log.call(step.hz, step.ms);
    log.call(0);  // every cue ends with the speaker off
    return first;
}

// ---- Measuring the recording ----
std::vector<std::int16_t> read_samples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        auto lo = static_cast<std::uint8_t>(bytes[2 * i]);
        auto hi = static_cast<std::uint8_t>(bytes[2 * i + 1]);
        samples[i] = static_cast<std::int16_t>(lo | (hi << 8));  // the recording is little-endian
    }
    return samples;
}

// A stretch of sound: samples [begin, end) all nonzero, with exact silence on either side.
struct Burst {
    long begin;
    long end;
};

std::vector<Burst> bursts_of(const std::vector<std::int16_t>& s) {
    std::vector<Burst> runs;
    long n = static_cast<long>(s.size());
    for (long i = 0; i < n;) {
        if (s[i] == 0) {
            ++i;
            continue;
        }
        long j = i;
        while (j < n && s[j] != 0) ++j;
        runs.push_back(Burst{i, j});
        i = j;
    }
    return runs;
}

// One tone within a run: its frequency from the spacing of its zero crossings, and its length.
struct Tone {
    double hz;
    double ms;
};

// Splits a run where the spacing of its zero crossings changes. A half period during which the
// frequency changed is shared between the two tones in the proportion that accounts for it.
std::vector<Tone> tones_in(const std::vector<std::int16_t>& s, const Burst& run) {
    std::vector<long> edges{run.begin};
    for (long i = run.begin + 1; i < run.end; ++i) {
        if ((s[i] > 0) != (s[i - 1] > 0)) edges.push_back(i);
    }
    edges.push_back(run.end);
    std::vector<double> halves;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) halves.push_back(double(edges[k + 1] - edges[k]));

    // Within one tone the half periods differ by at most a sample (the period is rarely a whole
    // number of samples); the half period in which the frequency changed stands alone.
    std::vector<std::vector<double>> groups;
    for (std::size_t k = 0; k < halves.size(); ++k) {
        if (k == 0 || std::abs(halves[k] - halves[k - 1]) > 1.5) groups.emplace_back();
        groups.back().push_back(halves[k]);
    }
    // The last half period is cut short where the fade-out ends: it belongs to the last tone.
    if (groups.size() > 1 && groups.back().size() == 1) {
        groups[groups.size() - 2].push_back(groups.back().front());
        groups.pop_back();
    }
    struct Part {
        double half;    // typical half period, in samples
        double frames;  // length
    };
    auto typical = [](const std::vector<double>& g) {
        std::vector<double> sorted = g;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    };
    std::vector<Part> parts;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        double total = 0;
        for (double h : groups[g]) total += h;
        bool transition = groups[g].size() == 1 && g > 0 && g + 1 < groups.size();
        if (transition && !parts.empty()) {
            // x samples at the old half period and the rest at the new one make up one half period.
            double h1 = parts.back().half, h2 = typical(groups[g + 1]), t = groups[g].front();
            double x = std::clamp((1.0 - t / h2) / (1.0 / h1 - 1.0 / h2), 0.0, t);
            parts.back().frames += x;
            groups[g + 1].insert(groups[g + 1].begin(), t - x);
            continue;
        }
        parts.push_back(Part{typical(groups[g]), total});
    }
    std::vector<Tone> tones;
    for (const Part& p : parts) tones.push_back(Tone{kRate / (2.0 * p.half), p.frames * 1000.0 / kRate});
    return tones;
}

// The fades: samples from the start of a run until the wave reaches full strength, and from its last
// full-strength sample to the end of the run.
struct Fades {
    double in_ms;
    double out_ms;
    int first;  // strength of the first and of the last sample
    int last;
    int peak;
};

Fades fades_of(const std::vector<std::int16_t>& s, const Burst& run) {
    int peak = 0;
    for (long i = run.begin; i < run.end; ++i) peak = std::max(peak, std::abs(int(s[i])));
    long up = run.begin;
    while (std::abs(int(s[up])) < peak) ++up;
    long down = run.end - 1;
    while (std::abs(int(s[down])) < peak) --down;
    return Fades{(up - run.begin) * 1000.0 / kRate, (run.end - 1 - down) * 1000.0 / kRate, std::abs(int(s[run.begin])),
                 std::abs(int(s[run.end - 1])), peak};
}

// Checks one cue's burst against what was played from call `first` on: the same tones in the same
// order, each at its frequency and as long as the caller waited (the fade-out is the only sound after
// the stop). A millisecond and a half is allowed for reading the lengths off the samples, where a
// change of frequency falls between two zero crossings and a loaded machine wakes the thread late.
constexpr double kReadingMs = 1.5;

void expect_cue(const std::vector<std::int16_t>& s, const Burst& burst, const Log& log, std::size_t first,
                const std::vector<Step>& cue, const char* which) {
    SCOPED_TRACE(which);
    Fades fades = fades_of(s, burst);
    EXPECT_GE(fades.in_ms, 1.0);
    EXPECT_LE(fades.in_ms, 6.0);
    EXPECT_GE(fades.out_ms, 1.0);
    EXPECT_LE(fades.out_ms, 6.0);
    EXPECT_LT(fades.first, fades.peak / 10);
    EXPECT_LT(fades.last, fades.peak / 10);

    std::vector<Tone> heard = tones_in(s, burst);
    heard.back().ms -= fades.out_ms;
    std::size_t k = 0;
    for (std::size_t i = first; i < first + cue.size(); ++i) {
        const Call& c = log.calls[i];
        if (c.hz == 0) continue;
        SCOPED_TRACE("tone of " + std::to_string(c.hz) + " Hz");
        ASSERT_LT(k, heard.size());
        EXPECT_NEAR(heard[k].hz, c.hz, c.hz * 0.01);
        EXPECT_GE(heard[k].ms, log.shortest(i, i + 1) - kReadingMs);
        EXPECT_LE(heard[k].ms, log.longest(i, i + 1) + kReadingMs);
        EXPECT_GE(heard[k].ms, c.wait_ms - kReadingMs);  // never shorter than the cue's step
        ++k;
    }
    EXPECT_EQ(k, heard.size());
}

double fade_out_ms(const std::vector<std::int16_t>& s, const Burst& burst) { return fades_of(s, burst).out_ms; }

// ---- Tests ----

TEST(Sound, CuesRecordedThroughTheFileOutputHaveTheirFrequenciesLengthsAndFades) {
    if (!library_present()) return MissingLibrary();
    AlsaConfig alsa;
    std::string recording = alsa.path("tones.raw");
    alsa.write(file_device(recording));

    testing::internal::CaptureStderr();
    ASSERT_TRUE(plat::sound::open());
    EXPECT_TRUE(plat::sound::open());  // asked again: the same answer, the same output
    EXPECT_TRUE(plat::sound::alive());
    Log log;
    std::size_t cue0 = play(log, kCue0);
    std::size_t cue1 = play(log, kCue1);
    std::size_t cue2 = play(log, kCue2);
    // Long enough for the output to rest between cues; the next cue must sound just the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::size_t again = play(log, kCue0);
    EXPECT_TRUE(plat::sound::alive());
    plat::sound::close();
    EXPECT_FALSE(plat::sound::alive());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_LT(log.slowest_call_ms(), 10.0);

    std::vector<std::int16_t> s = read_samples(recording);
    std::vector<Burst> bursts = bursts_of(s);
    ASSERT_EQ(bursts.size(), 4u) << "samples recorded: " << s.size();
    expect_cue(s, bursts[0], log, cue0, kCue0, "cue 0");
    expect_cue(s, bursts[1], log, cue1, kCue1, "cue 1");
    expect_cue(s, bursts[2], log, cue2, kCue2, "cue 2");
    expect_cue(s, bursts[3], log, again, kCue0, "cue 0 after a rest");

    // The silence step that opens cues 1 and 2 is heard as silence of its length: from the stop that
    // ended the cue before (its fade-out still sounding) to the first tone.
    struct Gap {
        std::size_t burst, stop, tone;
    };
    for (Gap g : {Gap{1, cue0 + 1, cue1 + 1}, Gap{2, cue1 + 4, cue2 + 1}}) {
        SCOPED_TRACE("silence before burst " + std::to_string(g.burst));
        double gap = (bursts[g.burst].begin - bursts[g.burst - 1].end) * 1000.0 / kRate +
                     fade_out_ms(s, bursts[g.burst - 1]);
        EXPECT_GE(gap, log.shortest(g.stop, g.tone) - 0.5);
        EXPECT_LE(gap, log.longest(g.stop, g.tone) + 0.5);
        EXPECT_GE(gap, 40 - 0.5);
    }
}

TEST(Sound, ATonePlaysUntilStoppedAndANewStartChangesItWithoutABreak) {
    if (!library_present()) return MissingLibrary();
    AlsaConfig alsa;
    std::string recording = alsa.path("tones.raw");
    alsa.write(file_device(recording));
    ASSERT_TRUE(plat::sound::open());
    Log log;
    // The same tone asked for again goes on as one tone; another frequency follows without a gap.
    std::size_t high = log.call(500, 30);
    log.call(500, 30);
    std::size_t low = log.call(250, 30);
    std::size_t low_end = log.call(0, 30);
    // A stop and at once a start: the tone dips within its fades but never falls silent.
    std::size_t dip = log.call(330, 20);
    log.call(0);
    log.call(330, 20);
    std::size_t dip_end = log.call(0, 30);
    // close() with a tone on still fades it out.
    std::size_t last = log.call(440, 20);
    plat::sound::close();

    std::vector<std::int16_t> s = read_samples(recording);
    std::vector<Burst> bursts = bursts_of(s);
    ASSERT_EQ(bursts.size(), 3u);
    std::vector<Tone> pair = tones_in(s, bursts[0]);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_NEAR(pair[0].hz, 500, 5);
    EXPECT_GE(pair[0].ms, log.shortest(high, low) - 0.5);
    EXPECT_LE(pair[0].ms, log.longest(high, low) + 0.5);
    EXPECT_NEAR(pair[1].hz, 250, 2.5);
    EXPECT_GE(pair[1].ms - fade_out_ms(s, bursts[0]), log.shortest(low, low_end) - 0.5);
    EXPECT_LE(pair[1].ms - fade_out_ms(s, bursts[0]), log.longest(low, low_end) + 0.5);

    std::vector<Tone> dipped = tones_in(s, bursts[1]);
    ASSERT_EQ(dipped.size(), 1u);
    EXPECT_NEAR(dipped[0].hz, 330, 3.3);
    EXPECT_GE(dipped[0].ms - fade_out_ms(s, bursts[1]), log.shortest(dip, dip_end) - 0.5);
    EXPECT_LE(dipped[0].ms - fade_out_ms(s, bursts[1]), log.longest(dip, dip_end) + 0.5);

    std::vector<Tone> closing = tones_in(s, bursts[2]);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_NEAR(closing[0].hz, 440, 4.4);
    EXPECT_GE(closing[0].ms - fade_out_ms(s, bursts[2]), log.calls[last].wait_ms - 0.5);
    Fades end = fades_of(s, bursts[2]);
    EXPECT_GE(end.out_ms, 1.0);
    EXPECT_LT(end.last, end.peak / 10);
}

// Where the default device cannot be opened the output is simply absent: no message anywhere, and the
// calls do nothing.
TEST(Sound, NoDeviceMeansNoOutputAndNoMessage) {
    if (!library_present()) return MissingLibrary();
    // clang-format off
    const char* configs[] = {
        "pcm.default { type hw card 63 }\n",         // a card that is not there
        "pcm.default { type no_such_plugin }\n",     // a device the library does not know
        "pcm.default { type file \n",                // a configuration that does not parse
        "",                                          // no default device at all
    };
    // clang-format on
    for (const char* text : configs) {
        SCOPED_TRACE(text);
        AlsaConfig alsa;
        alsa.write(text);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(plat::sound::open());
        EXPECT_FALSE(plat::sound::alive());
        plat::sound::start(220);
        plat::sound::stop();
        plat::sound::close();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// A device that fails while it plays: here every write of the file output fails (the disk is full).
// The output falls silent; the game's calls go on returning at once, and nothing is printed.
TEST(Sound, ADeviceThatFailsDuringPlayFallsSilent) {
    if (!library_present()) return MissingLibrary();
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full to fail the writes";
    AlsaConfig alsa;
    alsa.write(file_device("/dev/full"));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(plat::sound::open());
    Log log;
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (plat::sound::alive() && Clock::now() < deadline) play(log, kCue2);
    EXPECT_FALSE(plat::sound::alive());
    play(log, kCue1);  // after the failure: still harmless
    EXPECT_LT(log.slowest_call_ms(), 10.0);
    Clock::time_point before = Clock::now();
    plat::sound::close();
    EXPECT_LT(ms_between(before, Clock::now()), 50.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
