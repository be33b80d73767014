// The key decoder against a table of what terminals send, and the guarantees around it: a finished
// wait never leaves a sequence hanging, and no byte of a dropped sequence ever comes out as a key,
// however long the sequence and however the reads cut it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace {

using plat::keys::decode;
using plat::keys::Decoded;
using plat::keys::Outcome;
using plat::keys::Skip;

// Runs the decoder's decode over single inputs and over whole streams, and compares what it
// reports with the expected result. Each row of the table is one call: bytes, whether the wait is
// over and an open skip state go in; an outcome, a count of used bytes, codes and a new skip state
// come out. decode_reads chains such calls, erasing the used bytes and carrying one Skip variable
// along, so it covers sequences that span reads. PrefixesNeverLeakBytes takes its inputs from the
// same table, so a new row with a dropped sequence usually widens that test as well.
struct Case {
    const char* name;
    std::string bytes;
    // True once the wait for more bytes is over. The same bytes can then resolve differently: a
    // lone ESC gives kNeedMore with false and the key 27 with true.
    bool complete;
    Outcome outcome;
    // Bytes taken from the front, which can be fewer than the row holds: "ab" uses 1 and leaves
    // the b for the next call. Rows that expect kNeedMore have 0 here, since the bytes must stay
    // to be given again with more behind them.
    int used;
    // One code for a plain key, or two for a key without a character: 0 and then its number, so Up
    // is {0, 72}. A click has its column and row here, and dropped or waiting rows are empty.
    std::vector<int> codes;
    // A row that leaves out both skip fields starts with nothing open and must also end that way.
    // To give only the state after the call, a row still has to write kNone here first.
    Skip before = Skip::kNone;  // what the bytes before left open
    // Checked for waiting rows too: an ESC inside a string gives kNeedMore and must leave kString
    // open, because the next call sees the same ESC again and has to know that a following
    // backslash ends the string.
    Skip after = Skip::kNone;   // what this call leaves open
};

// The key codes a result gives; for a click, the cell's column and row.
std::vector<int> codes_of(const Decoded& d) {
    // A click carries its cell in col and row, not in codes, so it is turned into a pair here to
    // let one comparison serve every row.
    if (d.outcome == Outcome::kClick) return {d.col, d.row};
    // Only the first count entries of codes are part of the result. With a count of 0 this gives
    // an empty vector, which is what dropped and waiting rows expect.
    return {d.codes.begin(), d.codes.begin() + d.count};
}

// One-letter names for the four outcomes, to keep each row of the table on one line.
const Outcome K = Outcome::kKey;
const Outcome D = Outcome::kDropped;
const Outcome M = Outcome::kNeedMore;
const Outcome C = Outcome::kClick;

// 42 bytes: ESC, the bracket and 40 digits. It has to be past the length at which decode stops
// waiting, because a row expects kDropped for it even with more bytes possible. It must also stay
// defined above kCases, whose rows copy it while they are built: objects in one file are
// initialized in the order of their definitions.
const std::string kLongCsi = "\x1b[" + std::string(40, '3');  // no key is this long

