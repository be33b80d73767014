// The table builder.
#include "support/tables.h"

namespace support {

std::string TableFile(const Table& table) {
    std::string file;
    for (const Entry& e : table)
        file += e.name + "\r\n" + std::to_string(e.level) + "\r\n" + std::to_string(e.score) + "\r\n";
    return file;
}

Table DefaultTable(int colours) {
    // With 3 colours the scores run from 9 x 3 x 5 = 135 down to 0.
    return Ranked(std::vector<std::string>(10, "The Champ"), [colours](int k) { return (9 - k) * colours * 5; });
}

Table Ranked(const std::vector<std::string>& names, const std::function<int(int)>& score) {
    Table table;
    // Ten rows whatever the size of names, which must therefore hold at least ten; k = 0 is level
    // 10.
    for (int k = 0; k < 10; ++k) table.push_back({names[static_cast<std::size_t>(k)], 10 - k, score(k)});
    return table;
}

}  // namespace support
