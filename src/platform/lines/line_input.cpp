// Lines into keys: line ends into ENTER, UTF-8 into the PC's codes, the line each key belongs to.
#include "platform/line_input.h"

#include <cstdint>

#include "platform/cp437.h"

namespace plat::lines {

namespace {

// How many bytes a UTF-8 character that begins with lead has; 0 for a byte that begins none.
int Utf8Length(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The code point of a whole UTF-8 character, or -1 when its bytes do not make one.
long Utf8Point(const std::string& bytes) {
    auto lead = static_cast<std::uint8_t>(bytes[0]);
    long point = bytes.size() == 2 ? lead & 0x1F : bytes.size() == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        auto next = static_cast<std::uint8_t>(bytes[i]);
        if ((next & 0xC0) != 0x80) return -1;
        point = point << 6 | (next & 0x3F);
    }
    return point;
}

}  // namespace

void LineInput::push(int code) {
    keys_.push_back({code, !line_begun_});
    line_begun_ = code != kEnter;
}

int LineInput::take_key() {
    int code = keys_.front().code;
    keys_.pop_front();
    return code;
}

void LineInput::arrived(std::string_view bytes) {
    for (char c : bytes) {
        auto byte = static_cast<std::uint8_t>(c);
        bool cr = after_cr_;
        after_cr_ = byte == '\r';
        if (byte == '\n' && cr) continue;  // CR LF: the CR was the line's end
        if (byte == '\n' || byte == '\r') {
            partial_.clear();
            push(kEnter);
            continue;
        }
        if (!utf8_ || (byte < 0x80 && partial_.empty())) {
            push(byte);
            continue;
        }
        if (partial_.empty()) {
            if (Utf8Length(byte) == 0) continue;  // not the start of a character: no key
            partial_.push_back(c);
            continue;
        }
        if ((byte & 0xC0) != 0x80) {  // a character cut short: dropped, and this byte starts afresh
            partial_.clear();
            if (byte < 0x80) {
                push(byte);
            } else if (Utf8Length(byte) != 0) {
                partial_.push_back(c);
            }
            continue;
        }
        partial_.push_back(c);
        auto lead = static_cast<std::uint8_t>(partial_[0]);
        if (static_cast<int>(partial_.size()) < Utf8Length(lead)) continue;
        long point = Utf8Point(partial_);
        partial_.clear();
        int code = point < 0 ? -1 : cp437::from_unicode(static_cast<char32_t>(point));
        if (code >= 0) push(code);
    }
}

}  // namespace plat::lines