// clang-format off
const std::vector<Case> kCases = {
    // plain bytes
    {"letter", "a", false, K, 1, {'a'}},
    {"letter then more", "ab", false, K, 1, {'a'}},
    {"digit", "7", false, K, 1, {'7'}},
    {"blank", " ", false, K, 1, {' '}},
    {"tilde", "~", false, K, 1, {'~'}},
    {"CR", "\r", false, K, 1, {13}},
    {"LF", "\n", false, K, 1, {13}},
    {"CR LF together is one ENTER", "\r\n", false, K, 2, {13}},
    {"LF CR is two", "\n\r", false, K, 1, {13}},
    {"CR CR is two", "\r\r", false, K, 1, {13}},
    {"DEL", "\x7f", false, K, 1, {8}},
    {"BS", "\b", false, K, 1, {8}},
    {"Tab", "\t", false, K, 1, {9}},
    {"Ctrl-A", "\x01", false, K, 1, {1}},
    {"Ctrl-@ as on the PC", std::string(1, '\0'), false, K, 1, {0, 3}},
    // Escape
    {"lone ESC waits", "\x1b", false, M, 0, {}},
    {"lone ESC after the wait", "\x1b", true, K, 1, {27}},
    {"ESC ESC: the first is a key", "\x1b\x1b", false, K, 1, {27}},
    {"Alt-x dropped whole", "\x1bx", false, D, 2, {}},
    {"Alt-ENTER dropped whole", "\x1b\r", false, D, 2, {}},
    {"Alt with a UTF-8 letter dropped whole", "\x1b\xc3\xa9", false, D, 3, {}},
    {"Alt with a half UTF-8 letter waits", "\x1b\xc3", false, M, 0, {}},
    // CSI cursor keys, plain and with modifiers
    {"Up", "\x1b[A", false, K, 3, {0, 72}},
    {"Down", "\x1b[B", false, K, 3, {0, 80}},
    {"Right", "\x1b[C", false, K, 3, {0, 77}},
    {"Left", "\x1b[D", false, K, 3, {0, 75}},
    {"Home", "\x1b[H", false, K, 3, {0, 71}},
    {"End", "\x1b[F", false, K, 3, {0, 79}},
    {"Ctrl-Up", "\x1b[1;5A", false, K, 6, {0, 72}},
    {"Shift-End", "\x1b[1;2F", false, K, 6, {0, 79}},
    {"Up then a letter", "\x1b[Ax", false, K, 3, {0, 72}},
    {"rxvt Shift-Left", "\x1b[d", false, K, 3, {0, 75}},
    {"rxvt Shift-Up", "\x1b[a", false, K, 3, {0, 72}},
    // CSI number ~
    {"Home 1~", "\x1b[1~", false, K, 4, {0, 71}},
    {"Ins", "\x1b[2~", false, K, 4, {0, 82}},
    {"Del", "\x1b[3~", false, K, 4, {0, 83}},
    {"End 4~", "\x1b[4~", false, K, 4, {0, 79}},
    {"PgUp", "\x1b[5~", false, K, 4, {0, 73}},
    {"PgDn", "\x1b[6~", false, K, 4, {0, 81}},
    {"rxvt Home 7~", "\x1b[7~", false, K, 4, {0, 71}},
    {"rxvt End 8~", "\x1b[8~", false, K, 4, {0, 79}},
    {"Ctrl-Del", "\x1b[3;5~", false, K, 6, {0, 83}},
    {"rxvt Ctrl-PgUp", "\x1b[5^", false, K, 4, {0, 73}},
    {"rxvt Shift-Del", "\x1b[3$", false, K, 4, {0, 83}},
    {"rxvt Shift-Ins, then a letter", "\x1b[2$y", false, K, 4, {0, 82}},
    {"F1 11~", "\x1b[11~", false, K, 5, {0, 59}},
    {"F5", "\x1b[15~", false, K, 5, {0, 63}},
    {"F6", "\x1b[17~", false, K, 5, {0, 64}},
    {"F7", "\x1b[18~", false, K, 5, {0, 65}},
    {"F8", "\x1b[19~", false, K, 5, {0, 66}},
    {"F9", "\x1b[20~", false, K, 5, {0, 67}},
    {"F10", "\x1b[21~", false, K, 5, {0, 68}},
    {"F11", "\x1b[23~", false, K, 5, {0, 133}},
    {"F12", "\x1b[24~", false, K, 5, {0, 134}},
    {"Shift-F12", "\x1b[24;2~", false, K, 7, {0, 134}},
    {"xterm F1 modified", "\x1b[1;2P", false, K, 6, {0, 59}},
    {"xterm F4 modified", "\x1b[1;5S", false, K, 6, {0, 62}},
    {"Linux console F1", "\x1b[[A", false, K, 4, {0, 59}},
    {"Linux console F5", "\x1b[[E", false, K, 4, {0, 63}},
    // SS3
    {"SS3 Up", "\x1bOA", false, K, 3, {0, 72}},
    {"SS3 Down", "\x1bOB", false, K, 3, {0, 80}},
    {"SS3 Right", "\x1bOC", false, K, 3, {0, 77}},
    {"SS3 Left", "\x1bOD", false, K, 3, {0, 75}},
    {"rxvt Ctrl-Up", "\x1bOa", false, K, 3, {0, 72}},
    {"rxvt Ctrl-Right", "\x1bOc", false, K, 3, {0, 77}},
    {"SS3 Home", "\x1bOH", false, K, 3, {0, 71}},
    {"SS3 End", "\x1bOF", false, K, 3, {0, 79}},
    {"F1", "\x1bOP", false, K, 3, {0, 59}},
    {"F2", "\x1bOQ", false, K, 3, {0, 60}},
    {"F3", "\x1bOR", false, K, 3, {0, 61}},
    {"F4", "\x1bOS", false, K, 3, {0, 62}},
    {"SS3 F1 with modifier", "\x1bO2P", false, K, 4, {0, 59}},
    {"keypad ENTER", "\x1bOM", false, K, 3, {13}},
    {"keypad 7", "\x1bOw", false, K, 3, {'7'}},
    // unfinished sequences wait, and are dropped whole once the wait is over
    {"ESC [ waits", "\x1b[", false, M, 0, {}},
    {"ESC [ 1 ; waits", "\x1b[1;", false, M, 0, {}},
    {"ESC [ 2 4 waits", "\x1b[24", false, M, 0, {}},
    {"ESC O waits", "\x1bO", false, M, 0, {}},
    {"ESC [ [ waits", "\x1b[[", false, M, 0, {}},
    {"ESC [ after the wait", "\x1b[", true, D, 2, {}},
    {"ESC [ 1 ; 5 after the wait", "\x1b[1;5", true, D, 5, {}},
    {"ESC O after the wait", "\x1bO", true, D, 2, {}},
    // sequences with no PC key are dropped whole
    {"F13 25~", "\x1b[25~", false, D, 5, {}},
    {"paste start", "\x1b[200~", false, D, 6, {}},
    {"Shift-Tab", "\x1b[Z", false, D, 3, {}},
    {"keypad 5", "\x1b[E", false, D, 3, {}},
    {"focus in", "\x1b[I", false, D, 3, {}},
    {"private marker", "\x1b[?1;2c", false, D, 7, {}},
    // mouse reports: a press of the first button is a click on its cell, any other report nothing
    {"SGR press", "\x1b[<0;10;5M", false, C, 10, {10, 5}},
    {"SGR press far out", "\x1b[<0;300;99M", false, C, 12, {300, 99}},
    {"SGR release", "\x1b[<0;10;5m", false, D, 10, {}},
    {"SGR second button", "\x1b[<1;10;5M", false, D, 10, {}},
    {"SGR third button", "\x1b[<2;10;5M", false, D, 10, {}},
    {"SGR shifted press", "\x1b[<4;10;5M", false, D, 10, {}},
    {"SGR Ctrl press", "\x1b[<16;10;5M", false, D, 11, {}},
    {"SGR drag", "\x1b[<32;10;5M", false, D, 11, {}},
    {"SGR wheel", "\x1b[<64;10;5M", false, D, 11, {}},
    {"SGR report with a field missing", "\x1b[<0;10M", false, D, 8, {}},
    {"SGR press waits for its end", "\x1b[<0;10;5", false, M, 0, {}},
    {"SGR press cut, once the wait is over", "\x1b[<0;10;5", true, D, 9, {}},
    {"oldest form press", "\x1b[M *%", false, C, 6, {10, 5}},
    {"oldest form release: button and place bytes too", "\x1b[M#aA", false, D, 6, {}},
    {"oldest form second button", "\x1b[M!*%", false, D, 6, {}},
    {"oldest form waits for its three bytes", "\x1b[M a", false, M, 0, {}},
    {"intermediate byte", "\x1b[1 q", false, D, 5, {}},
    // replies with intermediates: dropped up to their final byte, whatever comes before the '$'
    {"private mode report", "\x1b[?2004;2$y", false, D, 11, {}},
    {"mode report", "\x1b[2;2$y", false, D, 7, {}},
    {"mode report then a key", "\x1b[2;2$yx", false, D, 7, {}},
    {"private mode report waits for its final byte", "\x1b[?2004;2$", false, M, 0, {}},
    {"mode report waits for its final byte", "\x1b[2;2$", false, M, 0, {}},
    {"mode report cut after its $, once the wait is over", "\x1b[2;2$", true, D, 6, {}},
    {"two intermediates", "\x1b[1;2 $q", false, D, 8, {}},
    {"cursor up 2 is no key", "\x1b[2A", false, D, 4, {}},
    {"SS3 unknown final", "\x1bOz", false, D, 3, {}},
    {"Linux console unknown", "\x1b[[Z", false, D, 4, {}},
    {"CSI broken by a control byte keeps it", "\x1b[1\r", false, D, 3, {}},
    // UTF-8
    {"e acute", "\xc3\xa9", false, K, 2, {130}},
    {"u umlaut", "\xc3\xbc", false, K, 2, {129}},
    {"pound", "\xc2\xa3", false, K, 2, {156}},
    {"sharp s", "\xc3\x9f", false, K, 2, {225}},
    {"beta for sharp s", "\xce\xb2", false, K, 2, {225}},
    {"omega", "\xce\xa9", false, K, 2, {234}},
    {"full block", "\xe2\x96\x88", false, K, 3, {219}},
    {"box corner", "\xe2\x94\x8c", false, K, 3, {218}},
    {"no-break space", "\xc2\xa0", false, K, 2, {255}},
    {"half a character waits", "\xe2\x96", false, M, 0, {}},
    {"half a character after the wait", "\xe2\x96", true, D, 2, {}},
    {"not in CP437", "\xe2\x82\xac", false, D, 3, {}},
    {"emoji", "\xf0\x9f\x98\x80", false, D, 4, {}},
    {"smiley picture is no control key", "\xe2\x98\xba", false, D, 3, {}},
    {"note picture is no ENTER", "\xe2\x99\xaa", false, D, 3, {}},
    {"stray continuation byte", "\x80", false, D, 1, {}},
    {"bad lead byte", "\xff", false, D, 1, {}},
    {"overlong form", "\xc0\xaf", false, D, 1, {}},
    {"broken by ASCII keeps it", "\xc3" "a", false, D, 1, {}},
    {"surrogate", "\xed\xa0\x80", false, D, 1, {}},
    // a control sequence too long to be a key: dropped as it comes, up to its final byte
    {"long CSI: what came is dropped, the rest will be", kLongCsi, false, D, 42, {}, Skip::kNone, Skip::kCsi},
    {"long CSI after the wait", kLongCsi, true, D, 42, {}, Skip::kNone, Skip::kNone},
    {"long CSI with its end in the same read", kLongCsi + "~a", false, D, 43, {}},
    {"rest of a long CSI, up to its final byte", "3333~a", false, D, 5, {}, Skip::kCsi, Skip::kNone},
    {"rest of a long CSI, intermediates too", "3 q", false, D, 3, {}, Skip::kCsi, Skip::kNone},
    {"rest of a long CSI, no end yet", "3333", false, D, 4, {}, Skip::kCsi, Skip::kCsi},
    {"long CSI broken by a control byte keeps it", "33\r", false, D, 2, {}, Skip::kCsi, Skip::kNone},
    {"long CSI broken by ESC: a new sequence", "\x1b[A", false, K, 3, {0, 72}, Skip::kCsi, Skip::kNone},
    {"long SS3", "\x1bO" + std::string(40, '1'), false, D, 42, {}, Skip::kNone, Skip::kSs3},
    {"rest of a long SS3", "12P", false, D, 3, {}, Skip::kSs3, Skip::kNone},
    {"long rxvt-like ending is no key", "\x1b[" + std::string(40, '3') + "$~", false, D, 44, {}},
    // the strings terminals send: begun by ESC ] P _ ^ X, dropped up to ST (ESC \) or BEL
    {"OSC begins a string", "\x1b]0;T\a", false, D, 2, {}, Skip::kNone, Skip::kString},
    {"DCS begins a string", "\x1bP1$r0m\x1b\\", false, D, 2, {}, Skip::kNone, Skip::kString},
    {"APC begins a string", "\x1b_Gi=1\x1b\\", false, D, 2, {}, Skip::kNone, Skip::kString},
    {"PM begins a string", "\x1b^x\x1b\\", false, D, 2, {}, Skip::kNone, Skip::kString},
    {"SOS begins a string", "\x1bXx\x1b\\", false, D, 2, {}, Skip::kNone, Skip::kString},
    {"string up to BEL", "0;T\ax", false, D, 4, {}, Skip::kString, Skip::kNone},
    {"string up to ESC", "0;T\x1b\\x", false, D, 3, {}, Skip::kString, Skip::kString},
    {"ST ends the string", "\x1b\\x", false, D, 2, {}, Skip::kString, Skip::kNone},
    {"string with no end yet", "abc\r", false, D, 4, {}, Skip::kString, Skip::kString},
    {"ESC in a string waits for ST", "\x1b", false, M, 0, {}, Skip::kString, Skip::kString},
    {"lone ESC in a string after the wait is Escape", "\x1b", true, K, 1, {27}, Skip::kString, Skip::kNone},
    {"ESC in a string begins a sequence", "\x1b[A", false, K, 3, {0, 72}, Skip::kString, Skip::kNone},
    {"string after the wait: over", "abc", true, D, 3, {}, Skip::kString, Skip::kNone},
    {"C2 9C ends a string begun in UTF-8", "T\xc2\x9cx", false, D, 3, {}, Skip::kString, Skip::kNone},
    {"raw 9C in a UTF-8 string is part of a character", "\xe2\x80\x9cx", false, D, 4, {}, Skip::kString,
     Skip::kString},
    {"C2 at the end of a string waits", "\xc2", false, M, 0, {}, Skip::kString, Skip::kString},
    {"raw 9C ends a string begun by a raw C1", "0;T\x9cx", false, D, 4, {}, Skip::kRawC1String, Skip::kNone},
    // C1 controls, raw and in UTF-8, begin what their ESC forms begin
    {"raw CSI colour dropped whole", "\x9b" "31m", false, D, 4, {}},
    {"raw CSI Up", "\x9b" "A", false, K, 2, {0, 72}},
    {"raw CSI Del", "\x9b" "3~", false, K, 3, {0, 83}},
    {"raw CSI waits", "\x9b" "1", false, M, 0, {}},
    {"raw SS3 F1", "\x8fP", false, K, 2, {0, 59}},
    {"raw OSC begins a string", "\x9d" "0;T\x9c", false, D, 1, {}, Skip::kNone, Skip::kRawC1String},
    {"raw DCS begins a string", "\x90", false, D, 1, {}, Skip::kNone, Skip::kRawC1String},
    {"raw NEL dropped alone", "\x85", false, D, 1, {}},
    {"UTF-8 CSI colour dropped whole", "\xc2\x9b" "31m", false, D, 5, {}},
    {"UTF-8 CSI F12", "\xc2\x9b" "24~", false, K, 5, {0, 134}},
    {"UTF-8 CSI waits", "\xc2\x9b", false, M, 0, {}},
    {"UTF-8 SS3 keypad 7", "\xc2\x8fw", false, K, 3, {'7'}},
    {"UTF-8 OSC begins a string", "\xc2\x9d" "0;T\a", false, D, 2, {}, Skip::kNone, Skip::kString},
    {"UTF-8 APC begins a string", "\xc2\x9f", false, D, 2, {}, Skip::kNone, Skip::kString},
    {"UTF-8 C1 without a sequence dropped alone", "\xc2\x85", false, D, 2, {}},
    {"ESC before a C1 is dropped alone", "\x1b\x9b" "A", false, D, 1, {}},
    {"ESC before a UTF-8 C1 is dropped alone", "\x1b\xc2\x9b" "A", false, D, 1, {}},
};
// clang-format on

