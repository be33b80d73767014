// The golden files: screens written out as text, read back and compared row by row. A file is a
// heading line, then one line per row between bars ("|...|", so that blanks at the end of a row
// stay seen), for the characters and again for the colours, then the cursor's line.
#include "support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/cp437.h"

namespace support {

namespace {

constexpr const char* kCodes = "0123456789abcdefghijklmnopqrstuv";  // colour + 16 when blinking

// A PC colour (0-15) and its blink as one code; '?' outside that range.
char ColourCode(int colour, bool blink) {
    if (colour < 0 || colour > 15) return '?';
    return kCodes[colour + (blink ? 16 : 0)];
}

std::string Utf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string CursorLine(int col, int row, bool visible) {
    return "cursor: column " + std::to_string(col) + ", row " + std::to_string(row) +
           (visible ? ", shown\n" : ", hidden\n");
}

// The glyphs of a line of UTF-8, one string each, so that columns count characters and not bytes.
std::vector<std::string> Glyphs(const std::string& line) {
    std::vector<std::string> glyphs;
    for (std::size_t i = 0; i < line.size();) {
        auto lead = static_cast<unsigned char>(line[i]);
        std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        glyphs.push_back(line.substr(i, n));
        i += n;
    }
    return glyphs;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The column ruler over a row drawn between bars: a digit at every tenth column, a dot between.
std::string Ruler(std::size_t columns) {
    std::string ruler = " ";
    for (std::size_t c = 1; c <= columns; ++c)
        ruler += c % 10 == 0 ? static_cast<char>('0' + c / 10 % 10) : c % 5 == 0 ? ':' : '.';
    return ruler;
}

// One differing line: where it stands (the heading of its block and its row in it), expected and
// got, and a caret under each column that differs.
std::string LineDiff(const std::string& where, const std::string& want, const std::string& got) {
    std::vector<std::string> a = Glyphs(want), b = Glyphs(got);
    std::size_t width = std::max(a.size(), b.size());
    std::string carets;
    std::string columns;
    for (std::size_t i = 0; i < width; ++i) {
        bool same = i < a.size() && i < b.size() && a[i] == b[i];
        carets += same ? ' ' : '^';
        // Inside the bars, column i stands for screen column i (the bar is column 0).
        if (!same && i > 0 && i + 1 < width) columns += (columns.empty() ? "" : " ") + std::to_string(i);
    }
    std::string out = where + (columns.empty() ? "" : ", columns " + columns) + ":\n";
    out += "             " + Ruler(width > 2 ? width - 2 : 0) + "\n";
    out += "  expected:  " + want + "\n";
    out += "  got:       " + got + "\n";
    out += "             " + carets + "\n";
    return out;
}

}  // namespace

std::string ScreenImage(const plat::Screen& screen) {
    std::string chars = "characters\n";
    std::string colours = "colours: 0-9 a-f the PC colour 0 to 15; g-v that colour blinking (g = 0 ... v = 15)\n";
    for (int row = 1; row <= plat::kRows; ++row) {
        chars += '|';
        colours += '|';
        for (int col = 1; col <= plat::kColumns; ++col) {
            const plat::Cell& cell = screen.at(col, row);
            chars += plat::cp437::utf8(cell.ch);
            colours += (cell.attr & 0x70) != 0 ? '?' : ColourCode(cell.attr & 15, (cell.attr & 128) != 0);
        }
        chars += "|\n";
        colours += "|\n";
    }
    return chars + colours + CursorLine(screen.cursor_col(), screen.cursor_row(), screen.cursor_visible());
}

std::string TerminalImage(const Vt& vt, int cols, int rows, const std::string& note) {
    std::string chars = "characters (" + note + ")\n";
    std::string colours =
        "colours: 0-9 a-f the PC colour 0 to 15; g-v that colour blinking; - the terminal's default; "
        "blank cells none\n";
    for (int row = 1; row <= rows; ++row) {
        chars += '|';
        colours += '|';
        for (int col = 1; col <= cols; ++col) {
            const Vt::Cell& cell = vt.at(col, row);
            bool blank = cell.ch == U' ' || cell.ch == 0 || cell.ch == 0xA0;
            chars += Utf8(cell.ch);
            if (cell.bg > 0)
                colours += '?';
            else if (blank)
                colours += ' ';
            else
                colours += cell.fg < 0 ? '-' : ColourCode(cell.fg, cell.blink);
        }
        chars += "|\n";
        colours += "|\n";
    }
    return chars + colours + CursorLine(vt.cursor_col(), vt.cursor_row(), vt.cursor_visible());
}

std::string CompareGolden(const std::string& path, const std::string& image) {
    if (std::getenv(kRegenerateGolden) != nullptr) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << image;
        out.close();
        if (!out) return "could not write " + path;
        std::cerr << "[ golden ] wrote " << path << "\n";
        return "";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + " is missing: tools/regen-golden.sh writes it";
    std::ostringstream stored;
    stored << in.rdbuf();
    if (stored.str() == image) return "";

    std::vector<std::string> want = Lines(stored.str()), got = Lines(image);
    std::string out = path +
                      " differs from the screen (tools/regen-golden.sh writes it again after an "
                      "intended change):\n";
    std::string heading;
    int row = 0;
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string& w = i < want.size() ? want[i] : std::string("(no line)");
        const std::string& g = i < got.size() ? got[i] : std::string("(no line)");
        bool is_row = !w.empty() && w[0] == '|';
        if (is_row) {
            ++row;
        } else {
            heading = w.substr(0, w.find_first_of(":("));
            while (!heading.empty() && heading.back() == ' ') heading.pop_back();
            row = 0;
        }
        if (w == g) continue;
        out += is_row ? LineDiff(heading + ", row " + std::to_string(row), w, g)
                      : "line " + std::to_string(i + 1) + ":\n  expected:  " + w + "\n  got:       " + g + "\n";
    }
    return out;
}

}  // namespace support
