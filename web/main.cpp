// The web page's entry: the game on the page's back end, with the options the page's address asks
// for (?silent, ?patterns). The page has mounted the game's folder from the browser's storage and
// made it the current one before this runs.
#include <emscripten.h>
#include <sys/stat.h>

#include "core/patterns.h"
#include "platform/platform.h"
#include "platform/web_backend.h"
#include "shell/menu.h"

// Whether the page's address names the option.
// clang-format off
EM_JS(int, quendar_js_option, (const char* name), { return Module.quendarOptions[UTF8ToString(name)] ? 1 : 0; });
// clang-format on

int main() {
    // The runtime starts with every permission masked off: each file a save replaced would get mode
    // 0 and refuse the next save.
    umask(022);
    plat::set_silent(quendar_js_option("silent") != 0);
    patterns = quendar_js_option("patterns") != 0 ? 1 : 0;
    plat::web::start();
    QuendarMain();
}
