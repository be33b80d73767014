// UTF-8 lines into the bytes written: kept as they are, or each character made one ASCII byte
// through the PC's character set.
#include "platform/line_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace plat::lines {

namespace {

// The ASCII look-alike of a character beyond ASCII: that of the PC glyph it is, else '?'.
char AsciiOf(char32_t point) {
    for (int code = 1; code < 256; ++code)
        if (code >= 128 || code < 32 || code == 127)
            if (cp437::to_unicode(static_cast<std::uint8_t>(code)) == point)
                return cp437::ascii(static_cast<std::uint8_t>(code));
    return '?';
}

void AppendAscii(std::string& out, std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto lead = static_cast<std::uint8_t>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t point = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
        std::size_t n = 1;
        for (; n < length && i + n < utf8.size(); ++n) {
            auto next = static_cast<std::uint8_t>(utf8[i + n]);
            if ((next & 0xC0) != 0x80) break;
            point = point << 6 | (next & 0x3F);
        }
        out += length == 1 || n < length ? '?' : AsciiOf(point);
        i += n;
    }
}

}  // namespace

std::string line_bytes(const std::vector<std::string>& lines, bool utf8, std::string_view line_end) {
    std::string out;
    for (const std::string& line : lines) {
        std::string clean;
        for (char c : line)
            if (static_cast<std::uint8_t>(c) >= 0x20 || c == '\t') clean += c == 0x7F ? ' ' : c;
        if (utf8)
            out += clean;
        else
            AppendAscii(out, clean);
        out += line_end;
    }
    return out;
}

}  // namespace plat::lines
