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
        char pattern[] = "/tmp/quendar-sound-XXXXXX";
        if (mkdtemp(pattern) == nullptr) ADD_FAILURE() << "no temporary folder";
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
    return "pcm.default {\n  type file\n  slave { pcm { type null } }\n  file \"" + path +
           "\"\n  format \"raw\"\n}\n";
}

bool library_present() {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    dlclose(library);
    return true;
}

// ---- Playing: the cues as the game sounds them, one step at a time with real waits ----
struct Step {
    int hz;  // 0 = a silence step
    int ms;
};
const std::vector<Step> kCue0 = {{220, 20}};
const std::vector<Step> kCue1 = {{0, 40}, {220, 24}, {400, 70}, {300, 42}};
const std::vector<Step> kCue2 = {{0, 40}, {200, 100}, {100, 160}};

// What the test did, as it happened: each step's frequency, its nominal length and how long the
// caller really waited; and the longest any call into the output took.
struct Played {
    int hz;
    int nominal_ms;
    double waited_ms;
};
struct Log {
    std::vector<Played> steps;
    double slowest_call_ms = 0;
};

void call_timed(Log& log, int hz) {
    Clock::time_point before = Clock::now();
    if (hz > 0) {
        plat::sound::start(hz);
    } else {
        plat::sound::stop();
    }
    log.slowest_call_ms = std::max(log.slowest_call_ms, ms_between(before, Clock::now()));
}

