// The key decoder: turns the bytes a terminal sends into the PC's key codes (a cursor or function key
// is a 0 then its scan code) and its mouse reports into clicks on a cell. A pure function over a
// byte buffer; reading the terminal, and what a click means, are elsewhere.
#pragma once

#include <array>
#include <string_view>

namespace plat::keys {

// How long a lone ESC waits for the rest of a sequence before it counts as the Escape key.
inline constexpr int kEscapeWaitMs = 50;

enum class Outcome {
    kKey,       // codes[0..count) is one key: a single code, or 0 and a scan code
    kDropped,   // the first `used` bytes were a sequence with no PC key; they yield nothing
    kNeedMore,  // the bytes so far begin a sequence that is not complete yet; nothing used
    kClick,     // the first `used` bytes were a mouse report of a press of the first button, with no
                // modifier, on the cell (col, row), both from 1; no key codes
};

struct Decoded {
    Outcome outcome = Outcome::kNeedMore;
    int used = 0;
    int count = 0;
    std::array<int, 2> codes{};
    int col = 0;  // kClick: the cell
    int row = 0;
};

// What the decoder carries from one call to the next: the kind of sequence it is in the middle of
// dropping when the bytes ran out before its end. A sequence of any length is dropped whole this way
// without being kept: a control sequence too long to be a key (its final byte ends it) or a string a
// terminal sends (OSC, DCS, APC, PM, SOS: ST or BEL ends it). A reader of a stream keeps one Skip
// for it, starting at kNone, and sets it back to kNone once the input has fallen quiet for
// kEscapeWaitMs with a sequence still open, so that keys typed after that are keys again.
enum class Skip {
    kNone,         // no sequence open
    kCsi,          // inside a control sequence's parameter and intermediate bytes
    kSs3,          // inside an SS3 sequence's parameter bytes
    kString,       // inside a string begun by ESC or by a C1 in UTF-8 (ends at ESC \, C2 9C or BEL)
    kRawC1String,  // inside a string begun by a raw 8-bit C1 (ends at ESC \, a raw 9C or BEL)
};

// Decodes the first key at the front of bytes, skip saying what the bytes before them left open.
// With complete set, no more bytes are coming for it (the wait is over): a lone ESC is then the
// Escape key and any unfinished sequence is dropped whole, so kNeedMore is never the answer and
// skip is kNone once the bytes are used up. Empty bytes give kNeedMore.
Decoded decode(std::string_view bytes, bool complete, Skip& skip);

}  // namespace plat::keys
