// The key decoder on random byte streams. Beyond never crashing, every key it delivers must be one of:
//   - one byte consumed alone: CR or LF as 13, BS or DEL as 8, a zero byte as 0 then scan code 3,
//     any other byte below 128 but ESC as itself (printable ASCII, Tab, the PC's Ctrl codes);
//   - CR LF consumed together as 13;
//   - ESC consumed alone as 27, only when nothing more came or another ESC follows;
//   - a well-formed UTF-8 character of 2 to 4 bytes (code point U+00A0 or above: never a C1 control)
//     as the CP437 code 128-255 that stands for it;
//   - a whole CSI or SS3 sequence, begun by ESC [ / ESC O or by the C1 control (raw 9B / 8F, or in
//     UTF-8 C2 9B / C2 8F), ended by its final byte, at most 32 bytes, as 0 then one of the known scan
//     codes, or, for SS3 and a keypad letter, the keypad's own key;
// and a sequence that is dropped delivers nothing. A click comes only from a whole mouse report of
// a first-button press: CSI < 0 ; column ; row M, or CSI M and the three bytes of the oldest form.
// No byte at or above 128 and no byte of an escape sequence ever comes out as a key of its own. Fed
// in pieces (as reads from the terminal arrive), the stream gives the same keys as fed whole,
// however long its sequences, except where a cut splits a CR LF pair (two ENTERs by design: the
// pair counts as one only when it arrives together; the cuts avoid those). And a sequence that
// gives no key, put in front of the stream, changes nothing: a control sequence with any number of
// parameter bytes and a final byte that is no key, or a string (OSC, DCS, APC, PM, SOS, in ESC, raw
// C1 or UTF-8 C1 form) holding the stream's own bytes, less those that would end it, and ended by
// ST or BEL.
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

constexpr int kScans[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 133, 134};
constexpr std::string_view kKeypadFinals =
    "Mjklmnopqrstuvwxy"
    "X";
constexpr std::string_view kKeypadCodes =
    "\r*+,-./0123456789"
    "=";

