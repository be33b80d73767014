// The board screen: the panel of the current mode, the lives row, the red frame, the 36 cells in
// their OFF look and the "LAST MOVE: " label, and afterwards every field the modes fill in: the
// values behind the panel's labels, the last move, the life marks, the legends, the practice hint
// and the GAME OVER ending. The cells change afterwards only through the grid's Update.
#include <cstdio>
#include <string>

#include "board/boardscreen.h"
#include "board/grid.h"
#include "board/rule.h"
#include "core/console.h"
#include "core/patterns.h"
#include "core/state.h"
#include "platform/platform.h"
#include "store/settings.h"

namespace {

constexpr char kTopLeft = static_cast<char>(218);
constexpr char kTopRight = static_cast<char>(191);
constexpr char kBottomLeft = static_cast<char>(192);
constexpr char kBottomRight = static_cast<char>(217);
constexpr char kLine = static_cast<char>(196);
constexpr char kSide = static_cast<char>(179);
constexpr char kOmega = static_cast<char>(234);

constexpr int kFrameColour = 4;
constexpr int kTitleColour = 3;
constexpr int kMostMarks = 9;  // marks at columns 62 to 78, each with its blank; column 80 stays free
constexpr int kMarksColumn = 62;
constexpr int kLivesRow = 25;
constexpr int kLivesWidth = 2 * kMostMarks;  // columns 62 to 79: the marks, or one mark and the count

struct Place {
    int col;
    int row;
};

Place Where(Field field) {
    switch (field) {
    case Field::kScore: return {67, 1};
    case Field::kMoves:
    case Field::kDepth: return {67, 2};
    case Field::kUsed: return {57, 3};
    case Field::kBest: return {57, 4};
    case Field::kChampion: return {57, 20};
    default: break;
    }
    return {67, 2};
}

// To the field, with its tag current for what is written there.
void MoveTo(Field field) {
    Place at = Where(field);
    plat::move_cursor(at.col, at.row);
    plat::set_tag(FieldTag(field));
}

// The field's first cell takes its tag before anything is written there, so that its label leads to
// it even while it is empty: the tag alone, the cursor left at the field.
void TagPlace(Field field) {
    MoveTo(field);
    plat::tag_cells(0, 1);
    plat::clear_tag();
}

// A value printed with its field's tag; the plain labels around it keep none.
void Tagged(Field field, int value) {
    plat::set_tag(FieldTag(field));
    plat::con_printf("%d", value);
    plat::clear_tag();
}

// The panel's line that names the key that leaves the board: a click on it stands for that key.
void Leave(const char* text) {
    plat::set_tag(plat::prompt_tag('.'));
    plat::con_printf("%s", text);
    plat::clear_tag();
}

void Panel() {
    switch (mode) {
    case 1:
    case 2:
        plat::move_cursor(1, 1);
        plat::con_printf("Level: ");
        Tagged(Field::kLevel, levels);
        plat::move_cursor(1, 3);
        Leave("----press '.' to exit----");
        plat::move_cursor(50, 2);
        plat::con_printf("Remaining Moves: ");
        break;
    case 3:
        plat::move_cursor(1, 3);
        Leave("----press '.' when done----");
        plat::move_cursor(50, 2);
        plat::con_printf("          Depth: ");
        break;
    case 4:
        plat::move_cursor(1, 3);
        Leave("----press '.' when done----");
        plat::move_cursor(50, 2);
        plat::con_printf("WILDCAT MODE");
        break;
    case 5:
        plat::move_cursor(1, 3);
        Leave("----press '.' to exit----");
        plat::move_cursor(40, 3);
        plat::con_printf("     Moves Used: ");
        plat::move_cursor(40, 4);
        plat::con_printf("     Best Score: ");
        plat::move_cursor(40, 20);
        plat::con_printf("       Champion: ");
        break;
    default: break;
    }
    if (mode == 1) {
        plat::move_cursor(50, 1);
        plat::con_printf("          Score: ");
        Tagged(Field::kScore, score);
    }
}

// With no lives the twelve blanks go wherever the panel left the cursor. Behind a long score on
// row 1 they stop at column 80 instead of wrapping onto row 2.
void NoLives() {
    int count = 12;
    if (mode == 1) {
        int column = 67 + std::snprintf(nullptr, 0, "%d", score);
        if (column + count > 81) count = column > 80 ? 0 : 81 - column;
    }
    plat::std_printf("%s", std::string(count, ' ').c_str());
}

// The frame around the lights: a blank column and a blank row between it and the outer lights, so
// its corners stand at (23, 5) and (59, 19).
void Frame() {
    constexpr int kLeft = LightColumn(1) - 2;
    constexpr int kRight = LightColumn(6) + 4;
    constexpr int kTop = LightRow(1) - 2;
    constexpr int kBottom = LightRow(6) + 2;
    plat::set_colour(kFrameColour);
    std::string line(kRight - kLeft - 1, kLine);
    std::string inside(kRight - kLeft - 1, ' ');
    plat::move_cursor(kLeft, kTop);
    plat::con_printf("%c%s%c", kTopLeft, line.c_str(), kTopRight);
    plat::move_cursor(kLeft, kBottom);
    plat::con_printf("%c%s%c", kBottomLeft, line.c_str(), kBottomRight);
    for (int row = kTop + 1; row < kBottom; ++row) {
        plat::move_cursor(kLeft, row);
        plat::con_printf("%c%s%c", kSide, inside.c_str(), kSide);
    }
}

// Every cell OFF, and the three blanks between two cells of a row in the OFF colour as well.
void Cells() {
    for (int y = 1; y <= kGridSide; ++y) {
        for (int x = 1; x <= kGridSide; ++x) {
            DrawCell(y, x, -1);
            if (x < kGridSide) plat::con_printf("   ");
        }
    }
}

// The lives field is every column the marks may take, each cell tagged with the count, so that it
// reads as one field with the count however its marks were drawn or wiped; tags only, the cursor
// left at the field's first column, the lives tag current.
void TagLivesField() {
    plat::move_cursor(kMarksColumn, kLivesRow);
    plat::set_tag(FieldTag(Field::kLives, lives));
    plat::tag_cells(0, kLivesWidth);
}

}  // namespace

