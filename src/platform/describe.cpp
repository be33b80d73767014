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

// One line of the description: where it stands on the screen (from col to last on row), and where
// it is read (a heading's later rows are read with its first, before the rest of their rows).
struct Line {
    int row;
    int col;
    int last;
    std::string said;
    bool shown = true;  // said for what its cells show (text, a field, a swatch), not for its tag alone
    int read_row = row;
    int read_col = col;
    int read_step = 0;
    bool joins = false;  // a run of text that goes on the line of the run before it
};

bool ReadBefore(const Line& a, const Line& b) {
    return std::tie(a.read_row, a.read_col, a.read_step) < std::tie(b.read_row, b.read_col, b.read_step);
}

bool SamePlace(const Line& a, const Line& b) { return a.row == b.row && a.col == b.col; }
bool SaidAlike(const Line& a, const Line& b) { return SamePlace(a, b) && a.said == b.said; }

bool Blank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }
bool Drawing(std::uint8_t ch) { return ch >= 0xB0 && ch <= 0xDF; }  // shades, frames and blocks
bool Wordy(std::uint8_t ch) { return (ch >= '0' && ch <= '9') || ((ch | 32) >= 'a' && (ch | 32) <= 'z') || ch >= 0x80; }

bool RuleMark(char ch) { return ch == '-' || ch == '*' || ch == '=' || ch == '_'; }
bool Digit(std::uint8_t ch) { return ch >= '0' && ch <= '9'; }

// CP437 text as a reader hears it: UTF-8, frame and block glyphs as blanks, runs of blanks as one.
// Text the screen shows around its values (prose) is also said without a rule (three dashes or stars
// and more) at either end, as in "----press '.' to exit----", and not at all when no letter or digit
// is left; an option's "--" is text. A value (a field, what is typed) is said as it is.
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
    if (prose && !words) return {};
    if (prose) {
        std::size_t lead = 0;
        while (lead < kept.size() && RuleMark(kept[lead])) ++lead;
        if (lead >= 3) kept.erase(0, lead);
        std::size_t tail = 0;
        while (tail < kept.size() && RuleMark(kept[kept.size() - 1 - tail])) ++tail;
        if (tail >= 3) kept.erase(kept.size() - tail);
    }
    std::size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    kept = kept.substr(first, kept.find_last_not_of(' ') - first + 1);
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

// The untagged text of a row as its runs: columns apart (four blanks and more, or three between two
// numbers, as a table's level and score) are runs apart, each going on the line of the run before it
// (", " between them) until a tagged part stands between. A run that leads to a field (a label,
// "Lives: ") is left out: the field says its own label, even while it is empty. A run that leads to
// swatches takes their colours' names ("ACTIVE COLOURS: light red, yellow").
void TextRuns(const Screen& screen, int row, std::vector<Line>& runs) {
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
        for (; col <= kColumns && screen.at(col, row).tag.role == Role::kText; ++col) {
            std::uint8_t ch = screen.at(col, row).ch;
            if (Blank(ch) || Drawing(ch)) continue;
            int blanks = col - last - 1;
            if (blanks >= 4 || (blanks >= 3 && Digit(screen.at(last, row).ch) && Digit(ch))) break;
            last = col;
        }
        col = last + 1;
        std::string text;
        for (int at = first; at <= last; ++at) text.push_back(static_cast<char>(screen.at(at, row).ch));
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
                last = at;
                int beyond = NextShown(screen, row, at, 1);
                at = beyond != 0 && beyond - at <= 2 ? beyond : 0;
            }
            said += names;
        }
        Line run{row, first, last, said};
        run.joins = joined;
        runs.push_back(run);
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
    lines.push_back({swatch.row, swatch.col, swatch.col,
                     "Colour " + std::to_string(swatch.state) + ": " + kColourNames[swatch.colour]});
}

// Whether anything said (a run of text or a part) stands on row between columns from and to.
bool Occupied(const Parts& parts, const std::vector<Line>& runs, int row, int from, int to) {
    for (const Line& run : runs)
        if (run.row == row && run.col <= to && run.last >= from) return true;
    for (const auto* list : {&parts.lights, &parts.swatches, &parts.fields, &parts.choices, &parts.prompts})
        for (const Part& part : *list)
            if (part.row == row && part.col <= to && part.col + part.width - 1 >= from) return true;
    return false;
}

