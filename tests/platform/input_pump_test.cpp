// The terminal's input pump driven as the back end drives it, with scripted reads at scripted times
// and no terminal or clock: between reads the reader waits no longer than the pump allows, and a
// wait that ends with no input is handed over as an empty read. What comes out, and when, is the
// Escape wait's behaviour: a lone ESC after quiet, sequences cut between reads, strings swallowed
// only until the input falls quiet.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/input_pump.h"

namespace {

using plat::terminal::Clock;
using plat::terminal::InputPump;

struct Read {
    int at_ms;
    std::string bytes;
};

struct Key {
    int code;
    int at_ms;  // when the pump gave it
    friend bool operator==(const Key&, const Key&) = default;
};

std::ostream& operator<<(std::ostream& out, const Key& key) { return out << key.code << "@" << key.at_ms; }

Clock::time_point at(int ms) { return Clock::time_point(std::chrono::milliseconds(1'000'000 + ms)); }

// Plays the reads as the back end's wait loop does (a reader waiting without a limit of its own) and
// goes on after the last one until the pump waits for nothing more.
std::vector<Key> play(const std::vector<Read>& reads, InputPump::ClickKeys click_keys = {}) {
    InputPump pump(std::move(click_keys));
    std::vector<Key> keys;
    int now = 0;
    auto collect = [&] {
        while (pump.has_key()) keys.push_back({pump.take_key(), now});
    };
    auto wait_until = [&](int until) {  // the quiet waits before a read at until (-1: none coming)
        for (int guard = 0; guard < 100; ++guard) {
            long limit = pump.wait_limit(-1, at(now));
            if (limit < 0 || (until >= 0 && now + limit >= until)) return;
            now += static_cast<int>(limit);
            pump.arrived("", at(now));  // the wait ran out with no input
            collect();
        }
        ADD_FAILURE() << "the pump keeps asking for short waits";
    };
    for (const Read& read : reads) {
        wait_until(read.at_ms);
        now = read.at_ms;
        pump.arrived(read.bytes, at(now));
        collect();
    }
    wait_until(-1);
    return keys;
}

TEST(InputPump, ScriptedReads) {
    struct Case {
        const char* name;
        std::vector<Read> reads;
        std::vector<Key> keys;
    };
    const int up = 72;
    const std::vector<Case> cases = {
        {"keys come at once", {{0, "ab"}, {7, "\r"}}, {{'a', 0}, {'b', 0}, {13, 7}}},
        {"a lone ESC is the Escape key once the wait is over", {{0, "\x1b"}}, {{27, 50}}},
        {"a lone ESC after quiet, then a key", {{0, "\x1b"}, {80, "x"}}, {{27, 50}, {'x', 80}}},
        {"ESC ESC: the first at once, the second after the wait", {{0, "\x1b\x1b"}}, {{27, 0}, {27, 50}}},
        {"a sequence split between reads", {{0, "\x1b["}, {10, "A"}}, {{0, 10}, {up, 10}}},
        {"split after its ESC", {{0, "\x1b"}, {30, "[A"}}, {{0, 30}, {up, 30}}},
        {"split three ways, all within the wait", {{0, "\x1b[2"}, {20, "4"}, {40, "~"}}, {{0, 40}, {134, 40}}},
        // The wait runs from the sequence's first byte, not from its latest part.
        {"the rest after the wait: ESC, then keys of its own",
         {{0, "\x1b"}, {60, "[A"}},
         {{27, 50}, {'[', 60}, {'A', 60}}},
        {"Alt and a key within the wait gives nothing", {{0, "\x1b"}, {20, "x"}}, {}},
        {"a half character, then its end", {{0, "\xc3"}, {5, "\xa9"}}, {{130, 5}}},
        {"a half character that never ends is dropped", {{0, "\xc3"}, {70, "e"}}, {{'e', 70}}},
        // A string whose end never comes is swallowed while its bytes keep coming, each read starting
        // the wait again, and is over once the input has been quiet for the wait.
        {"an unterminated string swallowed until quiet",
         {{0, "\x1b]0;title"}, {40, "more"}, {80, "still"}, {125, "x"}, {180, "y"}},
         {{'y', 180}}},
        {"a key just after the quiet is a key", {{0, "\x1b]0;t"}, {51, "z"}}, {{'z', 51}}},
        {"a string ended by BEL: the key after it at once", {{0, "\x1b]0;t\a"}, {1, "k"}}, {{'k', 1}}},
        {"a string's ST split between reads", {{0, "\x1b]0;t\x1b"}, {10, "\\k"}}, {{'k', 10}}},
        {"the player's ESC after an endless string is Escape", {{0, "\x1b]0;t"}, {100, "\x1b"}}, {{27, 150}}},
        {"a control sequence too long to be a key, over reads",
         {{0, "\x1b[" + std::string(40, '1')}, {30, std::string(40, '2')}, {60, "q"}, {61, "m"}},
         {{'m', 61}}},
        {"a long sequence whose end never comes, then a key after quiet",
         {{0, "\x1b[" + std::string(40, '1')}, {100, "n"}},
         {{'n', 100}}},
    };
    for (const Case& c : cases) EXPECT_EQ(play(c.reads), c.keys) << c.name;
}

// A click is the keys the screen gives it, in its place among the keys, however the reads cut it.
TEST(InputPump, Clicks) {
    auto on_light = [](int col, int row) { return col == 26 && row == 7 ? std::vector<int>{'A'} : std::vector<int>{}; };
    struct Case {
        const char* name;
        std::vector<Read> reads;
        std::vector<Key> keys;
    };
    const std::vector<Case> cases = {
        {"a click on a light", {{0, "\x1b[<0;26;7M"}}, {{'A', 0}}},
        {"its release gives nothing more", {{0, "\x1b[<0;26;7M"}, {90, "\x1b[<0;26;7m"}}, {{'A', 0}}},
        {"a click that means nothing", {{0, "\x1b[<0;1;1M"}}, {}},
        {"a click among keys keeps its place", {{0, "x\x1b[<0;26;7My"}}, {{'x', 0}, {'A', 0}, {'y', 0}}},
        {"a click cut between reads", {{0, "\x1b[<0;2"}, {10, "6;7M"}}, {{'A', 10}}},
        {"the oldest form", {{0, "\x1b[M :'"}}, {{'A', 0}}},
        {"a right click gives nothing", {{0, "\x1b[<2;26;7M"}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(play(c.reads, on_light), c.keys) << c.name;
    EXPECT_EQ(play({{0, "\x1b[<0;26;7Mz"}}), (std::vector<Key>{{'z', 0}})) << "without a meaning for clicks";
}

// A source that hands over whole keys (the web page): each call's bytes are decoded at once, a lone
// ESC is Escape without a wait, and a sequence one call leaves unfinished does not swallow the next.
TEST(InputPump, WholeKeys) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<int>>> cases = {
        {{"a"}, {'a'}},
        {{"\x1b"}, {27}},
        {{"\x1b[A", "\x1b[6~"}, {0, 72, 0, 81}},
        {{"x\x1b"}, {'x', 27}},
        {{"\x1b[", "b"}, {'b'}},
        {{"\x1b]0;title", "c"}, {'c'}},  // a string cut off at its end is dropped with it
        {{"\x1b[<0;26;7M"}, {'A'}},
    };
    for (const auto& [calls, keys] : cases) {
        InputPump pump([](int col, int row) {
            return col == 26 && row == 7 ? std::vector<int>{'A'} : std::vector<int>{};
        });
        std::vector<int> got;
        for (const std::string& bytes : calls) {
            pump.arrived_whole(bytes);
            while (pump.has_key()) got.push_back(pump.take_key());
        }
        EXPECT_EQ(got, keys) << calls[0];
        EXPECT_EQ(pump.wait_limit(-1, at(0)), -1) << calls[0] << ": nothing waits";
    }
}

TEST(InputPump, WaitLimit) {
    InputPump pump;
    EXPECT_EQ(pump.wait_limit(-1, at(0)), -1) << "nothing pending: the reader's own limit";
    EXPECT_EQ(pump.wait_limit(300, at(0)), 300);
    pump.arrived("\x1b", at(0));
    EXPECT_FALSE(pump.has_key());
    EXPECT_EQ(pump.wait_limit(-1, at(20)), 30) << "what is left of the Escape wait";
    EXPECT_EQ(pump.wait_limit(10, at(20)), 10) << "a shorter limit of the reader's stands";
    EXPECT_EQ(pump.wait_limit(-1, at(90)), 0) << "the wait is over: at once";
    pump.arrived("", at(90));
    ASSERT_TRUE(pump.has_key());
    EXPECT_EQ(pump.take_key(), 27);
    EXPECT_EQ(pump.wait_limit(-1, at(90)), -1);
}

}  // namespace
