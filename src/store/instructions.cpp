// The instructions viewer, menu choice 6: rules.txt from the game's folder, else its installed copy,
// page by page on standard output with the ENTER prompt between pages and at the end. The text itself
// is the file's.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/console.h"
#include "core/linereader.h"
#include "core/state.h"
#include "platform/platform.h"
#include "store/instructions.h"

namespace {

// Standard output of exactly these characters, zero bytes included.
void ShowRead(const char* lines, int count) {
    for (char c : std::string_view(lines, static_cast<std::size_t>(count))) plat::std_printf("%c", c);
}

}  // namespace

void Instructions() {
    char lines[80];  // one read: up to 80 characters, counted, not terminated
    std::int16_t linenum = 0;
    plat::clear_screen();
    // The viewer's mode drops every CR and ends the file at a Ctrl-Z, as the text-mode reader did.
    // The game's folder first, so that a player's own rules.txt wins; then the installed copy.
    reading = plat::file_open("rules.txt", "rz");
    if (reading == nullptr) {
        std::string installed = plat::installed_file("rules.txt");
        if (!installed.empty()) reading = plat::file_open(installed.c_str(), "rz");
    }
    if (reading == nullptr) {
        Statement(22);
        plat::std_printf("The instructions file cannot be found.  Check installation.");
    } else {
        // Pages are counted in reads, not rows: 20 on the first page, 18 below two empty rows on the
        // rest. The read that meets the end of the file counts too.
        do {
            ++linenum;
            // At most 80 characters, up to and including a line end; a longer line goes on at the next read.
            int count = ReadLine(reading, lines, static_cast<int>(sizeof lines), LineRest::kNextRead);
            if (count > 0) ShowRead(lines, count);  // as read; control bytes land on the screen as glyphs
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
