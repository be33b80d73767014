// The describer's sentences: each screen read as lines in reading order (from its parts and its
// untagged text), and a change as the lights that changed and the lines that are new.
#include "platform/describe.h"

#include <algorithm>
#include <tuple>

#include "platform/cp437.h"
#include "platform/parts.h"

namespace plat {

namespace {

constexpr const char* kColourNames[16] = {
    "black",     "blue",       "green",       "cyan",       "red",       "magenta",       "brown",  "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white",
};

// One line of the description, where it stands on the screen.
struct Line {
    int row;
    int col;
    std::string said;
    friend bool operator==(const Line&, const Line&) = default;
};

bool Blank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }
bool Drawing(std::uint8_t ch) { return ch >= 0xB0 && ch <= 0xDF; }  // shades, frames and blocks
bool Wordy(std::uint8_t ch) { return (ch >= '0' && ch <= '9') || ((ch | 32) >= 'a' && (ch | 32) <= 'z') || ch >= 0x80; }

// CP437 text as a reader hears it: UTF-8, frame and block glyphs as blanks, runs of blanks as one.
// Text the screen shows around its values (prose) is also said without a rule of dashes or stars at
// either end, and not at all when no letter or digit is left; a value (a field, what is typed) is said
// as it is.
std::string Spoken(const std::string& cp437, bool prose = true) {
    std::string kept;
    bool words = false;
    for (char c : cp437) {
        auto ch = static_cast<std::uint8_t>(c);
        if (Blank(ch) || Drawing(ch)) ch = ' ';
        if (ch == ' ' && (kept.empty() || kept.back() == ' ')) continue;
        words = words || Wordy(ch);
        kept.push_back(static_cast<char>(ch));
    }
    const char* rules = prose ? "-*=_ " : " ";  // "----press '.' to exit----", a row of stars
    std::size_t first = kept.find_first_not_of(rules);
    if ((prose && !words) || first == std::string::npos) return {};
    kept = kept.substr(first, kept.find_last_not_of(rules) - first + 1);
    std::string out;
    for (char c : kept) out += cp437::utf8(static_cast<std::uint8_t>(c));
    return out;
}

std::string KeyName(char key) {
    switch (key) {
    case '\r': return "ENTER";
    case ' ': return "SPACE";
    case '\b': return "BACKSPACE";
    case '\x1b': return "ESC";
    default: break;
    }
    auto code = static_cast<std::uint8_t>(key);
    if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 32));
    return std::string(cp437::utf8(code));
}

std::string LightSaid(const Part& light) {
    std::string label = Spoken(light.keys, false);
    return label + (light.state == 0 ? " off" : " colour " + std::to_string(light.state));
}

std::string FieldSaid(const Part& field) {
    std::string value = field.value >= 0 ? std::to_string(field.value) : Spoken(field.text, false);
    std::string label = field_label(field.field);
    return label.empty() ? value : label + ": " + value;
}

std::string PromptSaid(const Part& prompt) {
    if (prompt.role == Role::kEntry)
        return "Entry: " + (prompt.text.empty() ? std::string("empty") : Spoken(prompt.text, false));
    std::string said = Spoken(prompt.text);
    if (prompt.keys.empty()) return said;
    said += said.empty() ? "[" : " [";
    for (std::size_t i = 0; i < prompt.keys.size(); ++i) said += (i > 0 ? ", " : "") + KeyName(prompt.keys[i]);
    return said + "]";
}

// The next cell right of col (or left, step -1) on the row that is not blank: its column, or 0.
int NextShown(const Screen& screen, int row, int col, int step) {
    for (col += step; col >= 1 && col <= kColumns; col += step) {
        const Cell& cell = screen.at(col, row);
        if (!Blank(cell.ch) || cell.tag.role != Role::kText) return col;
    }
    return 0;
}

// The untagged text of a row as its runs, columns apart (four blanks and more) as runs apart, said
// in one line (", " between them) until a tagged part stands between. A run that leads to a field (a
// label, "Lives: ") is left out: the field says its own label. A run that leads to swatches takes
// their colours' names ("ACTIVE COLOURS: light red, yellow").
void TextLines(const Screen& screen, int row, std::vector<Line>& lines) {
    int col = 1;
    bool joined = false;  // the next run goes on the line of the one before it
    while (col <= kColumns) {
        const Cell& cell = screen.at(col, row);
        if (cell.tag.role != Role::kText || Blank(cell.ch) || Drawing(cell.ch)) {
            if (cell.tag.role != Role::kText) joined = false;
            ++col;
            continue;
        }
        int first = col;
        int last = col;
        int blanks = 0;
        std::string text;
        for (; col <= kColumns && screen.at(col, row).tag.role == Role::kText && blanks < 4; ++col) {
            std::uint8_t ch = screen.at(col, row).ch;
            bool empty = Blank(ch) || Drawing(ch);
            blanks = empty ? blanks + 1 : 0;
            text.push_back(static_cast<char>(ch));
            if (!empty) last = col;
        }
        text.resize(static_cast<std::size_t>(last - first + 1));
        std::string said = Spoken(text);
        if (said.empty()) continue;
        int next = NextShown(screen, row, last, 1);
        Role after = next == 0 ? Role::kText : screen.at(next, row).tag.role;
        if (after == Role::kField && said.back() == ':') {
            joined = false;
            continue;
        }
        if (after == Role::kSwatch && next - last <= 2) {
            std::string names;
            for (int at = next; at != 0 && screen.at(at, row).tag.role == Role::kSwatch;) {
                names += (names.empty() ? " " : ", ") + std::string(kColourNames[screen.at(at, row).attr & 15]);
                int beyond = NextShown(screen, row, at, 1);
                at = beyond != 0 && beyond - at <= 2 ? beyond : 0;
            }
            said += names;
        }
        if (joined)
            lines.back().said += ", " + said;
        else
            lines.push_back({row, first, said});
        joined = after == Role::kText;
    }
}

