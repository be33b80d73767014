// What the console helpers' and the shell's tests check against: the three cues as the speaker plays
// them, what it played over several cues, and the ENTER prompt at the foot of a screen. Header only,
// as the test fixture is: the support library itself is built without GoogleTest.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "support/harness.h"

namespace support {

using Steps = std::vector<headless::ToneStep>;

inline const Steps kCue0 = {{220, 20}};                                 // a click
inline const Steps kCue1 = {{0, 40}, {220, 24}, {400, 70}, {300, 42}};  // the chime
inline const Steps kCue2 = {{0, 40}, {200, 100}, {100, 160}};           // the knell

inline Steps Join(std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// What the speaker played over a run of several cues: the tone steps without the empty silences
// where one cue's closing speaker-off meets the next cue's opening one (no virtual time passes
// while the game waits for a key).
inline Steps Played(const Harness& h) {
    Steps played;
    for (const headless::ToneStep& step : h.tone_steps())
        if (step.ms != 0) played.push_back(step);
    return played;
}

inline std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Row 25 while Pause waits: its text and colours.
inline void ExpectPausePrompt(Harness& h) {
    EXPECT_EQ(h.row(25), Blanks(48) + "Press ENTER to continue . . ." + Blanks(3));
    for (int col = 49; col <= 77; ++col) {
        bool enter = col >= 55 && col <= 59;
        EXPECT_EQ(h.attr(col, 25), enter ? 135 : 7) << "column " << col;
    }
}

}  // namespace support
