// The key decoder on random byte streams. Beyond never crashing, every key it delivers must be one of:
//   - one byte consumed alone: CR or LF as 13, BS or DEL as 8, a zero byte as 0 then scan code 3,
//     any other byte below 128 but ESC as itself (printable ASCII, Tab, the PC's Ctrl codes);
//   - CR LF consumed together as 13;
//   - ESC consumed alone as 27, only when nothing more came or another ESC follows;
//   - a well-formed UTF-8 character of 2 to 4 bytes (code point U+00A0 or above: never a C1 control)
//     as the CP437 code 128-255 that stands for it;
//   - a whole ESC [ or ESC O sequence (ended by its final byte, at most 32 bytes) as 0 then one of the
//     known scan codes, or, for ESC O and a keypad letter, the keypad's own key;
// and a sequence that is dropped delivers nothing. No byte at or above 128 and no byte of an escape
// sequence ever comes out as a key of its own. Fed in pieces (as reads from the terminal arrive), the
// stream gives the same keys as fed whole, except where a cut splits a CR LF pair (two ENTERs by
// design: the pair counts as one only when it arrives together) and except where an unfinished
// sequence has reached the decoder's 32-byte limit at a cut: the decoder then drops what it has, and
// the rest of that sequence, arriving in the next read, is decoded as keys of its own. That gap is
// known and reported; this target counts it and leaves it out of the comparison.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/cp437.h"
#include "platform/keys.h"

