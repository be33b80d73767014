// The click-to-key table, read off the cells' tags alone: the screens themselves say where their
// targets are, so nothing here knows a screen's text or layout.
#include "platform/pointer.h"

namespace plat::pointer {

std::vector<int> keys_at(const Screen& screen, int col, int row) {
    if (col < 1 || col > kColumns || row < 1 || row > kRows) return {};
    const Tag& tag = screen.at(col, row).tag;
    return std::vector<int>(tag.keys.begin(), tag.keys.begin() + tag.count);
}

}  // namespace plat::pointer
