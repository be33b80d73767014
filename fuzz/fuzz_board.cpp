// Saved-board play on any board file, run headless: the file is checked, replayed, and then played
// with keys taken from the input (after them "." and the answers that lead back to the menu). After
// the run: no press ever landed on the ring around the grid, every light holds OFF or a colour in
// play, the colour count and wildcat flag are as before, and the file is byte for byte as it was
// except for a new record written over the fields behind the press list of a sound file (a smaller
// best score than before). A file whose layout is broken is never written at all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/grid.h"
#include "core/state.h"
#include "fuzz_check.h"
#include "modes/savedboard.h"
#include "platform/headless.h"
#include "store/settings.h"

namespace {

// The layout check, done on the raw bytes: the byte offset of the fields behind the press list (just
// after its end mark), or -1 when the file is no board file. The colour digit goes to colours.
long fields_offset(const std::string& f, int* colours) {
    std::size_t at = 0;
    int length = 0;
    for (;;) {  // title line: CR LF or LF ends it, at most 40 characters before
        if (at >= f.size()) return -1;
        if (f[at] == '\n') { ++at; break; }
        if (f[at] == '\r' && at + 1 < f.size() && f[at + 1] == '\n') { at += 2; break; }
        if (length == 40) return -1;
        ++length;
        ++at;
    }
    if (at >= f.size() || (f[at] != '1' && f[at] != '2')) return -1;
    if (++at >= f.size() || f[at] < '1' || f[at] > '3') return -1;
    *colours = f[at] - '0';
    for (++at;; ++at) {
        if (at >= f.size()) return -1;
        if (f[at] == ' ') return static_cast<long>(at + 1);
        if (f[at] < 'A' || f[at] > 'd') return -1;
    }
}

// The raw bytes the score field takes as play reads it (at most five characters, or up to and with its
// line end, CR LF counting as one): where the champion field begins, counted from the score field.
std::size_t score_field_bytes(const std::string& f, std::size_t at) {
    std::size_t start = at;
    for (int count = 0; count < 5 && at < f.size(); ++count) {
        if (f[at] == '\r' && at + 1 < f.size() && f[at + 1] == '\n') {
            at += 2;
            break;
        }
        if (f[at++] == '\n') break;
    }
    return at - start;
}

long leading_number(const std::string& f, std::size_t at) {
    while (at < f.size() && f[at] == ' ') ++at;
    long value = 0;
    for (; at < f.size() && f[at] >= '0' && f[at] <= '9'; ++at) value = std::min(value * 10 + (f[at] - '0'), 32767L);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 1) return 0;
    // The first byte says how many bytes at the end are keys; the rest is the board file.
    std::size_t nkeys = std::min<std::size_t>(bytes[0], size - 1);
    std::string file(reinterpret_cast<const char*>(bytes) + 1, size - 1 - nkeys);
    std::string keys(reinterpret_cast<const char*>(bytes) + size - nkeys, nkeys);

    headless::Harness h;
    nocolours = 2;
    wildcat = 0;
    InitBoard();  // the lights as any earlier screen leaves them: the ring 0, every cell OFF
    headless::write_file("fz.brd", file);
    h.keys("fz\r");
    h.keys(keys);
    h.keys(".n\rZed\r\r\r");
    headless::RunResult r = h.run([] { BoardPlay(); });

    int colours = 0;
    long fields = fields_offset(file, &colours);
    for (int i = 0; i < 8; ++i) {
        FUZZ_CHECK(status[0][i] == 0 && status[7][i] == 0 && status[i][0] == 0 && status[i][7] == 0,
                   "a light of the ring changed (column or row %d)", i);
    }
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 6; ++x)
            FUZZ_CHECK(status[y][x] == -1 || (status[y][x] >= 1 && status[y][x] <= 3 &&
                                              (fields < 0 || status[y][x] <= colours)),
                       "light (%d, %d) holds %d with %d colours", x, y, status[y][x], colours);
    if (r.how == headless::Ended::Returned)
        FUZZ_CHECK(nocolours == 2 && wildcat == 0, "nocolours %d wildcat %d after play", nocolours, wildcat);

    std::string after = headless::read_file("fz.brd");
    if (fields < 0) {
        FUZZ_CHECK(after == file, "a file refused by its layout was written");
    } else if (after != file) {
        std::size_t prefix = static_cast<std::size_t>(fields);
        FUZZ_CHECK(after.size() >= file.size() && after.compare(0, prefix, file, 0, prefix) == 0,
                   "the record changed bytes before the fields or shortened the file");
        // The record reads back as the smaller best score wherever the score field has the width the
        // game writes (five bytes: "100" CR LF, or a score and blanks). A shorter field in a hand-made
        // file lets the champion's name run into the score (reported; the layout is kept as it is).
        long old_best = leading_number(file, prefix), new_best = leading_number(after, prefix);
        if (score_field_bytes(file, prefix) == 5)
            FUZZ_CHECK(new_best < old_best, "a record of %ld replaced a best score of %ld", new_best, old_best);
    }
    FUZZ_CHECK(h.cursor_col() >= 1 && h.cursor_col() <= 80 && h.cursor_row() >= 1 && h.cursor_row() <= 25,
               "cursor at (%d, %d)", h.cursor_col(), h.cursor_row());
    return 0;
}