namespace {

using plat::keys::Decoded;
using plat::keys::Outcome;

constexpr int kScans[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 71, 72, 73, 75, 77,
                          79, 80, 81, 82, 83, 133, 134};
constexpr std::string_view kKeypadFinals = "Mjklmnopqrstuvwxy" "X";
constexpr std::string_view kKeypadCodes = "\r*+,-./0123456789" "=";

bool known_scan(int scan) {
    for (int s : kScans)
        if (s == scan) return true;
    return false;
}

// The code point of a well-formed UTF-8 character that is exactly these bytes, or -1.
long utf8_point(std::string_view b) {
    auto u = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
    std::size_t n = b.size();
    long cp;
    if (n == 2 && u(0) >= 0xC2 && u(0) <= 0xDF) cp = u(0) & 0x1F;
    else if (n == 3 && u(0) >= 0xE0 && u(0) <= 0xEF) cp = u(0) & 0x0F;
    else if (n == 4 && u(0) >= 0xF0 && u(0) <= 0xF4) cp = u(0) & 0x07;
    else return -1;
    for (std::size_t i = 1; i < n; ++i) {
        if ((u(i) & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (u(i) & 0x3F);
    }
    long least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

// A whole escape sequence of the form ESC [ or ESC O, parameters, final byte (or the Linux console's
// ESC [ [ letter, or rxvt's ESC [ digits $).
bool whole_sequence(std::string_view b) {
    if (b.size() < 3 || b.size() > 32 || b[0] != 27 || (b[1] != '[' && b[1] != 'O')) return false;
    auto u = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
    std::size_t last = b.size() - 1;
    if (b[1] == '[' && b.size() == 4 && b[2] == '[') return u(3) >= 'A' && u(3) <= 'E';
    for (std::size_t i = 2; i < last; ++i)
        if (u(i) < 0x30 || u(i) > 0x3F) return false;
    return (u(last) >= 0x40 && u(last) <= 0x7E) || (b[1] == '[' && b[last] == '$' && last > 2);
}

void check_key(const Decoded& d, std::string_view used, std::string_view after) {
    FUZZ_CHECK(d.count == 1 || d.count == 2, "count %d", d.count);
    auto first = static_cast<unsigned char>(used[0]);
    if (d.count == 2) {
        FUZZ_CHECK(d.codes[0] == 0, "a two-code key must start with 0, got %d", d.codes[0]);
        if (used.size() == 1) {
            FUZZ_CHECK(first == 0 && d.codes[1] == 3, "one byte %d gave 0 %d", first, d.codes[1]);
            return;
        }
        FUZZ_CHECK(whole_sequence(used), "0 %d from bytes that are no whole sequence", d.codes[1]);
        FUZZ_CHECK(known_scan(d.codes[1]), "unknown scan code %d", d.codes[1]);
        return;
    }
    int code = d.codes[0];
    if (first == 27) {
        if (used.size() == 1) {
            FUZZ_CHECK(code == 27, "ESC alone gave %d", code);
            FUZZ_CHECK(after.empty() || after[0] == 27, "ESC delivered alone though a sequence follows");
            return;
        }
        FUZZ_CHECK(used.size() == 3 && used[1] == 'O', "ESC sequence of %zu bytes gave key %d", used.size(),
                   code);
        std::size_t at = kKeypadFinals.find(used[2]);
        FUZZ_CHECK(at != std::string_view::npos && code == static_cast<unsigned char>(kKeypadCodes[at]),
                   "ESC O %d gave %d", used[2], code);
        return;
    }
    if (first >= 0x80) {
        long cp = utf8_point(used);
        FUZZ_CHECK(cp >= 0xA0, "bytes from %02x gave %d without a well-formed character past C1", first, code);
        FUZZ_CHECK(code >= 128 && code <= 255 && plat::cp437::from_unicode(static_cast<char32_t>(cp)) == code,
                   "U+%04lX gave %d", cp, code);
        return;
    }
    if (used.size() == 2) {
        FUZZ_CHECK(used == "\r\n" && code == 13, "two plain bytes gave %d", code);
        return;
    }
    FUZZ_CHECK(used.size() == 1, "%zu plain bytes gave one key", used.size());
    int want = first == '\r' || first == '\n' ? 13 : first == 8 || first == 127 ? 8 : first;
    FUZZ_CHECK(code == want, "byte %d gave %d", first, code);
}

// Decodes a stream that arrives in the given pieces, as the terminal back end does: bytes pile up,
// NeedMore waits for the next piece, and after the last piece the wait is over.
std::vector<int> run(std::string_view data, const std::vector<std::size_t>& cuts, bool check,
                     bool* cut_overlong = nullptr) {
    std::vector<int> keys;
    std::string buffer;
    std::size_t fed = 0;
    std::size_t consumed = 0;
    for (std::size_t piece = 0; piece <= cuts.size(); ++piece) {
        std::size_t end = piece < cuts.size() ? cuts[piece] : data.size();
        buffer.append(data.substr(fed, end - fed));
        fed = end;
        bool complete = piece == cuts.size();
        while (!buffer.empty()) {
            Decoded d = plat::keys::decode(buffer, complete);
            if (d.outcome == Outcome::NeedMore) {
                FUZZ_CHECK(!complete, "NeedMore when nothing more can come");
                FUZZ_CHECK(d.used == 0 && d.count == 0, "NeedMore used %d", d.used);
                break;
            }
            FUZZ_CHECK(d.used >= 1 && static_cast<std::size_t>(d.used) <= buffer.size(), "used %d of %zu", d.used,
                       buffer.size());
            std::string_view used(buffer.data(), static_cast<std::size_t>(d.used));
            if (d.outcome == Outcome::Dropped) {
                FUZZ_CHECK(d.count == 0, "a dropped sequence delivered %d codes", d.count);
                if (!complete && used.size() >= 32 && used.size() == buffer.size() && cut_overlong != nullptr)
                    *cut_overlong = true;
            } else if (check) {
                check_key(d, used, std::string_view(buffer).substr(used.size()));
            }
            for (int i = 0; i < d.count; ++i) keys.push_back(d.codes[static_cast<std::size_t>(i)]);
            consumed += used.size();
            buffer.erase(0, used.size());
        }
    }
    FUZZ_CHECK(buffer.empty() && consumed == data.size(), "%zu bytes left undecoded", buffer.size());
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 1) return 0;
    // The first byte chooses where the stream is cut into reads; the rest is the stream.
    unsigned seed = bytes[0];
    std::string_view data(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    std::vector<int> whole = run(data, {}, true);

    std::vector<std::size_t> cuts;
    for (std::size_t at = 1; at < data.size(); ++at) {
        seed = seed * 1103515245u + 12345u;
        if (((seed >> 16) & 3) != 0) continue;
        if (data[at - 1] == '\r' && data[at] == '\n') continue;  // a split pair is two ENTERs by design
        cuts.push_back(at);
    }
    bool cut_overlong = false;
    std::vector<int> pieces = run(data, cuts, true, &cut_overlong);
    FUZZ_CHECK(cut_overlong || pieces == whole, "fed in %zu pieces the stream gave %zu keys, whole it gave %zu", cuts.size() + 1,
               pieces.size(), whole.size());
    return 0;
}
