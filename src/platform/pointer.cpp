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

bool OnMenuScreen(const Screen& screen) {
    return screen.row_text(1).compare(kMenuHeadingColumn - 1, kMenuHeading.size(), kMenuHeading) == 0;
}

// The label of the light that covers (col, row), or 0 when none does.
int LightAt(const Screen& screen, int col, int row) {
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

// The targets of one row other than lights, found once for all of its cells.
struct RowTargets {
    int menu_digit = 0;  // the row is a main-menu choice's line: its digit, over columns 1..menu_last
    int menu_last = 0;
    int enter_first = 0;  // the ENTER prompt's columns, 0 when the row has none
    int enter_last = 0;
    int yes = 0;  // the columns of the y and the n of "(y/n)", 0 when the row has none
    int no = 0;
};

RowTargets Targets(const std::string& line, int row, bool menu) {
    RowTargets t;
    if (menu && row >= kMenuFirstRow && row <= kMenuLastRow && line[0] >= '0' && line[0] <= '9' &&
        line.compare(1, 3, " - ") == 0) {
        t.menu_digit = line[0];
        t.menu_last = static_cast<int>(line.find_last_not_of(' ')) + 1;
    }
    std::size_t at = line.find(kEnterPrompt);
    if (at != std::string::npos) {
        t.enter_first = static_cast<int>(at) + 1;
        t.enter_last = t.enter_first + static_cast<int>(kEnterPrompt.size()) - 1;
    }
    at = line.find(kYesNo);
    if (at != std::string::npos) {
        t.yes = static_cast<int>(at) + 2;  // just after the '('
        t.no = t.yes + 2;
    }
    return t;
}

// The key of (col, row) on a screen with these targets, 0 for none.
int KeyAt(const Screen& screen, bool board, const RowTargets& t, int col, int row) {
    if (board) {
        if (int label = LightAt(screen, col, row)) return label;
    }
    if (t.menu_digit != 0 && col <= t.menu_last) return t.menu_digit;
    if (t.enter_first != 0 && col >= t.enter_first && col <= t.enter_last) return kEnter;
    if (t.yes != 0 && col == t.yes) return 'y';
    if (t.no != 0 && col == t.no) return 'n';
    return 0;
}

}  // namespace

std::vector<int> keys_at(const Screen& screen, int col, int row) {
    if (col < 1 || col > kColumns || row < 1 || row > kRows) return {};
    RowTargets targets = Targets(screen.row_text(row), row, OnMenuScreen(screen));
    int key = KeyAt(screen, OnBoardScreen(screen), targets, col, row);
    if (key == 0) return {};
    return {key};
}

std::vector<int> key_map(const Screen& screen) {
    std::vector<int> map;
    map.reserve(static_cast<std::size_t>(kColumns * kRows));
    bool board = OnBoardScreen(screen);
    bool menu = OnMenuScreen(screen);
    for (int row = 1; row <= kRows; ++row) {
        RowTargets targets = Targets(screen.row_text(row), row, menu);
        for (int col = 1; col <= kColumns; ++col) map.push_back(KeyAt(screen, board, targets, col, row));
    }
    return map;
}

}  // namespace plat::pointer
