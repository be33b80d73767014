// The reader of the cells' tags: runs of one row become the screen's parts, and the parts become the
// JSON the web page takes. It knows no screen: where each part is, and what it is, come from the
// tags; what each field is called comes from the game (name_field).
#include "platform/parts.h"

#include <array>
#include <cstdio>

#include "platform/cp437.h"

namespace plat {

namespace {

// Reads each row of the screen twice: runs of like tags become the parts, and runs of equal keys
// become the click targets. read_parts drives both passes, with AddPart sorting each run into its
// list by role. The parts keep raw key codes and CP437 text; parts_json turns them into UTF-8 as
// it writes through Members. Field names and labels sit in one table for the whole process, which
// name_field fills and parts_json reads as it writes, so a field must be named before then for its
// label to appear.
struct Naming {
    std::string name;
    std::string label;
};
std::array<Naming, 256>& Namings() {
    // Built on the first call, so a field may be named even while other files' statics are being
    // set up.
    static std::array<Naming, 256> namings;  // by field number
    return namings;
}

// Whether the cell at col continues the run that began with tag `first`.
bool SameRun(const Tag& first, const Tag& tag) {
    if (tag.role != first.role) return false;
    // Role alone decides here, so two prompts with no cell of another role between them become one
    // part.
    if (tag.role == Role::kPrompt || tag.role == Role::kEntry) return true;
    return tag == first;
}

std::string KeysOf(const Tag& tag) { return std::string(tag.keys.begin(), tag.keys.begin() + tag.count); }

std::string Trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    // A text of blanks alone must stop here: substr throws when it starts at npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The first cell's tag and colour speak for the whole run. The place covers the run untrimmed
// while the text is trimmed: cells 10 to 14 holding "  7  " give col 10, width 5 and text "7".
void AddPart(Parts& parts, const Screen& screen, int row, int first, int last) {
    const Tag& tag = screen.at(first, row).tag;
    Part part;
    part.role = tag.role;
    part.field = tag.field;
    part.state = tag.state;
    part.value = tag.role == Role::kField ? tag.value : -1;
    // The low four bits drop the blink: 135 (128 + 7) gives 7.
    part.colour = screen.at(first, row).attr & 15;
    part.col = first;
    part.row = row;
    part.width = last - first + 1;
    std::string text;
    for (int col = first; col <= last; ++col) {
        const Cell& cell = screen.at(col, row);
        text.push_back(cell.ch == 0 || cell.ch == 255 ? ' ' : static_cast<char>(cell.ch));
        // A prompt's keys: each cell's own that are not already named, in order.
        if (tag.role == Role::kPrompt)
            for (char key : KeysOf(cell.tag))
                if (part.keys.find(key) == std::string::npos) part.keys.push_back(key);
    }
    part.text = Trimmed(text);
    // An entry's cells may differ in their tags too, but only the first cell's keys are taken.
    if (tag.role != Role::kPrompt) part.keys = KeysOf(tag);
    switch (tag.role) {
    case Role::kLight: parts.lights.push_back(part); break;
    case Role::kSwatch: parts.swatches.push_back(part); break;
    case Role::kChoice: parts.choices.push_back(part); break;
    case Role::kPrompt:
    case Role::kEntry: parts.prompts.push_back(part); break;
    case Role::kField:
        // Only a field is dropped when blank; a light, swatch, choice or prompt is listed even
        // without text.
        if (!part.text.empty()) parts.fields.push_back(part);
        break;
    case Role::kText: break;
    }
}

// Compares keys and not roles, so targets need not match parts: a prompt with y on cells 5 to 7,
// nothing on 8 and n on 9 is one part but two targets, at col 5 width 3 and col 9 width 1. Runs
// never join across rows.
void AddTargets(Parts& parts, const Screen& screen, int row) {
    int col = 1;
    while (col <= kColumns) {
        const Tag& tag = screen.at(col, row).tag;
        int end = col;
        while (end < kColumns && KeysOf(screen.at(end + 1, row).tag) == KeysOf(tag)) ++end;
        if (tag.count > 0) parts.targets.push_back({KeysOf(tag), col, row, end - col + 1, 1});
        col = end + 1;
    }
}

// Each key code as the character of that number: below 128 its own byte, above as UTF-8.
std::string KeysUtf8(const std::string& keys) {
    std::string out;
    for (char c : keys) {
        auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            out += c;
        } else {
            // A code is at most 255, so two bytes are enough: 200 (0xC8) becomes 0xC3 0x88.
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// Goes through the character set, where KeysUtf8 keeps the number: byte 130 is é as text but
// U+0082 as a key.
std::string TextUtf8(const std::string& text) {
    std::string out;
    for (char c : text) out += c == ' ' ? std::string_view(" ") : cp437::utf8(static_cast<std::uint8_t>(c));
    return out;
}

void Quoted(std::string& out, const std::string& utf8) {
    out += '"';
    for (char c : utf8) {
        // Unsigned, since as a signed char a UTF-8 byte from 0x80 up would be negative and be
        // escaped as a control character.
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

// The one JSON writer: an object's members, each written after the one before it.
class Members {
public:
    // Writes members only; the braces are the caller's. The string must outlive this object.
    explicit Members(std::string& out) : out_(out) {}
    Members& text(const char* name, const std::string& utf8) {
        key(name);
        Quoted(out_, utf8);
        return *this;
    }
    Members& texts(const char* name, const std::vector<std::string>& utf8) {
        key(name);
        out_ += '[';
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            if (i > 0) out_ += ',';
            Quoted(out_, utf8[i]);
        }
        out_ += ']';
        return *this;
    }
    Members& number(const char* name, int value) {
        key(name);
        out_ += std::to_string(value);
        return *this;
    }
    Members& flag(const char* name, bool value) {
        key(name);
        out_ += value ? "true" : "false";
        return *this;
    }
    Members& place(int col, int row, int width) { return number("col", col).number("row", row).number("width", width); }
    // An array of objects, each item's members written by write(Members&, item).
    template <typename Items, typename Write>
    Members& list(const char* name, const Items& items, Write write) {
        key(name);
        out_ += '[';
        bool first = true;
        for (const auto& item : items) {
            if (!first) out_ += ',';
            first = false;
            out_ += '{';
            // A new writer for each item, so that its first member gets no comma; both append to
            // the same string.
            Members inner(out_);
            write(inner, item);
            out_ += '}';
        }
        out_ += ']';
        return *this;
    }

private:
    // The name is written unescaped, so it must hold no quote, backslash or control character.
    void key(const char* name) {
        if (!empty_) out_ += ',';
        empty_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\":";
    }
    std::string& out_;
    bool empty_ = true;
};

}  // namespace

// Numbers outside 1 to 255 are ignored, and naming a field again replaces both strings. They are
// copied, so the caller's need not last, but neither may be null.
void name_field(int field, const char* name, const char* label) {
    if (field < 1 || field > 255) return;
    Namings()[static_cast<std::size_t>(field)] = {name, label};
}

// The pointer is into the table and holds only until the same field is named again.
const char* field_name(int field) {
    return field >= 0 && field <= 255 ? Namings()[static_cast<std::size_t>(field)].name.c_str() : "";
}

const char* field_label(int field) {
    return field >= 0 && field <= 255 ? Namings()[static_cast<std::size_t>(field)].label.c_str() : "";
}

Parts read_parts(const Screen& screen) {
    Parts parts;
    for (int row = 1; row <= kRows; ++row) {
        int col = 1;
        while (col <= kColumns) {
            const Tag& first = screen.at(col, row).tag;
            int end = col;
            while (end < kColumns && SameRun(first, screen.at(end + 1, row).tag)) ++end;
            // Plain text makes no part, yet any keys its cells carry still become targets below.
            if (first.role != Role::kText) AddPart(parts, screen, row, col, end);
            col = end + 1;
        }
        AddTargets(parts, screen, row);
    }
    return parts;
}

std::string parts_json(const Parts& parts, const std::vector<std::string>* said) {
    std::string out = "{";
    Members json(out);
    json.list("lights", parts.lights, [](Members& m, const Part& p) {
        m.text("label", KeysUtf8(p.keys)).number("state", p.state).place(p.col, p.row, p.width);
    });
    json.list("swatches", parts.swatches,
              [](Members& m, const Part& p) { m.number("state", p.state).place(p.col, p.row, p.width); });
    json.list("fields", parts.fields, [](Members& m, const Part& p) {
        m.text("name", field_name(p.field)).text("label", field_label(p.field)).text("text", TextUtf8(p.text));
        m.place(p.col, p.row, p.width);
        // Zero is a real value and is written; only a negative one leaves the member out.
        if (p.value >= 0) m.number("value", p.value);
    });
    json.list("choices", parts.choices, [](Members& m, const Part& p) {
        m.text("keys", KeysUtf8(p.keys)).text("text", TextUtf8(p.text)).place(p.col, p.row, p.width);
    });
    json.list("prompts", parts.prompts, [](Members& m, const Part& p) {
        m.text("keys", KeysUtf8(p.keys)).text("text", TextUtf8(p.text)).place(p.col, p.row, p.width);
        m.flag("entry", p.role == Role::kEntry);
    });
    json.list("targets", parts.targets, [](Members& m, const Target& t) {
        m.text("keys", KeysUtf8(t.keys)).place(t.col, t.row, t.width).number("height", t.height);
    });
    // Null leaves "said" out altogether, while an empty list writes it as [].
    if (said != nullptr) json.texts("said", *said);
    out += '}';
    return out;
}

}  // namespace plat