TEST(KeyDecoder, Table) {
    // The checks are EXPECT rather than ASSERT, so one failing row does not hide those after it.
    // The name added to each message is what tells which row failed.
    for (const Case& c : kCases) {
        // decode writes the new state into the variable it is given, so it gets a copy; the row
        // itself is const and is read again by the prefix test.
        Skip skip = c.before;
        Decoded d = decode(c.bytes, c.complete, skip);
        EXPECT_EQ(d.outcome, c.outcome) << c.name;
        EXPECT_EQ(d.used, c.used) << c.name;
        EXPECT_EQ(codes_of(d), c.codes) << c.name;
        // Compared on every row, so a key or a dropped sequence that wrongly leaves a skip open
        // fails here even when its codes and count are right.
        EXPECT_EQ(skip, c.after) << c.name;
    }
}

// Empty input asks for more even when the wait is over, the one case here where complete does not
// force a result. A caller therefore has to stop on an empty buffer by itself, as the inner loop
// of decode_reads does.
TEST(KeyDecoder, EmptyNeedsMore) {
    Skip skip = Skip::kNone;
    EXPECT_EQ(decode("", false, skip).outcome, Outcome::kNeedMore);
    EXPECT_EQ(decode("", true, skip).outcome, Outcome::kNeedMore);
}

