// High-score tables as their files hold them, for tests to lay out and to compare with: entries of a
// name, a level and a score, each on a line of its own ended by CR LF.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace support {

struct Entry {
    std::string name;
    int level;
    int score;
};
using Table = std::vector<Entry>;

std::string TableFile(const Table& table);  // the bytes of the file
// The table the game makes when there is none: "The Champ" ten times, levels 10 down to 1, scores
// (9 - k) x 5 x the colour count.
Table DefaultTable(int colours);
// Ten entries at levels 10 down to 1: names[k] with score(k).
Table Ranked(const std::vector<std::string>& names, const std::function<int(int)>& score);

}  // namespace support
