// The instructions viewer, menu choice 6: rules.txt from the current directory, page by page on
// standard output with the ENTER prompt between pages and at the end. The text itself is the file's.
#include <cstdint>

#include "platform/platform.h"
#include "shell/console.h"
#include "shell/state.h"
#include "store/help.h"

void Instructions() {
    char lines[81];  // one read: up to 80 characters and the terminator
    std::int16_t linenum = 0;
    plat::clear_screen();
    // The viewer's mode drops every CR and ends the file at a Ctrl-Z, as the text-mode reader did.
    reading = plat::file_open("rules.txt", "rz");
    if (reading == nullptr) {
        Statement(22);
        plat::std_printf("The instructions file cannot be found.  Check installation.");
    } else {
        // Pages are counted in reads, not rows: 20 on the first page, 18 below two empty rows on the
        // rest. The read that meets the end of the file counts too.
        do {
            ++linenum;
            if (plat::file_gets(lines, static_cast<int>(sizeof lines), reading) != nullptr)
                plat::std_printf("%s", lines);  // as read; control bytes land on the screen as glyphs
            if (linenum == 20) {
                linenum = 2;
                Pause();
                plat::clear_screen();
                plat::std_printf("\n\n");
            }
        } while (!plat::file_eof(reading));
        plat::file_close(reading);
        reading = nullptr;
    }
    Pause();
}