// Feeds a stream through the decoder as the terminal reader does, one read at a time: bytes pile up,
// kNeedMore waits for the next read, and after the last read the wait is over.
std::vector<int> decode_reads(const std::vector<std::string>& reads) {
    std::vector<int> out;
    // Holds what no call has used yet, across reads. With the reads C2 and then 9B "31mr", the
    // first call waits and C2 stays; the second sees the whole sequence C2 9B 31m, drops it, and r
    // comes out as the key.
    std::string bytes;
    // Declared outside the loop because a skip must outlive its read. For kLongCsi followed by
    // "3333~a", the first call drops 42 bytes and leaves kCsi open; the second read has no ESC of
    // its own, and only the open skip makes "3333~" be dropped so that just a is left.
    Skip skip = Skip::kNone;
    for (std::size_t r = 0; r < reads.size(); ++r) {
        bytes += reads[r];
        // Only the last read ends the wait, so an ESC at the end of an earlier read is held for
        // the next one, while an ESC at the very end comes out as 27.
        bool complete = r + 1 == reads.size();
        // One read can hold several keys and sequences, and each call resolves only the one at the
        // front, so the loop goes on until the buffer is empty or decode asks for more.
        while (!bytes.empty()) {
            Decoded d = decode(bytes, complete, skip);
            if (d.outcome == Outcome::kNeedMore) {
                // After the last read nothing more will come, so a request for more would leave
                // bytes hanging. The break still follows, so a failure here is reported instead of
                // looping for ever.
                EXPECT_FALSE(complete);
                break;
            }
            EXPECT_GT(d.used, 0);
            // EXPECT_GT records a failure but does not stop the function. Without this break, a
            // result that used no bytes would be asked for again and again on the same buffer.
            if (d.used <= 0) break;
            // Codes are collected whatever the outcome is, so a dropped sequence that still
            // carried a code would show up in the result. A click is expected to add none: its
            // cell is in col and row.
            for (int i = 0; i < d.count; ++i) out.push_back(d.codes[i]);
            bytes.erase(0, static_cast<std::size_t>(d.used));
        }
    }
    // The end of the last read closes whatever was open. A skip left over here would swallow the
    // first keys of whatever came next.
    EXPECT_EQ(skip, Skip::kNone);
    return out;
}