void play(Log& log, const std::vector<Step>& cue) {
    for (const Step& step : cue) {
        Clock::time_point begin = Clock::now();
        call_timed(log, step.hz);
        std::this_thread::sleep_for(std::chrono::milliseconds(step.ms));
        log.steps.push_back(Played{step.hz, step.ms, ms_between(begin, Clock::now())});
    }
    call_timed(log, 0);  // every cue ends with the speaker off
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

    std::vector<std::vector<double>> groups;
    for (std::size_t k = 0; k < halves.size(); ++k) {
        if (k == 0 || std::abs(halves[k] - halves[k - 1]) > 0.1 * halves[k - 1]) groups.emplace_back();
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
    return Fades{(up - run.begin) * 1000.0 / kRate, (run.end - 1 - down) * 1000.0 / kRate,
                 std::abs(int(s[run.begin])), std::abs(int(s[run.end - 1])), peak};
}

// Checks one cue's run against what was played: the same tones in the same order, each at its
// frequency and as long as the caller waited (the fade-out is the only sound after the stop).
void expect_cue(const std::vector<std::int16_t>& s, const Burst& run, const std::vector<Played>& steps,
                const char* which) {
    SCOPED_TRACE(which);
    std::vector<Played> tones;
    for (const Played& p : steps) {
        if (p.hz > 0) tones.push_back(p);
    }
    Fades fades = fades_of(s, run);
    EXPECT_GE(fades.in_ms, 1.0);
    EXPECT_LE(fades.in_ms, 6.0);
    EXPECT_GE(fades.out_ms, 1.0);
    EXPECT_LE(fades.out_ms, 6.0);
    EXPECT_LT(fades.first, fades.peak / 10);
    EXPECT_LT(fades.last, fades.peak / 10);

    std::vector<Tone> heard = tones_in(s, run);
    ASSERT_EQ(heard.size(), tones.size());
    heard.back().ms -= fades.out_ms;
    for (std::size_t k = 0; k < tones.size(); ++k) {
        SCOPED_TRACE("tone " + std::to_string(k) + " of " + std::to_string(tones[k].hz) + " Hz");
        EXPECT_NEAR(heard[k].hz, tones[k].hz, tones[k].hz * 0.01);
        EXPECT_NEAR(heard[k].ms, tones[k].waited_ms, 1.0);
        // The caller's waits are real sleeps: never shorter than asked, late only by what the
        // machine adds.
        EXPECT_GE(heard[k].ms, tones[k].nominal_ms - 1.0);
        EXPECT_LE(heard[k].ms, tones[k].nominal_ms + 15.0);
    }
}

double run_ms(const Burst& r) { return (r.end - r.begin) * 1000.0 / kRate; }

// ---- Tests ----

TEST(Sound, CuesRecordedThroughTheFileOutputHaveTheirFrequenciesLengthsAndFades) {
    if (!library_present()) GTEST_SKIP() << "libasound.so.2 cannot be loaded on this machine";
    AlsaConfig alsa;
    std::string recording = alsa.path("tones.raw");
    alsa.write(file_device(recording));

    testing::internal::CaptureStderr();
    ASSERT_TRUE(plat::sound::open());
    EXPECT_TRUE(plat::sound::open());  // asked again: the same answer, the same output
    EXPECT_TRUE(plat::sound::alive());
    Log first, second, third, after_rest;
    play(first, kCue0);
    play(second, kCue1);
    play(third, kCue2);
    // Long enough for the output to rest between cues; the next cue must sound just the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    play(after_rest, kCue0);
    EXPECT_TRUE(plat::sound::alive());
    plat::sound::close();
    EXPECT_FALSE(plat::sound::alive());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    for (const Log* log : {&first, &second, &third, &after_rest}) EXPECT_LT(log->slowest_call_ms, 5.0);

    std::vector<std::int16_t> s = read_samples(recording);
    std::vector<Burst> runs = bursts_of(s);
    ASSERT_EQ(runs.size(), 4u) << "samples recorded: " << s.size();
    expect_cue(s, runs[0], first.steps, "cue 0");
    expect_cue(s, runs[1], second.steps, "cue 1");
    expect_cue(s, runs[2], third.steps, "cue 2");
    expect_cue(s, runs[3], after_rest.steps, "cue 0 after a rest");

    // The silence step that opens cues 1 and 2 is heard as silence of its length: from the stop that
    // ended the cue before (its fade-out still sounding) to the first tone.
    for (int k : {1, 2}) {
        SCOPED_TRACE("silence before cue " + std::to_string(k));
        const Log& log = k == 1 ? second : third;
        double gap = (runs[k].begin - runs[k - 1].end) * 1000.0 / kRate + fades_of(s, runs[k - 1]).out_ms;
        EXPECT_NEAR(gap, log.steps[0].waited_ms, 1.0);
        EXPECT_GE(gap, 39.0);
    }
    // Whole cues: 20, 136 and 260 ms of tone, each followed by its fade-out.
    EXPECT_NEAR(run_ms(runs[0]) - fades_of(s, runs[0]).out_ms, 20, 5);
    EXPECT_NEAR(run_ms(runs[1]) - fades_of(s, runs[1]).out_ms, 136, 8);
    EXPECT_NEAR(run_ms(runs[2]) - fades_of(s, runs[2]).out_ms, 260, 8);
}

TEST(Sound, ATonePlaysUntilStoppedAndANewStartChangesItWithoutABreak) {
    if (!library_present()) GTEST_SKIP() << "libasound.so.2 cannot be loaded on this machine";
    AlsaConfig alsa;
    std::string recording = alsa.path("tones.raw");
    alsa.write(file_device(recording));
    ASSERT_TRUE(plat::sound::open());
    Log log;
    play(log, {{500, 30}, {500, 30}, {250, 30}});  // the same tone again, then another
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // A stop and a start within the fade: the tone dips but never goes silent.
    call_timed(log, 330);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    call_timed(log, 0);
    call_timed(log, 330);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    call_timed(log, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // close() with a tone on still fades it out.
    call_timed(log, 440);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    plat::sound::close();

    std::vector<std::int16_t> s = read_samples(recording);
    std::vector<Burst> runs = bursts_of(s);
    ASSERT_EQ(runs.size(), 3u);
    std::vector<Tone> first = tones_in(s, runs[0]);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NEAR(first[0].hz, 500, 5);
    EXPECT_NEAR(first[0].ms, log.steps[0].waited_ms + log.steps[1].waited_ms, 1.0);
    EXPECT_NEAR(first[1].hz, 250, 2.5);
    std::vector<Tone> dip = tones_in(s, runs[1]);
    ASSERT_EQ(dip.size(), 1u);
    EXPECT_NEAR(dip[0].hz, 330, 3.3);
    EXPECT_NEAR(dip[0].ms, 40, 6);
    std::vector<Tone> last = tones_in(s, runs[2]);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_NEAR(last[0].hz, 440, 4.4);
    Fades end = fades_of(s, runs[2]);
    EXPECT_GE(end.out_ms, 1.0);
    EXPECT_LT(end.last, end.peak / 10);
}

// Where the default device cannot be opened the output is simply absent: no message anywhere, and the
// calls do nothing.
TEST(Sound, NoDeviceMeansNoOutputAndNoMessage) {
    if (!library_present()) GTEST_SKIP() << "libasound.so.2 cannot be loaded on this machine";
    const char* configs[] = {
        "pcm.default { type hw card 63 }\n",         // a card that is not there
        "pcm.default { type no_such_plugin }\n",     // a device the library does not know
        "pcm.default { type file \n",                // a configuration that does not parse
        "",                                          // no default device at all
    };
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
    if (!library_present()) GTEST_SKIP() << "libasound.so.2 cannot be loaded on this machine";
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full to fail the writes";
    AlsaConfig alsa;
    alsa.write(file_device("/dev/full"));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(plat::sound::open());
    Log log;
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (plat::sound::alive() && Clock::now() < deadline) play(log, kCue2);
    EXPECT_FALSE(plat::sound::alive());
    play(log, kCue1);  // after the failure: still timed, still harmless
    EXPECT_LT(log.slowest_call_ms, 5.0);
    for (const Played& p : log.steps) EXPECT_GE(p.waited_ms, p.nominal_ms);
    Clock::time_point before = Clock::now();
    plat::sound::close();
    EXPECT_LT(ms_between(before, Clock::now()), 50.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
