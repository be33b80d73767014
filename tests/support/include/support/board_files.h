// The board files the suite plays, each as its bytes on disk and the bytes the designer would write
// for the same puzzle (a fresh record: best score 100, no champion): new, won, edited elsewhere, at
// the limits of the designer's title and press list, and a wildcat design.
#pragma once

#include <string>
#include <vector>

namespace support {

struct BoardFile {
    const char* what;
    std::string bytes;     // the file as it stands
    std::string designed;  // the same puzzle as the designer writes it
};

// The bytes of a board file as the designer writes it.
inline std::string DesignedBoard(const std::string& title, char version, char colours, const std::string& presses) {
    return title + "\r\n" + version + colours + presses + " 100\r\n\r\n";
}

inline std::vector<BoardFile> BoardFiles() {
    const std::string cross = DesignedBoard("Cross", '1', '2', "A[A");
    const std::string longest = std::string(40, 'W');
    const std::string every = "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcd";  // all 36 cells
    const std::string deepest = every + "ABC";                          // 39 presses, the designer's most
    std::string high_title;  // every byte a title line may hold, above the printable ones
    for (int c = 128; c < 168; ++c) high_title += static_cast<char>(c);
    return {
        {"the example board", cross, cross},
        {"one colour", DesignedBoard("Cross", '1', '1', "A[B"), DesignedBoard("Cross", '1', '1', "A[B")},
        {"won", "Cross\r\n12A[A 6    Bob                 ", cross},
        {"edited with bare line feeds", "Cross\n12A[A 100\n\n", cross},
        {"an empty press list", DesignedBoard("Empty", '1', '3', ""), DesignedBoard("Empty", '1', '3', "")},
        {"a wildcat design", DesignedBoard("Wild one!", '2', '3', "AA`d"),
         DesignedBoard("Wild one!", '2', '3', "AA`d")},
        {"the longest title and press list", DesignedBoard(longest, '2', '3', deepest),
         DesignedBoard(longest, '2', '3', deepest)},
        {"a title of bytes above 127 with the press list at its most", DesignedBoard(high_title, '1', '3', deepest),
         DesignedBoard(high_title, '1', '3', deepest)},
        {"an edited press list longer than the designer's", DesignedBoard("Long", '1', '2', every + every),
         DesignedBoard("Long", '1', '2', every + every)},
    };
}

}  // namespace support