// A single read is also the last one, so every call made for it runs with the wait already over.
std::vector<int> decode_all(const std::string& bytes) { return decode_reads({bytes}); }

TEST(KeyDecoder, StreamOfKeysAndNoise) {
    // In order: a, Up (0, 72), a paste mark dropped, b, the other paste mark dropped, CR LF as one
    // 13, Alt-x and the euro sign dropped, e acute as 130, a click that adds no code, F12 (0,
    // 134), and a last ESC as 27.
    std::string stream = "a\x1b[A\x1b[200~b\x1b[201~\r\n\x1bx\xe2\x82\xac\xc3\xa9\x1b[<0;3;4M\x1b[24~\x1b";
    EXPECT_EQ(decode_all(stream), (std::vector<int>{'a', 0, 72, 'b', 13, 130, 0, 134, 27}));
}

// However long a sequence, and wherever the reads cut it, none of its bytes comes out as a key.
TEST(KeyDecoder, SequencesCutByReadsAreDroppedWhole) {
    struct Stream {
        const char* name;
        // Commas separate reads, while literals side by side join into one. The splits such as
        // "\x9b" "31m" are needed, because a hex escape takes in every hex digit that follows it
        // and would swallow the 31.
        std::vector<std::string> reads;
        // Most streams end in a letter of their own as a witness: it must come out alone, which
        // shows that dropping went as far as the sequence's last byte and no further.
        std::vector<int> keys;
    };
    // Digits because each would be a plain key if it leaked. The row that uses them three times
    // spreads 3000 over its reads, so the skip has to stay open through several reads in a row,
    // with a semicolon between, until the m ends it.
    const std::string digits(1000, '3');
    // clang-format off
    const std::vector<Stream> streams = {
        {"long CSI, end in the next read", {kLongCsi, "3333~a"}, {'a'}},
        {"very long CSI over many reads", {"\x1b[", digits, digits, ";", digits, "mb"}, {'b'}},
        {"long CSI, then a key", {kLongCsi + "33", "~\x1b[A"}, {0, 72}},
        {"long SS3, end in the next read", {"\x1bO" + std::string(40, '2'), "22Pc"}, {'c'}},
        {"title reply with BEL", {"\x1b]0;Title\x07" "d"}, {'d'}},
        {"title reply over reads", {"\x1b]", "0;a long", " title", "\x07" "e"}, {'e'}},
        {"title reply with ST, cut inside ST", {"\x1b]0;T\x1b", "\\f"}, {'f'}},
        {"long colour reply", {"\x1b]11;rgb:" + digits, digits + "\x1b\\g"}, {'g'}},
        {"mode reports", {"\x1b[?2004;2$y\x1b[2;2$y" "t"}, {'t'}},
        {"mode report cut at its $", {"\x1b[?2004;2$", "yu"}, {'u'}},
        {"mode report cut before its $", {"\x1b[2;2", "$yv"}, {'v'}},
        {"DCS reply", {"\x1bP1$r0;1m\x1b\\h"}, {'h'}},
        {"APC reply", {"\x1b_Gi=31;OK\x1b\\i"}, {'i'}},
        {"PM", {"\x1b^privacy\x1b\\j"}, {'j'}},
        {"SOS", {"\x1bXstart of string\x07k"}, {'k'}},
        {"string holding UTF-8 with a 9C byte", {"\x1b]2;\xe2\x80\x9cq\xe2\x80\x9d\x07l"}, {'l'}},
        {"raw CSI colour", {"\x9b" "31mm"}, {'m'}},
        {"raw CSI cut", {"\x9b" "3", "1mn"}, {'n'}},
        {"raw SS3 Up", {"\x8f" "A"}, {0, 72}},
        {"raw OSC with raw ST", {"\x9d" "0;T\x9co"}, {'o'}},
        {"raw DCS with ESC ST", {"\x90" "1$r\x1b\\p"}, {'p'}},
        {"UTF-8 CSI colour", {"\xc2\x9b" "31mq"}, {'q'}},
        {"UTF-8 CSI cut between its bytes", {"\xc2", "\x9b" "31mr"}, {'r'}},
        {"UTF-8 OSC with C2 ST", {"\xc2\x9d" "0;T\xc2", "\x9cs"}, {'s'}},
        {"UTF-8 SS3 F2", {"\xc2\x8fQ"}, {0, 60}},
        // a string whose end never comes: the player's ESC after the wait is still the Escape key
        {"endless string, then ESC", {"\x1b]0;T", "\x1b"}, {27}},
        {"endless string, then ESC ESC", {"\x1b]0;T", "\x1b\x1b"}, {27, 27}},
    };
    // clang-format on
    for (const Stream& s : streams) EXPECT_EQ(decode_reads(s.reads), s.keys) << s.name;
}