// Up to nine lives, one mark per life at column 60 + 2k. From ten lives on the row would run past
// column 80 and scroll the screen, so it shows one mark and the count instead ("x12"), after
// blanking every column the nine marks may have used.
void ShowLives() {
    if (lives == 0) return;
    plat::clear_tag();
    plat::move_cursor(55, kLivesRow);
    plat::con_printf("Lives: ");
    TagLivesField();
    if (lives > kMostMarks) {
        std::string blanks(18, ' ');
        plat::std_printf("%s%s", blanks.c_str(), std::string(18, '\b').c_str());
        plat::std_printf("%c x%d", kOmega, lives);
    } else {
        plat::std_printf("            \b\b\b\b\b\b\b\b\b\b\b\b");
        for (int k = 1; k <= lives; ++k) plat::std_printf("%c ", kOmega);
    }
    plat::clear_tag();
}

void DisplayBoard() {
    plat::set_colour(kLabelColour);
    plat::clear_tag();
    Panel();
    if (lives != 0)
        ShowLives();
    else
        NoLives();
    // The panel's fields take their places after the lives (whose blanks, with no lives, run over
    // them), so that each label leads to its field while it is empty: the depth shows from the first
    // press on, the remaining moves once the board is dealt, a saved board's fields once it is read.
    if (mode == 1 || mode == 2) TagPlace(Field::kMoves);
    if (mode == 3) TagPlace(Field::kDepth);
    if (mode == 5) {
        TagPlace(Field::kUsed);
        TagPlace(Field::kBest);
        TagPlace(Field::kChampion);
    }
    Frame();
    Cells();
    plat::set_colour(kLabelColour);
    plat::move_cursor(65, 19);
    plat::con_printf("LAST MOVE: ");
    // The place of the last move is its field before the first press too, so that the label leads
    // to it: the cell's tag alone, the cursor staying behind the label.
    plat::set_tag(FieldTag(Field::kLastMove));
    plat::tag_cells(1, 1);
    plat::clear_tag();
}

