// The line reader shared by the loaders of the game's text files.
#include "core/linereader.h"

#include "platform/platform.h"

namespace {

// The next character of file, or -1 at its end or once the budget is spent.
int Next(plat::File* file, long* budget) {
    if (budget != nullptr) {
        if (*budget <= 0) return -1;
        --*budget;
    }
    return plat::file_getc(file);
}

}  // namespace

int ReadLine(plat::File* file, char* buffer, int most, LineRest rest, long* budget) {
    int count = 0;
    int c = 0;
    while (count < most) {
        c = Next(file, budget);
        if (c < 0) return count;
        buffer[count++] = static_cast<char>(c);
        if (c == '\n') return count;
    }
    if (rest == LineRest::kDropped)
        while ((c = Next(file, budget)) >= 0 && c != '\n') {
        }
    return count;
}