// Every prefix of every sequence either waits, or (once the wait is over) resolves without
// producing a code from the sequence's inner bytes.
TEST(KeyDecoder, PrefixesNeverLeakBytes) {
    for (const Case& c : kCases) {
        // Keeps rows that drop something and start with nothing open, since the calls below start
        // from kNone; the bytes of a "rest of" row would there be read as plain keys. A single
        // byte has no inner bytes to leak.
        if (c.outcome != Outcome::kDropped || c.bytes.size() < 2 || c.before != Skip::kNone) continue;
        // Starts at 1, since an empty prefix asks for more even after the wait and would fail the
        // first check. The full length is included.
        for (std::size_t length = 1; length <= c.bytes.size(); ++length) {
            std::string prefix = c.bytes.substr(0, length);
            // Each call gets its own state, fresh for every prefix. With a shared one, the waiting
            // call on a long CSI would leave kCsi open, and the second call would then start in
            // the middle of a sequence.
            Skip skip_waiting = Skip::kNone, skip_done = Skip::kNone;
            Decoded waiting = decode(prefix, false, skip_waiting);
            Decoded done = decode(prefix, true, skip_done);
            EXPECT_NE(done.outcome, Outcome::kNeedMore) << c.name << " prefix " << length;
            // For "\x1bx" the prefix of one byte is the Escape key, which is right once the wait
            // is over; the prefix of two must be dropped. Any longer prefix that gives a key has
            // let an inner byte out.
            if (done.outcome == Outcome::kKey) {
                // only a lone ESC, or a sequence broken off before the byte that broke it
                EXPECT_EQ(prefix, "\x1b") << c.name << " prefix " << length;
            }
            if (waiting.outcome == Outcome::kDropped) {
                // The count may be smaller than the prefix, as when an OSC uses 2 bytes and leaves
                // the rest to the skip, but it can never cover bytes that have not arrived.
                EXPECT_LE(waiting.used, static_cast<int>(length));
            }
        }
    }
}

// With the wait not over, a sequence that never ends must still be dropped as it comes; otherwise
// the reader's buffer would grow with every read and no key behind it would get through.
TEST(KeyDecoder, EndlessSequenceIsDroppedNotAwaited) {
    std::string noise = "\x1b[" + std::string(100, '1');
    Skip skip = Skip::kNone;
    Decoded d = decode(noise, false, skip);
    EXPECT_EQ(d.outcome, Outcome::kDropped);
    // ESC, the bracket and 100 digits, all taken in one call, so that no digit stays in the buffer
    // to be read as a key. The open kCsi then covers the digits still to come.
    EXPECT_EQ(d.used, 102);
    EXPECT_EQ(skip, Skip::kCsi);
}

}  // namespace
