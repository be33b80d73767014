// What every fuzz target shares: a check that stops the run with a message when an invariant fails,
// so that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, ...)                                                                     \
    do {                                                                                               \
        if (!(condition)) {                                                                            \
            std::fprintf(stderr, "invariant broken at %s:%d: %s\n  ", __FILE__, __LINE__, #condition); \
            std::fprintf(stderr, __VA_ARGS__);                                                         \
            std::fprintf(stderr, "\n");                                                                \
            std::abort();                                                                              \
        }                                                                                              \
    } while (0)
