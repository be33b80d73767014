// The click-to-key table, read off the screen's contents. Each kind of target is recognised by text
// that only its screen shows, so that a click elsewhere keeps no meaning: the board's lights by the
// grid's frame corners and each light's label in its place; the main menu by its heading and the
// "digit - text" lines under it; the ENTER prompt and the yes-or-no question by their words.
#include "platform/pointer.h"

#include <string>
#include <string_view>

namespace plat::pointer {

namespace {

constexpr int kEnter = 13;

// The board screen's grid: 6 x 6 lights, each three cells wide ("block, label, block"), inside a
// single-line frame whose corners stand at (23, 5) and (59, 19).
constexpr std::string_view kLabels = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kFrameLeft = 23;
constexpr int kFrameTop = 5;
constexpr int kFrameRight = 59;
constexpr int kFrameBottom = 19;
constexpr std::uint8_t kTopLeft = 218;
constexpr std::uint8_t kTopRight = 191;
constexpr std::uint8_t kBottomLeft = 192;
constexpr std::uint8_t kBottomRight = 217;
constexpr int LightColumn(int x) { return 6 * x + 19; }  // the light's first cell, x from 1
constexpr int LightRow(int y) { return 2 * y + 5; }

// The main menu: its heading, and its choices' lines from row 3 to row 21.
constexpr std::string_view kMenuHeading = "MAIN MENU";
constexpr int kMenuHeadingColumn = 35;
constexpr int kMenuFirstRow = 3;
constexpr int kMenuLastRow = 21;

constexpr std::string_view kEnterPrompt = "Press ENTER to continue . . .";
constexpr std::string_view kYesNo = "(y/n)";

bool OnBoardScreen(const Screen& screen) {
    return screen.at(kFrameLeft, kFrameTop).ch == kTopLeft && screen.at(kFrameRight, kFrameTop).ch == kTopRight &&
           screen.at(kFrameLeft, kFrameBottom).ch == kBottomLeft &&
           screen.at(kFrameRight, kFrameBottom).ch == kBottomRight;
}

// The label of the light that covers (col, row), or 0 when none does.
int LightAt(const Screen& screen, int col, int row) {
    if (!OnBoardScreen(screen)) return 0;
    for (int y = 1; y <= 6; ++y) {
        if (row != LightRow(y)) continue;
        for (int x = 1; x <= 6; ++x) {
            int first = LightColumn(x);
            if (col < first || col > first + 2) continue;
            char label = kLabels[static_cast<std::size_t>((y - 1) * 6 + x - 1)];
            return screen.at(first + 1, row).ch == static_cast<std::uint8_t>(label) ? label : 0;
        }
    }
    return 0;
}

// The last column of a row that is not blank, 0 for a blank row.
int LastUsed(const std::string& text) {
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? 0 : static_cast<int>(end) + 1;
}

// The digit of the menu choice whose line covers (col, row), or 0 when none does.
int MenuChoiceAt(const Screen& screen, int col, int row) {
    if (row < kMenuFirstRow || row > kMenuLastRow) return 0;
    std::string heading = screen.row_text(1);
    if (heading.compare(kMenuHeadingColumn - 1, kMenuHeading.size(), kMenuHeading) != 0) return 0;
    std::string line = screen.row_text(row);
    if (line[0] < '0' || line[0] > '9' || line.compare(1, 3, " - ") != 0) return 0;
    return col <= LastUsed(line) ? line[0] : 0;
}

// Whether (col, row) lies on the words of the ENTER prompt.
bool OnEnterPrompt(const Screen& screen, int col, int row) {
    std::string line = screen.row_text(row);
    std::size_t at = line.find(kEnterPrompt);
    if (at == std::string::npos) return false;
    int first = static_cast<int>(at) + 1;
    return col >= first && col < first + static_cast<int>(kEnterPrompt.size());
}

// 'y' or 'n' when (col, row) is that letter of a "(y/n)" question, else 0.
int YesNoAt(const Screen& screen, int col, int row) {
    std::string line = screen.row_text(row);
    std::size_t at = line.find(kYesNo);
    if (at == std::string::npos) return 0;
    int open = static_cast<int>(at) + 1;  // the column of '('
    if (col == open + 1) return 'y';
    if (col == open + 3) return 'n';
    return 0;
}

}  // namespace

std::vector<int> keys_at(const Screen& screen, int col, int row) {
    if (col < 1 || col > kColumns || row < 1 || row > kRows) return {};
    if (int label = LightAt(screen, col, row)) return {label};
    if (int digit = MenuChoiceAt(screen, col, row)) return {digit};
    if (OnEnterPrompt(screen, col, row)) return {kEnter};
    if (int answer = YesNoAt(screen, col, row)) return {answer};
    return {};
}

}  // namespace plat::pointer
