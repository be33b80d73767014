// The fixture of a test that plays part of the game: a harness, and the game reset before each test
// for the menu choice the test plays.
#pragma once

#include <gtest/gtest.h>

#include "support/game.h"
#include "support/harness.h"

namespace support {

class GameTest : public ::testing::Test {
protected:
    explicit GameTest(int mode = 1) : mode_(mode) {}
    void SetUp() override { ResetGame(mode_); }

    Harness h;

private:
    int mode_;
};

}  // namespace support