// The length of the CSI ('[') or SS3 ('O') introducer at the front of b, in any of its forms; 0 if
// there is none. kind is set to '[' or 'O'.
std::size_t introducer(std::string_view b, char& kind) {
    auto u = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
    std::size_t n = b.size();
    if (n >= 2 && u(0) == 27 && (b[1] == '[' || b[1] == 'O')) {
        kind = b[1];
        return 2;
    }
    if (n >= 1 && (u(0) == 0x9B || u(0) == 0x8F)) {
        kind = u(0) == 0x9B ? '[' : 'O';
        return 1;
    }
    if (n >= 2 && u(0) == 0xC2 && (u(1) == 0x9B || u(1) == 0x8F)) {
        kind = u(1) == 0x9B ? '[' : 'O';
        return 2;
    }
    return 0;
}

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
    if (n == 2 && u(0) >= 0xC2 && u(0) <= 0xDF)
        cp = u(0) & 0x1F;
    else if (n == 3 && u(0) >= 0xE0 && u(0) <= 0xEF)
        cp = u(0) & 0x0F;
    else if (n == 4 && u(0) >= 0xF0 && u(0) <= 0xF4)
        cp = u(0) & 0x07;
    else
        return -1;
    for (std::size_t i = 1; i < n; ++i) {
        if ((u(i) & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (u(i) & 0x3F);
    }
    long least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

// A whole sequence: a CSI or SS3 introducer, parameters, final byte (or the Linux console's CSI [
// letter, or rxvt's CSI digits $).
bool whole_sequence(std::string_view b) {
    char kind = 0;
    std::size_t start = introducer(b, kind);
    if (start == 0 || b.size() < start + 1 || b.size() > 32) return false;
    auto u = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
    std::size_t last = b.size() - 1;
    if (kind == '[' && b.size() == start + 2 && b[start] == '[') return u(last) >= 'A' && u(last) <= 'E';
    for (std::size_t i = start; i < last; ++i)
        if (u(i) < 0x30 || u(i) > 0x3F) return false;
    return (u(last) >= 0x40 && u(last) <= 0x7E) || (kind == '[' && b[last] == '$' && last > start);
}

// A whole mouse report of a press of the first button with no modifier, on the cell (col, row).
bool click_report(std::string_view b, int col, int row) {
    char kind = 0;
    std::size_t start = introducer(b, kind);
    if (start == 0 || kind != '[' || b.size() < start + 4 || col < 1 || row < 1) return false;
    auto u = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
    if (b[start] == 'M')
        return b.size() == start + 4 && u(start + 1) == 32 && u(start + 2) - 32 == col && u(start + 3) - 32 == row;
    if (b[start] != '<' || b.back() != 'M' || b.size() > 32) return false;
    long fields[3] = {0, 0, 0};
    std::size_t field = 0;
    for (std::size_t i = start + 1; i + 1 < b.size(); ++i) {
        if (b[i] == ';') {
            if (++field > 2) return false;
        } else if (b[i] >= '0' && b[i] <= '9') {
            fields[field] = fields[field] * 10 + (b[i] - '0');
        } else {
            return false;
        }
    }
    return field == 2 && fields[0] == 0 && fields[1] == col && fields[2] == row;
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
    if (first == 27 && used.size() == 1) {
        FUZZ_CHECK(code == 27, "ESC alone gave %d", code);
        FUZZ_CHECK(after.empty() || after[0] == 27, "ESC delivered alone though a sequence follows");
        return;
    }
    char kind = 0;
    std::size_t start = introducer(used, kind);
    if (first == 27 || (start > 0 && used.size() > start)) {
        FUZZ_CHECK(start > 0 && kind == 'O' && used.size() == start + 1, "sequence of %zu bytes gave key %d",
                   used.size(), code);
        std::size_t at = kKeypadFinals.find(used[start]);
        FUZZ_CHECK(at != std::string_view::npos && code == static_cast<unsigned char>(kKeypadCodes[at]),
                   "SS3 %d gave %d", used[start], code);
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
// kNeedMore waits for the next piece, and after the last piece the wait is over.
std::vector<int> run(std::string_view data, const std::vector<std::size_t>& cuts) {
    std::vector<int> keys;
    std::string buffer;
    plat::keys::Skip skip = plat::keys::Skip::kNone;
    std::size_t fed = 0;
    std::size_t consumed = 0;
    for (std::size_t piece = 0; piece <= cuts.size(); ++piece) {
        std::size_t end = piece < cuts.size() ? cuts[piece] : data.size();
        buffer.append(data.substr(fed, end - fed));
        fed = end;
        bool complete = piece == cuts.size();
        while (!buffer.empty()) {
            Decoded d = plat::keys::decode(buffer, complete, skip);
            if (d.outcome == Outcome::kNeedMore) {
                FUZZ_CHECK(!complete, "kNeedMore when nothing more can come");
                FUZZ_CHECK(d.used == 0 && d.count == 0, "kNeedMore used %d", d.used);
                break;
            }
            FUZZ_CHECK(d.used >= 1 && static_cast<std::size_t>(d.used) <= buffer.size(), "used %d of %zu", d.used,
                       buffer.size());
            std::string_view used(buffer.data(), static_cast<std::size_t>(d.used));
            if (d.outcome == Outcome::kDropped) {
                FUZZ_CHECK(d.count == 0, "a dropped sequence delivered %d codes", d.count);
            } else if (d.outcome == Outcome::kClick) {
                FUZZ_CHECK(d.count == 0 && click_report(used, d.col, d.row),
                           "a click at (%d, %d) from %zu bytes that are no first-button press", d.col, d.row,
                           used.size());
            } else {
                check_key(d, used, std::string_view(buffer).substr(used.size()));
            }
            for (int i = 0; i < d.count; ++i) keys.push_back(d.codes[static_cast<std::size_t>(i)]);
            consumed += used.size();
            buffer.erase(0, used.size());
        }
    }
    FUZZ_CHECK(buffer.empty() && consumed == data.size(), "%zu bytes left undecoded", buffer.size());
    FUZZ_CHECK(skip == plat::keys::Skip::kNone, "a sequence left open once the wait is over");
    return keys;
}

// The keys of a stream fed whole, checked to be the same as fed in pieces cut where seed says.
std::vector<int> keys_of(std::string_view data, unsigned seed) {
    std::vector<int> whole = run(data, {});
    std::vector<std::size_t> cuts;
    for (std::size_t at = 1; at < data.size(); ++at) {
        seed = seed * 1103515245u + 12345u;
        if (((seed >> 16) & 3) != 0) continue;
        if (data[at - 1] == '\r' && data[at] == '\n') continue;  // a split pair is two ENTERs by design
        cuts.push_back(at);
    }
    std::vector<int> pieces = run(data, cuts);
    FUZZ_CHECK(pieces == whole, "fed in %zu pieces the stream gave %zu keys, whole it gave %zu", cuts.size() + 1,
               pieces.size(), whole.size());
    return whole;
}

// A sequence that gives no key, built from the stream's own bytes: choice picks its kind and form.
std::string keyless_sequence(std::string_view data, unsigned choice) {
    static const char* const kCsi[] = {"\x1b[", "\x9b", "\xc2\x9b"};
    static const char* const kSs3[] = {"\x1bO", "\x8f", "\xc2\x8f"};
    static const char* const kStrings[] = {"\x1b]",    "\x1bP",    "\x1b_",    "\x1b^",    "\x1bX",
                                           "\x9d",     "\x90",     "\x9f",     "\x9e",     "\x98",
                                           "\xc2\x9d", "\xc2\x90", "\xc2\x9f", "\xc2\x9e", "\xc2\x98"};
    std::string out;
    unsigned kind = choice % 4;
    choice /= 4;
    if (kind < 2) {  // parameter bytes of any number, then a final byte no key ends with
        out = kind == 0 ? kCsi[choice % 3] : kSs3[choice % 3];
        for (char c : data) out += static_cast<char>(0x30 | (static_cast<unsigned char>(c) & 0x0F));
        out += kind == 0 ? 'q' : 'z';
        return out;
    }
    std::size_t form = choice % 15;
    bool raw = form >= 5 && form < 10;  // a raw C1 string ends at a raw ST, the others at C2 9C
    out = kStrings[form];
    for (char c : data) {
        auto b = static_cast<unsigned char>(c);
        if (b == 7 || b == 27 || b == (raw ? 0x9C : 0xC2)) continue;
        out += c;
    }
    static const char* const kEnds[] = {"\a", "\x1b\\"};
    if ((choice / 15) % 3 == 2)
        out += raw ? "\x9c" : "\xc2\x9c";
    else
        out += kEnds[(choice / 15) % 3];
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 1) return 0;
    // The first byte chooses where the stream is cut into reads; the rest is the stream.
    unsigned seed = bytes[0];
    std::string_view data(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    std::vector<int> keys = keys_of(data, seed);

    std::string wrapped = keyless_sequence(data, seed * 2654435761u >> 8) + std::string(data);
    std::vector<int> after = keys_of(wrapped, seed + 1);
    FUZZ_CHECK(after == keys, "a keyless sequence in front changed the keys: %zu, not %zu", after.size(), keys.size());
    return 0;
}
