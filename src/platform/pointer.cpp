// The click-to-key table, read off the cells' tags alone: the screens themselves say where their
// targets are, so nothing here knows a screen's text or layout.
#include "platform/pointer.h"

namespace plat::pointer {

std::vector<int> keys_at(const Screen& screen, int col, int row) {
    if (col < 1 || col > kColumns || row < 1 || row > kRows) return {};
    const Tag& tag = screen.at(col, row).tag;
    return std::vector<int>(tag.keys.begin(), tag.keys.begin() + tag.count);
}

std::vector<int> key_map(const Screen& screen) {
    std::vector<int> map;
    map.reserve(static_cast<std::size_t>(kColumns * kRows));
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            const Tag& tag = screen.at(col, row).tag;
            map.push_back(tag.count > 0 ? tag.keys[0] : 0);
        }
    }
    return map;
}

}  // namespace plat::pointer
