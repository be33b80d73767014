// The key decoder: turns the bytes a terminal sends into the PC's key codes (a cursor or function key
// is a 0 then its scan code). A pure function over a byte buffer; reading the terminal is elsewhere.
#pragma once

#include <array>
#include <string_view>

namespace plat::keys {

// How long a lone ESC waits for the rest of a sequence before it counts as the Escape key.
inline constexpr int kEscapeWaitMs = 50;

enum class Outcome {
    Key,       // codes[0..count) is one key: a single code, or 0 and a scan code
    Dropped,   // the first `used` bytes were a sequence with no PC key; they yield nothing
    NeedMore,  // the bytes so far begin a sequence that is not complete yet; nothing used
};

struct Decoded {
    Outcome outcome = Outcome::NeedMore;
    int used = 0;
    int count = 0;
    std::array<int, 2> codes{};
};

// Decodes the first key at the front of bytes. With complete set, no more bytes are coming for it
// (the wait is over): a lone ESC is then the Escape key and any unfinished sequence is dropped whole,
// so NeedMore is never the answer. Empty bytes give NeedMore.
Decoded decode(std::string_view bytes, bool complete);

}  // namespace plat::keys
