// The lenient number reader shared by the loaders of the settings, the top-ten tables and the board
// files.
#include "core/numberreader.h"

namespace {

bool Skipped(char c, Leading leading) {
    if (c == ' ') return true;
    return leading == Leading::kWhiteSpace && c >= '\t' && c <= '\r';
}

}  // namespace

std::int16_t ReadNumber(std::string_view text, Leading leading) {
    std::size_t at = 0;
    while (at < text.size() && Skipped(text[at], leading)) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > 32768) value = 32768;  // one past the top, so that -32768 stays reachable
    }
    if (negative) value = -value;
    if (value > INT16_MAX) value = INT16_MAX;
    return static_cast<std::int16_t>(value);
}