// A heading set in a column of its own ("HIGH SCORES FOR" above "1-COLOUR MODE", beside a row of
// the table): a run alone on its row, with nothing above it, whose text goes on in the rows below
// (each beginning under it, give or take the two columns of a centred line) beside other text. Its
// rows below are read with it, before the text to their left.
void ReadHeadings(const Parts& parts, std::vector<Line>& runs) {
    for (const Line& heading : runs) {
        if (heading.read_step != 0 || heading.col == 1) continue;
        if (Occupied(parts, runs, heading.row, 1, heading.col - 1) ||
            Occupied(parts, runs, heading.row, heading.last + 1, kColumns) ||
            (heading.row > 1 && Occupied(parts, runs, heading.row - 1, heading.col, heading.last)))
            continue;
        int step = 0;
        for (int row = heading.row + 1; row <= kRows; ++row) {
            auto below = std::find_if(runs.begin(), runs.end(), [&](const Line& run) {
                return run.row == row && run.col >= heading.col - 2 && run.col <= heading.last;
            });
            if (below == runs.end() || !Occupied(parts, runs, row, 1, below->col - 1)) break;
            below->read_row = heading.row;
            below->read_col = heading.col;
            below->read_step = ++step;
            below->joins = false;
        }
    }
}

// Every line of the screen but the lights', in reading order.
std::vector<Line> Lines(const Screen& screen, const Parts& parts) {
    std::vector<Line> runs;
    for (int row = 1; row <= kRows; ++row) TextRuns(screen, row, runs);
    ReadHeadings(parts, runs);
    std::vector<Line> lines;
    std::size_t open = 0;  // the line the runs of a row go on, while they join
    for (const Line& run : runs) {
        bool moved = run.read_step != 0;
        if (!moved && run.joins && !lines.empty() && lines[open].row == run.row) {
            lines[open].said += ", " + run.said;
            lines[open].last = run.last;
            continue;
        }
        lines.push_back(run);
        if (!moved) open = lines.size() - 1;
    }
    for (const Part& swatch : parts.swatches) SwatchLine(screen, swatch, lines);
    for (const Part& field : parts.fields)
        lines.push_back({field.row, field.col, field.col + field.width - 1, FieldSaid(field)});
    for (const Part& choice : parts.choices)
        lines.push_back({choice.row, choice.col, choice.col + choice.width - 1, Spoken(choice.text), false});
    for (const Part& prompt : parts.prompts)
        lines.push_back({prompt.row, prompt.col, prompt.col + prompt.width - 1, PromptSaid(prompt), false});
    std::erase_if(lines, [](const Line& line) { return line.said.empty(); });
    std::stable_sort(lines.begin(), lines.end(), ReadBefore);
    return lines;
}

// The labelled fields that showed a value before and are blank now in the place they keep: each as
// its label with "none" (or the number its tag carries: "Lives: 0").
std::vector<Line> GoneBlank(const Parts& was, const Screen& after, const Parts& now) {
    std::vector<Line> lines;
    for (const Part& field : was.fields) {
        std::string label = field_label(field.field);
        if (label.empty()) continue;
        if (std::any_of(now.fields.begin(), now.fields.end(),
                        [&](const Part& p) { return p.field == field.field && p.row == field.row; }))
            continue;
        const Tag& tag = after.at(field.col, field.row).tag;
        if (tag.role != Role::kField || tag.field != field.field) continue;  // gone from the screen
        std::string value = tag.value >= 0 ? std::to_string(tag.value) : "none";
        lines.push_back({field.row, field.col, field.col + field.width - 1, label + ": " + value});
    }
    return lines;
}

// Whether the player sees anything else in the line's cells now (not a tag alone).
bool Changed(const Screen& before, const Screen& after, const Line& line) {
    for (int col = line.col; col <= line.last; ++col) {
        const Cell& a = before.at(col, line.row);
        const Cell& b = after.at(col, line.row);
        bool same_ch = a.ch == b.ch || (Blank(a.ch) && Blank(b.ch));
        if (!same_ch || a.attr != b.attr || a.tag.value != b.tag.value) return true;
    }
    return false;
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
        Line line{parts.lights.front().row, parts.lights.front().col, parts.lights.front().col,
                  lit.empty() ? "All lights off" : "Lights on: " + lit};
        lines.insert(std::upper_bound(lines.begin(), lines.end(), line, ReadBefore), line);
    }
    return Said(lines);
}

// Lines said before in the same place are not said again; nor a line of text or a field whose cells
// look as they did (what was typed into a field that is now plain text); a line that grew where it
// stands says what it gained ("Writing to file . . ." then "A H").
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
    std::vector<Line> lines = Lines(after, now);
    for (const Line& gone : GoneBlank(was, after, now)) lines.push_back(gone);
    std::stable_sort(lines.begin(), lines.end(), ReadBefore);
    for (const Line& line : lines) {
        if (std::any_of(said.begin(), said.end(), [&](const Line& l) { return SaidAlike(l, line); })) continue;
        if (line.shown && !Changed(before, after, line)) continue;
        auto old = std::find_if(said.begin(), said.end(), [&](const Line& l) { return l.shown && SamePlace(l, line); });
        if (line.shown && old != said.end() && line.said.starts_with(old->said + " "))
            out.push_back(line.said.substr(old->said.size() + 1));
        else
            out.push_back(line.said);
    }
    return out;
}

}  // namespace plat
