// The line editor: the one loop behind every field the player types into. While it takes keys its
// field (the cells the text may fill) is tagged as an entry; afterwards they take back the tag that
// was current before.
#include "core/lineeditor.h"

#include <vector>

#include "core/console.h"
#include "platform/platform.h"

void EditLine(int slength, KeyFilter admits, char* text) {
    if (slength < 1) return;
    int length = slength - 1;
    if (length < 1) {  // no room for even one character: the field could never be left
        text[0] = 0;
        return;
    }
    ShowCursor();
    plat::Tag before = plat::current_tag();
    plat::set_tag(plat::entry_tag());
    plat::tag_cells(0, length);
    std::vector<char> work(static_cast<std::size_t>(slength), 0);
    int i = 0;
    for (;;) {
        int key;
        bool legal;
        do {
            key = plat::read_key();
            if (key == kBackspace || key == kEnter)
                legal = i > 0;
            else
                legal = i < length && admits(key);
        } while (!legal);
        if (key == kBackspace) {
            --i;
            work[static_cast<std::size_t>(i)] = ' ';
            plat::std_printf("\b \b");
        } else if (key == kEnter) {
            work[static_cast<std::size_t>(i)] = 0;
            break;
        } else {
            work[static_cast<std::size_t>(i)] = static_cast<char>(key);
            ++i;
            plat::std_printf("%c", key);
        }
    }
    plat::set_tag(before);
    plat::tag_cells(-i, length);
    HideCursor();
    int n = 0;
    while (work[static_cast<std::size_t>(n)] != 0) {
        text[n] = work[static_cast<std::size_t>(n)];
        ++n;
    }
    text[n] = 0;
}
