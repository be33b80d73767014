// Saved-board play on any board file, run headless: the file is checked, replayed, and then played
// with keys taken from the input (after them "." and the answers that lead back to the menu). After
// the run: no press ever landed on the ring around the grid, every light holds OFF or a colour in
// play, the colour count and wildcat flag are as before, and the file is byte for byte as it was
// except for a new record (a smaller best score than before): written over the fields behind the press
// list of a file in the designer's layout, or, for a file edited elsewhere, the whole file written anew
// in that layout. A file whose layout is broken is never written at all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/grid.h"
#include "core/state.h"
#include "fuzz_check.h"
#include "modes/savedboard.h"
#include "platform/headless.h"
#include "store/settings.h"
#include "support/harness.h"

namespace {

// The layout check, done on the raw bytes: the byte offset of the fields behind the press list (just
// after its end mark), or -1 when the file is no board file. The colour digit goes to colours.
long fields_offset(const std::string& f, int* colours) {
    std::size_t at = 0;
    int length = 0;
    for (;;) {  // title line: CR LF or LF ends it, at most 40 characters before
        if (at >= f.size()) return -1;
        if (f[at] == '\n') {
            ++at;
            break;
        }
        if (f[at] == '\r' && at + 1 < f.size() && f[at + 1] == '\n') {
            at += 2;
            break;
        }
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

// The number at the start of the bytes [at, end) as play reads a best score: blanks, an optional sign,
// digits, held to 16 bits.
long field_number(const std::string& f, std::size_t at, std::size_t end) {
    end = std::min(end, f.size());
    while (at < end && f[at] == ' ') ++at;
    bool negative = at < end && f[at] == '-';
    if (at < end && (f[at] == '-' || f[at] == '+')) ++at;
    long value = 0;
    for (; at < end && f[at] >= '0' && f[at] <= '9'; ++at) value = std::min(value * 10 + (f[at] - '0'), 32768L);
    return negative ? -value : std::min(value, 32767L);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 1) return 0;
    // The first byte says how many bytes at the end are keys; the rest is the board file.
    std::size_t nkeys = std::min<std::size_t>(bytes[0], size - 1);
    std::string file(reinterpret_cast<const char*>(bytes) + 1, size - 1 - nkeys);
    std::string keys(reinterpret_cast<const char*>(bytes) + size - nkeys, nkeys);

    support::Harness h;
    nocolours = 2;
    wildcat = 0;
    InitBoard();  // the lights as any earlier screen leaves them: the ring 0, every cell OFF
    support::write_file("fz.brd", file);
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
            FUZZ_CHECK(status[y][x] == -1 ||
                           (status[y][x] >= 1 && status[y][x] <= 3 && (fields < 0 || status[y][x] <= colours)),
                       "light (%d, %d) holds %d with %d colours", x, y, status[y][x], colours);
    if (r.how == headless::Ended::kReturned)
        FUZZ_CHECK(nocolours == 2 && wildcat == 0, "nocolours %d wildcat %d after play", nocolours, wildcat);

    std::string after = support::read_file("fz.brd");
    if (fields < 0) {
        FUZZ_CHECK(after == file, "a file refused by its layout was written");
    } else if (after != file) {
        std::size_t prefix = static_cast<std::size_t>(fields);
        long old_best = field_number(file, prefix, prefix + score_field_bytes(file, prefix));
        std::size_t title_end = file.find('\n');  // a sound file has its title line
        bool crlf = title_end > 0 && file[title_end - 1] == '\r';
        if (crlf && score_field_bytes(file, prefix) == 5) {
            // The designer's layout: the record is written over the fields in place.
            FUZZ_CHECK(after.size() >= file.size() && after.compare(0, prefix, file, 0, prefix) == 0,
                       "the record changed bytes before the fields or shortened the file");
        } else {
            // Edited elsewhere (a bare line feed, another score width): written anew in the designer's
            // layout, the title with CR LF, the header and press list as they were, then the two fields.
            // The title is kept as text: up to a zero byte, if a hand-made title holds one.
            std::size_t title = std::min(crlf ? title_end - 1 : title_end, file.find('\0'));
            std::string expected = file.substr(0, title) + "\r\n" + file.substr(title_end + 1, prefix - title_end - 1);
            FUZZ_CHECK(after.size() == expected.size() + 25 && after.compare(0, expected.size(), expected) == 0,
                       "a board edited elsewhere was not written anew in the designer's layout");
            prefix = expected.size();
        }
        // The record reads back as the smaller best score wherever it has its five bytes: always once
        // written anew; in place where the old field had the width the game writes.
        long new_best = field_number(after, prefix, prefix + 5);
        if (score_field_bytes(file, static_cast<std::size_t>(fields)) == 5 || after.size() == prefix + 25)
            FUZZ_CHECK(new_best < old_best, "a record of %ld replaced a best score of %ld", new_best, old_best);
    }
    FUZZ_CHECK(h.cursor_col() >= 1 && h.cursor_col() <= 80 && h.cursor_row() >= 1 && h.cursor_row() <= 25,
               "cursor at (%d, %d)", h.cursor_col(), h.cursor_row());
    return 0;
}
