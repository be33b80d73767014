// A test's check of a golden screen: tests/golden/NAME.txt against an image of the screen, the
// difference (or the file missing) as the failure. Header only, as the test fixture is.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/golden.h"

namespace support {

inline void ExpectGolden(const std::string& name, const std::string& image) {
    const std::string diff = CompareGolden(std::string(QUENDAR_SOURCE_DIR) + "/tests/golden/" + name + ".txt", image);
    EXPECT_TRUE(diff.empty()) << diff;
}

}  // namespace support
