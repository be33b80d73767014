// The headless back end's own contracts, which every other test leans on: a back end in place for a
// while puts the previous one back, the clock script, the key source after the scripted keys, and
// the moments its observers see.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/harness.h"

namespace {

TEST(Headless, ABackEndInPlaceForAWhilePutsThePreviousOneBack) {
    support::Harness outer;
    outer.set_seconds(5);
    {
        headless::Backend inner;
        inner.set_seconds(9);
        EXPECT_EQ(plat::clock_seconds(), 9);
    }
    EXPECT_EQ(plat::clock_seconds(), 5);
}

TEST(Headless, TheClockGivesItsScriptThenStepsOnFromTheLastReading) {
    headless::Backend b;
    EXPECT_EQ(plat::clock_seconds(), 1'000'000);  // the default stands still
    EXPECT_EQ(plat::clock_seconds(), 1'000'000);
    b.clock_script({20, 10}, 3);
    std::vector<std::int64_t> readings;
    for (int k = 0; k < 4; ++k) readings.push_back(plat::clock_seconds());
    EXPECT_EQ(readings, (std::vector<std::int64_t>{20, 10, 13, 16}));
    b.clock_script({7, 8});  // no step: the last reading stands
    for (int k = 0; k < 3; ++k) readings.push_back(plat::clock_seconds());
    EXPECT_EQ(readings, (std::vector<std::int64_t>{20, 10, 13, 16, 7, 8, 8}));
    EXPECT_EQ(b.clock_readings(), 9);
}

// The scripted keys come first, then the source, asked with the screen as it stands; its "no key"
// ends the run. Every observer sees the game's calls in order, before the back end acts on them.
TEST(Headless, KeysFromTheScriptThenTheSourceWithEveryCallObserved) {
    support::Harness h;
    std::vector<std::string> seen;
    h.on_show([&] { seen.push_back("show"); });
    h.on_key([&] { seen.push_back("key at " + std::to_string(h.cursor_col())); });
    h.on_wait([&](int ms) { seen.push_back("wait " + std::to_string(ms) + " at " + std::to_string(h.now_ms())); });
    h.on_tone([&](int hz) { seen.push_back("tone " + std::to_string(hz)); });
    int asked = 0;
    h.key_source([&] { return ++asked == 1 ? static_cast<int>(h.row(1)[0]) : headless::kNoKey; });
    h.keys("a");
    std::string got;
    auto r = h.run([&] {
        got += static_cast<char>(plat::read_key());
        plat::move_cursor(1, 1);
        plat::con_printf("Z");
        plat::tone(440);
        plat::wait_ms(30);
        plat::tone_off();
        got += static_cast<char>(plat::read_key());
        EXPECT_FALSE(plat::key_waiting());
        got += static_cast<char>(plat::read_key());
    });
    EXPECT_EQ(r.how, headless::Ended::kKeysRanOut);
    EXPECT_EQ(got, "aZ");
    EXPECT_EQ(h.keys_read(), 2);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"show", "key at 1", "show", "tone 440", "show", "wait 30 at 0", "show",
                                              "key at 2", "show", "show", "key at 2"}));
    EXPECT_EQ(h.tone_steps(), (std::vector<headless::ToneStep>{{440, 30}}));

    EXPECT_EQ(h.run([] { plat::end_process(3); }).status, 3);
    EXPECT_EQ(seen.back(), "show");  // the screen is shown as the process ends
}

}  // namespace
