// The key decoder's tables and grammar: plain bytes, CSI and SS3 sequences (xterm, VT220, rxvt and
// Linux console forms, with or without modifier parameters; begun by ESC or by the C1 control, raw or
// in UTF-8), mouse reports (SGR 1006 and the oldest form), the strings terminals send (dropped
// whole) and UTF-8.
#include "platform/keys.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace plat::keys {

namespace {

constexpr unsigned char kEsc = 27;
constexpr std::size_t kLongestSequence = 32;  // no key is longer; a longer sequence is noise, dropped whole

// PC scan codes of the keys that arrive as a 0 and then this code.
// clang-format off
enum Scan : int {
    kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68,
    kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80, kPgDn = 81,
    kIns = 82, kDel = 83, kF11 = 133, kF12 = 134,
};
// clang-format on

struct ByFinal {
    char final;
    int scan;
};
struct ByNumber {
    int number;
    int scan;
};
struct Ss3Plain {
    char final;
    int code;  // an ordinary key code (the keypad in application mode)
};

// The keys a final byte names, after either introducer: CSI <params> final, the parameters being
// empty or 1 plus an optional modifier; SS3 <modifier> final, the cursor keys in application mode and
// F1-F4. The lower-case letters are rxvt's cursor keys with Shift (after CSI) or Ctrl (after SS3).
// clang-format off
constexpr ByFinal kByFinal[] = {
    {'A', kUp}, {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome}, {'F', kEnd},
    {'P', kF1}, {'Q', kF2},   {'R', kF3},    {'S', kF4},
    {'a', kUp}, {'b', kDown}, {'c', kRight}, {'d', kLeft},
};
// clang-format on
// CSI <number> [; modifier] ~ (also rxvt's ^ $ @ endings for Ctrl and Shift).
// clang-format off
constexpr ByNumber kCsiNumber[] = {
    {1, kHome}, {2, kIns},  {3, kDel},  {4, kEnd},  {5, kPgUp}, {6, kPgDn}, {7, kHome}, {8, kEnd},
    {11, kF1},  {12, kF2},  {13, kF3},  {14, kF4},  {15, kF5},  {17, kF6},  {18, kF7},  {19, kF8},
    {20, kF9},  {21, kF10}, {23, kF11}, {24, kF12},
};
// clang-format on
// The Linux console's F1-F5: CSI [ letter.
constexpr ByFinal kLinuxF[] = {{'A', kF1}, {'B', kF2}, {'C', kF3}, {'D', kF4}, {'E', kF5}};
// SS3 final with no parameters: the keypad in application mode.
// clang-format off
constexpr Ss3Plain kSs3Keypad[] = {
    {'M', 13},  {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'}, {'X', '='},
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'}, {'v', '6'}, {'w', '7'},
    {'x', '8'}, {'y', '9'},
};
// clang-format on

Decoded key(int used, int code) { return {Outcome::kKey, used, 1, {code, 0}}; }
Decoded scan_key(int used, int scan) { return {Outcome::kKey, used, 2, {0, scan}}; }
Decoded dropped(std::size_t used) { return {Outcome::kDropped, static_cast<int>(used), 0, {}}; }
Decoded need_more() { return {}; }
// A mouse report: a click when it is a press of the first button with no modifier and no motion
// (button code 0); any other report (release, other buttons, wheel, drag) gives nothing.
Decoded mouse(std::size_t used, int button, int col, int row) {
    if (button != 0 || col < 1 || row < 1) return dropped(used);
    Decoded d{Outcome::kClick, static_cast<int>(used), 0, {}};
    d.col = col;
    d.row = row;
    return d;
}
// An unfinished sequence that may still become a key: wait for more, or drop what there is once
// nothing more will come.
Decoded unfinished(std::size_t have, bool complete) { return complete ? dropped(have) : need_more(); }
// An unfinished sequence that may run on: past the longest key it can no longer be one, so what there
// is goes now and the rest is dropped as it comes (skip remembers the kind), however long it runs.
Decoded unfinished(std::size_t have, bool complete, Skip kind, Skip& skip) {
    if (complete) return dropped(have);
    if (have < kLongestSequence) return need_more();
    skip = kind;
    return dropped(have);
}

// The scan code kByFinal gives a final byte; 0 for none.
int final_scan(unsigned char final) {
    for (const ByFinal& entry : kByFinal)
        if (final == static_cast<unsigned char>(entry.final)) return entry.scan;
    return 0;
}

unsigned char at(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

bool is_param(unsigned char b) { return b >= 0x30 && b <= 0x3F; }
bool is_intermediate(unsigned char b) { return b >= 0x20 && b <= 0x2F; }
bool is_final(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
bool is_c1(unsigned char b) { return b >= 0x80 && b <= 0x9F; }

// The numbers of a parameter string "n;m;..."; empty fields are 0. False when it holds anything but
// digits and semicolons (private markers, sub-parameters).
bool numbers(std::string_view params, std::vector<int>& out) {
    out.assign(1, 0);
    for (char c : params) {
        if (c == ';') {
            out.push_back(0);
        } else if (c >= '0' && c <= '9') {
            if (out.back() > 9999) return false;
            out.back() = out.back() * 10 + (c - '0');
        } else {
            return false;
        }
    }
    return true;
}

Decoded utf8(std::string_view bytes, bool complete) {
    unsigned char lead = at(bytes, 0);
    std::size_t length;
    char32_t cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return dropped(1);  // a stray continuation byte or a byte UTF-8 never uses
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return complete ? dropped(bytes.size()) : need_more();
        unsigned char b = at(bytes, i);
        bool ok = (b & 0xC0) == 0x80;
        if (i == 1) {  // overlong forms, surrogates and code points past U+10FFFF
            if (lead == 0xE0) ok = ok && b >= 0xA0;
            if (lead == 0xED) ok = ok && b < 0xA0;
            if (lead == 0xF0) ok = ok && b >= 0x90;
            if (lead == 0xF4) ok = ok && b < 0x90;
        }
        if (!ok) return dropped(i);
        cp = (cp << 6) | (b & 0x3F);
    }
    int code = cp437::from_unicode(cp);
    return code < 0 ? dropped(length) : key(static_cast<int>(length), code);
}

// A control sequence whose introducer (ESC [, or CSI as a C1) takes the bytes before start.
Decoded csi(std::string_view bytes, std::size_t start, bool complete, Skip& skip) {
    std::size_t n = bytes.size();
    if (n == start) return unfinished(n, complete);
    if (at(bytes, start) == '[') {  // Linux console function keys
        if (n == start + 1) return unfinished(n, complete);
        for (const ByFinal& entry : kLinuxF)
            if (at(bytes, start + 1) == static_cast<unsigned char>(entry.final))
                return scan_key(static_cast<int>(start + 2), entry.scan);
        return dropped(start + 2);
    }
    // A mouse report in its oldest form (from a terminal without SGR reports, or tracking left on by
    // another program): the introducer and M, then three bytes of any value, each 32 more than the
    // button code, the column and the row.
    if (at(bytes, start) == 'M') {
        if (n < start + 4) return unfinished(n, complete);
        return mouse(start + 4, at(bytes, start + 1) - 32, at(bytes, start + 2) - 32, at(bytes, start + 3) - 32);
    }
    std::size_t i = start;
    while (i < n && is_param(at(bytes, i))) ++i;
    std::size_t params_end = i;
    // rxvt ends Shift-modified editing keys with '$' after a key's number alone, which ECMA-48 counts
    // as an intermediate. Anything else before a '$' (a private marker, a second parameter, as in the
    // mode reports ESC [ ? 2004 ; 2 $ y and ESC [ 2 ; 2 $ y) makes it an intermediate, and the sequence
    // runs on to its final byte.
    bool number_alone = params_end > start;
    for (std::size_t k = start; k < params_end; ++k)
        number_alone = number_alone && at(bytes, k) >= '0' && at(bytes, k) <= '9';
    bool rxvt_dollar = i < n && at(bytes, i) == '$' && number_alone && i < kLongestSequence;
    if (!rxvt_dollar) {
        while (i < n && (is_param(at(bytes, i)) || is_intermediate(at(bytes, i)))) ++i;
        if (i == n) return unfinished(n, complete, Skip::kCsi, skip);
        if (!is_final(at(bytes, i))) return dropped(i);  // broken off: keep the byte that broke it
    }
    std::size_t used = i + 1;
    if (used > kLongestSequence) return dropped(used);
    if (i != params_end) return dropped(used);  // intermediates: no key has them
    std::vector<int> values;
    // An SGR mouse report: CSI < button ; column ; row, then M for a press or m for a release.
    if (at(bytes, start) == '<' && at(bytes, i) == 'M' &&
        numbers(bytes.substr(start + 1, params_end - start - 1), values) && values.size() == 3)
        return mouse(used, values[0], values[1], values[2]);
    if (!numbers(bytes.substr(start, params_end - start), values)) return dropped(used);
    unsigned char final = at(bytes, i);
    if (final == '~' || final == '^' || final == '@' || final == '$') {
        for (const ByNumber& entry : kCsiNumber)
            if (values[0] == entry.number) return scan_key(static_cast<int>(used), entry.scan);
        return dropped(used);
    }
    if (values[0] > 1) return dropped(used);
    if (int scan = final_scan(final)) return scan_key(static_cast<int>(used), scan);
    return dropped(used);
}

// An SS3 sequence whose introducer (ESC O, or SS3 as a C1) takes the bytes before start.
Decoded ss3(std::string_view bytes, std::size_t start, bool complete, Skip& skip) {
    std::size_t n = bytes.size();
    std::size_t i = start;
    while (i < n && is_param(at(bytes, i))) ++i;
    if (i == n) return unfinished(n, complete, Skip::kSs3, skip);
    if (!is_final(at(bytes, i))) return dropped(i);
    std::size_t used = i + 1;
    std::vector<int> values;
    if (used > kLongestSequence || !numbers(bytes.substr(start, i - start), values)) return dropped(used);
    unsigned char final = at(bytes, i);
    if (int scan = final_scan(final)) return scan_key(static_cast<int>(used), scan);
    if (i == start)
        for (const Ss3Plain& entry : kSs3Keypad)
            if (final == static_cast<unsigned char>(entry.final)) return key(static_cast<int>(used), entry.code);
    return dropped(used);
}

// A C1 control (0x80-0x9F) that took the first `length` bytes: raw, or as UTF-8 C2 xx. CSI and SS3
// begin the sequences their ESC forms begin; DCS, SOS, OSC, PM and APC begin a string, of the kind
// given; the others are dropped alone.
Decoded c1(std::string_view bytes, unsigned char code, std::size_t length, Skip string_kind, bool complete,
           Skip& skip) {
    switch (code) {
    case 0x9B: return csi(bytes, length, complete, skip);
    case 0x8F: return ss3(bytes, length, complete, skip);
    case 0x90:  // DCS
    case 0x98:  // SOS
    case 0x9D:  // OSC
    case 0x9E:  // PM
    case 0x9F:  // APC
        skip = string_kind;
        return dropped(length);
    default: return dropped(length);
    }
}

Decoded fresh(std::string_view bytes, bool complete, Skip& skip);

Decoded escape(std::string_view bytes, bool complete, Skip& skip) {
    if (bytes.size() == 1) return complete ? key(1, kEsc) : need_more();
    unsigned char next = at(bytes, 1);
    if (next == '[') return csi(bytes, 2, complete, skip);
    if (next == 'O') return ss3(bytes, 2, complete, skip);
    if (next == ']' || next == 'P' || next == '_' || next == '^' || next == 'X') {  // OSC DCS APC PM SOS
        skip = Skip::kString;
        return dropped(2);
    }
    if (next == kEsc) return key(1, kEsc);  // Escape pressed twice: the first is a key of its own
    if (next < 0x80) return dropped(2);     // Alt with a key: the PC has no such code here
    // A C1 control, raw or in UTF-8, ends the ESC and begins what it begins.
    if (is_c1(next) || (next == 0xC2 && (bytes.size() == 2 || is_c1(at(bytes, 2))))) {
        if (bytes.size() == 2 && next == 0xC2 && !complete) return need_more();
        return dropped(1);
    }
    Decoded rest = utf8(bytes.substr(1), complete);
    if (rest.outcome == Outcome::kNeedMore) return rest;
    return dropped(static_cast<std::size_t>(rest.used) + 1);
}

// The first key of bytes with no sequence open before them.
Decoded fresh(std::string_view bytes, bool complete, Skip& skip) {
    unsigned char first = at(bytes, 0);
    if (first == kEsc) return escape(bytes, complete, skip);
    if (is_c1(first)) return c1(bytes, first, 1, Skip::kRawC1String, complete, skip);
    if (first == 0xC2 && bytes.size() >= 2 && is_c1(at(bytes, 1)))
        return c1(bytes, at(bytes, 1), 2, Skip::kString, complete, skip);
    if (first >= 0x80) return utf8(bytes, complete);
    switch (first) {
    case '\r': return key(bytes.size() >= 2 && bytes[1] == '\n' ? 2 : 1, 13);
    case '\n': return key(1, 13);
    case 127:
    case '\b': return key(1, 8);
    case 0: return scan_key(1, 3);  // Ctrl-@, as the PC gives it: a 0 and scan code 3
    default: return key(1, first);
    }
}

// The rest of a control sequence being dropped: its parameter (and for CSI intermediate) bytes, up to
// and with its final byte. Any other byte breaks it off and is decoded as it is.
Decoded inside_sequence(std::string_view bytes, bool complete, Skip& skip) {
    bool csi_bytes = skip == Skip::kCsi;
    std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n && (is_param(at(bytes, i)) || (csi_bytes && is_intermediate(at(bytes, i))))) ++i;
    if (i == n) return dropped(n);
    skip = Skip::kNone;
    if (is_final(at(bytes, i))) return dropped(i + 1);
    return i > 0 ? dropped(i) : fresh(bytes, complete, skip);
}

// The rest of a string being dropped, up to and with its end: ST (ESC \, or the C1 ST in the form the
// string began with) or BEL. An ESC followed by anything else ends the string and begins a sequence
// of its own, as on a terminal; a lone ESC once the wait is over is the Escape key, so a player's ESC
// is never lost to a string whose end never came.
Decoded inside_string(std::string_view bytes, bool complete, Skip& skip) {
    std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char b = at(bytes, i);
        if (b == 7) {
            skip = Skip::kNone;
            return dropped(i + 1);
        }
        if (b == kEsc) {
            if (i > 0) return dropped(i);
            if (n == 1 && !complete) return need_more();
            skip = Skip::kNone;
            if (n >= 2 && at(bytes, 1) == '\\') return dropped(2);
            return fresh(bytes, complete, skip);
        }
        if (skip == Skip::kRawC1String && b == 0x9C) {
            skip = Skip::kNone;
            return dropped(i + 1);
        }
        // In a string begun in UTF-8, ST is C2 9C; a raw 9C there is part of some other character.
        if (skip == Skip::kString && b == 0xC2) {
            if (i + 1 == n) {
                if (i > 0) return dropped(i);
                if (!complete) return need_more();
                skip = Skip::kNone;
                return dropped(1);
            }
            if (at(bytes, i + 1) == 0x9C) {
                skip = Skip::kNone;
                return dropped(i + 2);
            }
        }
    }
    return dropped(n);
}

}  // namespace

Decoded decode(std::string_view bytes, bool complete, Skip& skip) {
    if (bytes.empty()) return need_more();
    Decoded d;
    if (skip == Skip::kCsi || skip == Skip::kSs3) {
        d = inside_sequence(bytes, complete, skip);
    } else if (skip == Skip::kString || skip == Skip::kRawC1String) {
        d = inside_string(bytes, complete, skip);
    } else {
        d = fresh(bytes, complete, skip);
    }
    // Nothing more is coming: whatever was left open is over.
    if (complete && static_cast<std::size_t>(d.used) == bytes.size()) skip = Skip::kNone;
    return d;
}

}  // namespace plat::keys