// A swatch that no text leads to: "Colour 1: light red". One that text leads to, directly or
// through the swatches beside it, is said with that text.
void SwatchLine(const Screen& screen, const Part& swatch, std::vector<Line>& lines) {
    for (int at = swatch.col;;) {
        int before = NextShown(screen, swatch.row, at, -1);
        if (before == 0 || at - before > 2) break;
        Role role = screen.at(before, swatch.row).tag.role;
        if (role == Role::kText) return;
        if (role != Role::kSwatch) break;
        at = before;
    }
    lines.push_back({swatch.row, swatch.col,
                     "Colour " + std::to_string(swatch.state) + ": " + kColourNames[swatch.colour]});
}

// Every line of the screen but the lights', in reading order.
std::vector<Line> Lines(const Screen& screen, const Parts& parts) {
    std::vector<Line> lines;
    for (int row = 1; row <= kRows; ++row) TextLines(screen, row, lines);
    for (const Part& swatch : parts.swatches) SwatchLine(screen, swatch, lines);
    for (const Part& field : parts.fields) lines.push_back({field.row, field.col, FieldSaid(field)});
    for (const Part& choice : parts.choices) lines.push_back({choice.row, choice.col, Spoken(choice.text)});
    for (const Part& prompt : parts.prompts) lines.push_back({prompt.row, prompt.col, PromptSaid(prompt)});
    std::erase_if(lines, [](const Line& line) { return line.said.empty(); });
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return std::tie(a.row, a.col) < std::tie(b.row, b.col); });
    return lines;
}

std::vector<std::string> Said(const std::vector<Line>& lines) {
    std::vector<std::string> out;
    for (const Line& line : lines) out.push_back(line.said);
    return out;
}

// Whether more than half of the cells that show anything on either screen show something else now.
bool NewScreen(const Screen& before, const Screen& after) {
    int shown = 0;
    int changed = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            const Cell& a = before.at(col, row);
            const Cell& b = after.at(col, row);
            bool blank_a = Blank(a.ch);
            bool blank_b = Blank(b.ch);
            if (blank_a && blank_b) continue;
            ++shown;
            if (blank_a != blank_b || a.ch != b.ch || a.attr != b.attr) ++changed;
        }
    }
    return 2 * changed > shown;
}

}  // namespace

std::vector<std::string> describe_screen(const Screen& screen) {
    Parts parts = read_parts(screen);
    std::vector<Line> lines = Lines(screen, parts);
    if (!parts.lights.empty()) {
        std::string lit;
        for (const Part& light : parts.lights)
            if (light.state != 0) lit += (lit.empty() ? "" : ", ") + LightSaid(light);
        Line line{parts.lights.front().row, parts.lights.front().col,
                  lit.empty() ? "All lights off" : "Lights on: " + lit};
        auto at = std::find_if(lines.begin(), lines.end(),
                               [&](const Line& l) { return std::tie(l.row, l.col) > std::tie(line.row, line.col); });
        lines.insert(at, line);
    }
    return Said(lines);
}

std::vector<std::string> describe_change(const Screen& before, const Screen& after) {
    if (NewScreen(before, after)) return describe_screen(after);
    Parts was = read_parts(before);
    Parts now = read_parts(after);
    std::vector<std::string> out;
    std::string lights;
    for (const Part& light : now.lights) {
        auto old = std::find_if(was.lights.begin(), was.lights.end(),
                                [&](const Part& p) { return p.keys == light.keys; });
        if (old != was.lights.end() && old->state == light.state) continue;
        lights += (lights.empty() ? "" : ", ") + LightSaid(light);
    }
    if (!lights.empty()) out.push_back(lights);
    std::vector<Line> said = Lines(before, was);
    for (const Line& line : Lines(after, now))
        if (std::find(said.begin(), said.end(), line) == said.end()) out.push_back(line.said);
    return out;
}

}  // namespace plat