void ShowValue(Field field, int blanks, std::int16_t value, int colour) {
    const auto count = static_cast<std::size_t>(blanks);
    std::string back = std::string(count, ' ') + std::string(count, '\b');
    MoveTo(field);
    if (colour == kPlain) {
        plat::std_printf("%s%d", back.c_str(), value);
    } else {
        plat::set_colour(colour);
        plat::con_printf("%s%d", back.c_str(), value);
    }
    plat::clear_tag();
}

void ShowText(Field field, const char* text) {
    MoveTo(field);
    plat::tag_cells(0, 1);  // an empty text leaves the field's place all the same
    plat::std_printf("%s", text);
    plat::clear_tag();
}

void ClearValue(Field field, int blanks, int colour) {
    MoveTo(field);
    plat::set_colour(colour);
    plat::con_printf("%s", std::string(static_cast<std::size_t>(blanks), ' ').c_str());
    plat::clear_tag();
}

void ShowLastMove(char label) {
    plat::move_cursor(77, 19);
    plat::set_tag(FieldTag(Field::kLastMove));
    plat::std_printf(" \b%c", label);
    plat::clear_tag();
}

void ShowLifeMark(int n, int colour) {
    if (n < 1 || n > kMostMarks) return;
    TagLivesField();
    plat::move_cursor(60 + 2 * n, kLivesRow);
    plat::set_colour(colour);
    plat::con_printf("%c ", kOmega);
    plat::clear_tag();
}

// The blanks keep the colour of the mark they wipe; the blinking colour is set first all the same,
// as the lost life was last drawn in it.
void WipeLifeMark(int n) {
    if (n < 1 || n > kMostMarks) return;
    TagLivesField();
    plat::move_cursor(60 + 2 * n, kLivesRow);
    plat::set_colour(kBlinking);
    plat::std_printf("  ");
    plat::clear_tag();
}

// Each swatch is tagged with the light state whose look it shows.
void ShowColourLegend() {
    plat::set_colour(kLabelColour);
    plat::clear_tag();
    plat::move_cursor(1, 8);
    plat::con_printf("ACTIVE COLOURS:");
    for (int k = 1; k <= nocolours && k <= 3; ++k) {
        plat::set_colour(lightcolour[k]);
        plat::move_cursor(5, 8 + 2 * k);
        plat::set_tag(plat::swatch_tag(k));
        plat::con_printf("%c", LightGlyph(k));
    }
    plat::clear_tag();
    plat::set_colour(kLabelColour);
}

// A title longer than 30 characters runs under "ACTIVE COLOURS: ", which is drawn after it.
void ShowBoardTitle(const char* title) {
    plat::clear_tag();
    plat::move_cursor(20, 1);
    plat::set_colour(kTitleColour);
    plat::con_printf("%s", title);
    plat::set_colour(kLabelColour);
    plat::move_cursor(50, 1);
    plat::con_printf("ACTIVE COLOURS: ");
    for (int k = 1; k <= nocolours; ++k) {
        plat::set_colour(lightcolour[k]);
        plat::set_tag(plat::swatch_tag(k));
        plat::con_printf("%c", LightGlyph(k));
        plat::clear_tag();
        plat::con_printf(" ");
    }
    plat::set_colour(kLabelColour);
}

void ShowPar(int par) {
    plat::set_colour(kLabelColour);
    plat::move_cursor(40, 2);
    plat::con_printf("            Par: ");
    Tagged(Field::kPar, par);
}

void ShowHintLabel() {
    plat::clear_tag();
    plat::move_cursor(62, 8);
    plat::std_printf("Hint: ");
}

void ShowHint(char label) {
    plat::move_cursor(69, 8);
    plat::set_tag(FieldTag(Field::kHint));
    plat::std_printf("%c", label);
    plat::clear_tag();
}

// "GAME OVER" stands in columns 37 to 45 of the message line.
void GameOver() {
    DisplayBoard();
    Statement(22);
    plat::set_colour(kLabelColour);
    plat::std_printf("                                    GAME OVER");
    Pause();
}
