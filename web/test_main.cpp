// The unit suite's entry under node: as GoogleTest's own, after the one setting the WebAssembly
// runtime gets wrong at start (every permission masked off, so that each file a save replaced would
// get mode 0 and refuse the next save).
#include <sys/stat.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    umask(022);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
