// Which back end answers the platform's calls: the one main or the test harness installed last.
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {

Backend* g_backend = nullptr;

}  // namespace

Backend& active_backend() {
    if (g_backend == nullptr) {
        std::fputs("quendar: no platform back end installed\n", stderr);
        std::abort();
    }
    return *g_backend;
}

Backend* install_backend(Backend* backend) {
    Backend* previous = g_backend;
    g_backend = backend;
    return previous;
}

}  // namespace plat
