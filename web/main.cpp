// The web page's entry: the game on the page's back end. The page has mounted the game's folder from
// the browser's storage and made it the current one before this runs.
#include <sys/stat.h>

#include "platform/web_backend.h"
#include "shell/menu.h"

int main() {
    // The runtime starts with every permission masked off: each file a save replaced would get mode
    // 0 and refuse the next save.
    umask(022);
    plat::web::start();
    QuendarMain();
}
