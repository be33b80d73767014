// Board codes, bit by bit, first bit first: the kind (3 bits: (version - 1) * 3 + colours - 1), the
// title's length (6 bits, 0 to 40) and its bytes (8 bits each), the number of presses (groups of 6
// bits, low 5 bits first, the top bit set while more follow), each press (6 bits, the cell number
// less one), then a 24-bit check of everything before it. The bits are written six to a character of
// A-Z a-z 0-9 - _, the last character filled up with zero bits. A code is read back only when every
// field is in range, the check matches and nothing but those zero bits follows it.
#include "board/boardcode.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "board/rule.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int kKindBits = 3;
constexpr int kLengthBits = 6;
constexpr int kByteBits = 8;
constexpr int kGroupBits = 5;  // of a press count's group, beside its continuation bit
constexpr int kPressBits = 6;
constexpr int kCheckBits = 24;

// CRC-24 (polynomial 0x864CFB, start 0xB704CE) over bits, each 0 or 1: any change of up to 24 bits
// in a row is always found, any other one but once in some 16 million.
std::uint32_t Check(const std::vector<int>& bits) {
    std::uint32_t crc = 0xB704CE;
    for (int bit : bits) {
        const bool top = ((crc >> 23) & 1U) != static_cast<std::uint32_t>(bit);
        crc = (crc << 1) & 0xFFFFFF;
        if (top) crc ^= 0x864CFB;
    }
    return crc;
}

class BitWriter {
public:
    void put(std::uint32_t value, int count) {
        for (int k = count - 1; k >= 0; --k) bits.push_back(static_cast<int>((value >> k) & 1U));
    }
    std::vector<int> bits;
};

class BitReader {
public:
    explicit BitReader(std::vector<int> bits) : bits_(std::move(bits)) {}
    // False once the bits have run out; the value is then 0.
    bool take(int count, std::uint32_t* value) {
        *value = 0;
        if (static_cast<std::size_t>(count) > bits_.size() - at_) return false;
        for (int k = 0; k < count; ++k) *value = (*value << 1) | static_cast<std::uint32_t>(bits_[at_++]);
        return true;
    }
    std::size_t at() const { return at_; }
    const std::vector<int>& bits() const { return bits_; }

private:
    std::vector<int> bits_;
    std::size_t at_ = 0;
};

constexpr const char* kDamaged = "the code is damaged, altered or incomplete: its check does not match";

}  // namespace

std::string boardonview;

std::string BoardCode(const BoardHeader& header) {
    BitWriter out;
    out.put(static_cast<std::uint32_t>((header.version - 1) * 3 + header.colours - 1), kKindBits);
    const std::size_t length = std::strlen(header.title);
    out.put(static_cast<std::uint32_t>(length), kLengthBits);
    for (std::size_t k = 0; k < length; ++k) out.put(static_cast<unsigned char>(header.title[k]), kByteBits);
    std::size_t count = header.presslist.size();
    do {
        const std::uint32_t more = count >> kGroupBits != 0 ? 1 : 0;
        out.put(more << kGroupBits | static_cast<std::uint32_t>(count & 31), kGroupBits + 1);
        count >>= kGroupBits;
    } while (count != 0);
    for (char code : header.presslist) out.put(static_cast<std::uint32_t>(CodeLight(code) - 1), kPressBits);
    out.put(Check(out.bits), kCheckBits);
    while (out.bits.size() % 6 != 0) out.bits.push_back(0);
    std::string text;
    for (std::size_t k = 0; k < out.bits.size(); k += 6) {
        int value = 0;
        for (std::size_t b = k; b < k + 6; ++b) value = value << 1 | out.bits[b];
        text += kAlphabet[value];
    }
    return text;
}

const char* DecodeBoard(const std::string& code, BoardHeader* header) {
    if (code.empty()) return "the code is empty";
    if (code.size() > static_cast<std::size_t>(kBoardCodeReadMost)) return "the code is far longer than any board's";
    std::vector<int> bits;
    for (char c : code) {
        const char* at = c == '\0' ? nullptr : std::strchr(kAlphabet, c);
        if (at == nullptr) return "the code holds characters other than A-Z, a-z, 0-9, - and _";
        const int value = static_cast<int>(at - kAlphabet);
        for (int k = 5; k >= 0; --k) bits.push_back((value >> k) & 1);
    }
    BitReader in(std::move(bits));
    std::uint32_t kind = 0;
    std::uint32_t length = 0;
    if (!in.take(kKindBits, &kind) || kind > 5 || !in.take(kLengthBits, &length) ||
        length > static_cast<std::uint32_t>(kTitleMost))
        return kDamaged;
    BoardHeader read{};
    read.version = static_cast<int>(kind / 3) + 1;
    read.colours = static_cast<int>(kind % 3) + 1;
    for (std::uint32_t k = 0; k < length; ++k) {
        std::uint32_t byte = 0;
        // A zero byte or a line end would cut the title line short in the file.
        if (!in.take(kByteBits, &byte) || byte == 0 || byte == '\n') return kDamaged;
        read.title[k] = static_cast<char>(byte);
    }
    read.title[length] = '\0';
    std::size_t count = 0;
    for (int shift = 0;; shift += kGroupBits) {
        std::uint32_t group = 0;
        if (shift > 20 || !in.take(kGroupBits + 1, &group)) return kDamaged;
        count |= static_cast<std::size_t>(group & 31) << shift;
        if ((group >> kGroupBits) == 0) break;
    }
    if (count * kPressBits > in.bits().size()) return kDamaged;
    // A board file the reader would refuse is never made: the reader's own words.
    if (count > static_cast<std::size_t>(kPressListMost)) return "its press list is longer than 1000 presses";
    for (std::size_t k = 0; k < count; ++k) {
        std::uint32_t cell = 0;
        if (!in.take(kPressBits, &cell) || !IsLight(static_cast<int>(cell) + 1)) return kDamaged;
        read.presslist += LightCode(static_cast<int>(cell) + 1);
    }
    const std::vector<int> payload(in.bits().begin(), in.bits().begin() + static_cast<long>(in.at()));
    std::uint32_t check = 0;
    if (!in.take(kCheckBits, &check) || check != Check(payload)) return kDamaged;
    // Only the zero bits that fill up the last character may follow.
    const std::size_t rest = in.bits().size() - in.at();
    std::uint32_t fill = 0;
    if (rest >= 6 || !in.take(static_cast<int>(rest), &fill) || fill != 0) return kDamaged;
    read.crlf = true;
    *header = read;
    return nullptr;
}

std::string CodeOfLink(const std::string& text) {
    std::string code = text;
    const std::size_t mark = code.find(kBoardLinkMark);
    if (mark != std::string::npos) code = code.substr(mark + sizeof kBoardLinkMark - 1);
    const std::size_t first = code.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const std::size_t last = code.find_last_not_of(" \t\r\n");
    return code.substr(first, last - first + 1);
}

std::string LinkEndOf(const std::string& text) {
    std::string link = kBoardLinkMark;
    link += CodeOfLink(text);
    return link;
}
