// The reader of the cells' tags: runs of one row become the screen's parts, and the parts become the
// JSON the web page takes. It knows no screen: where each part is, and what it is, come from the tags.
#include "platform/parts.h"

#include <cstdio>

#include "platform/cp437.h"

namespace plat {

namespace {

// Whether the cell at col continues the run that began with tag `first`.
bool SameRun(const Tag& first, const Tag& tag) {
    if (tag.role != first.role) return false;
    if (tag.role == Role::kPrompt || tag.role == Role::kEntry) return true;
    return tag == first;
}

std::string KeysOf(const Tag& tag) { return std::string(tag.keys.begin(), tag.keys.begin() + tag.count); }

std::string Trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void AddPart(Parts& parts, const Screen& screen, int row, int first, int last) {
    const Tag& tag = screen.at(first, row).tag;
    Part part;
    part.role = tag.role;
    part.field = tag.field;
    part.state = tag.state;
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
    if (tag.role != Role::kPrompt) part.keys = KeysOf(tag);
    switch (tag.role) {
    case Role::kLight: parts.lights.push_back(part); break;
    case Role::kChoice: parts.choices.push_back(part); break;
    case Role::kPrompt:
    case Role::kEntry: parts.prompts.push_back(part); break;
    case Role::kField:
        if (!part.text.empty()) parts.fields.push_back(part);
        break;
    case Role::kText: break;
    }
}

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

void Quoted(std::string& out, const std::string& utf8) {
    out += '"';
    for (char c : utf8) {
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

// Each key code as the character of that number: below 128 its own byte, above as UTF-8.
std::string KeysUtf8(const std::string& keys) {
    std::string out;
    for (char c : keys) {
        auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::string TextUtf8(const std::string& text) {
    std::string out;
    for (char c : text) out += c == ' ' ? std::string_view(" ") : cp437::utf8(static_cast<std::uint8_t>(c));
    return out;
}

void Place(std::string& out, int col, int row, int width) {
    out += ",\"col\":" + std::to_string(col) + ",\"row\":" + std::to_string(row) +
           ",\"width\":" + std::to_string(width);
}

}  // namespace

const char* field_name(FieldName field) {
    switch (field) {
    case FieldName::kLevel: return "level";
    case FieldName::kScore: return "score";
    case FieldName::kMoves: return "moves";
    case FieldName::kHint: return "hint";
    case FieldName::kLastMove: return "lastmove";
    case FieldName::kLives: return "lives";
    case FieldName::kBest: return "best";
    case FieldName::kChampion: return "champion";
    case FieldName::kLegend: return "legend";
    case FieldName::kMessage: return "message";
    case FieldName::kPar: return "par";
    case FieldName::kNone: break;
    }
    return "";
}

Parts read_parts(const Screen& screen) {
    Parts parts;
    for (int row = 1; row <= kRows; ++row) {
        int col = 1;
        while (col <= kColumns) {
            const Tag& first = screen.at(col, row).tag;
            int end = col;
            while (end < kColumns && SameRun(first, screen.at(end + 1, row).tag)) ++end;
            if (first.role != Role::kText) AddPart(parts, screen, row, col, end);
            col = end + 1;
        }
        AddTargets(parts, screen, row);
    }
    return parts;
}

std::string parts_json(const Parts& parts) {
    std::string out = "{\"lights\":[";
    for (std::size_t i = 0; i < parts.lights.size(); ++i) {
        const Part& p = parts.lights[i];
        out += i == 0 ? "{\"label\":" : ",{\"label\":";
        Quoted(out, KeysUtf8(p.keys));
        out += ",\"state\":" + std::to_string(p.state);
        Place(out, p.col, p.row, p.width);
        out += '}';
    }
    out += "],\"fields\":[";
    for (std::size_t i = 0; i < parts.fields.size(); ++i) {
        const Part& p = parts.fields[i];
        out += i == 0 ? "{\"name\":" : ",{\"name\":";
        Quoted(out, field_name(p.field));
        out += ",\"text\":";
        Quoted(out, TextUtf8(p.text));
        Place(out, p.col, p.row, p.width);
        if (p.state != 0) out += ",\"state\":" + std::to_string(p.state);
        out += '}';
    }
    out += "],\"choices\":[";
    for (std::size_t i = 0; i < parts.choices.size(); ++i) {
        const Part& p = parts.choices[i];
        out += i == 0 ? "{\"keys\":" : ",{\"keys\":";
        Quoted(out, KeysUtf8(p.keys));
        out += ",\"text\":";
        Quoted(out, TextUtf8(p.text));
        Place(out, p.col, p.row, p.width);
        out += '}';
    }
    out += "],\"prompts\":[";
    for (std::size_t i = 0; i < parts.prompts.size(); ++i) {
        const Part& p = parts.prompts[i];
        out += i == 0 ? "{\"keys\":" : ",{\"keys\":";
        Quoted(out, KeysUtf8(p.keys));
        out += ",\"text\":";
        Quoted(out, TextUtf8(p.text));
        Place(out, p.col, p.row, p.width);
        out += p.role == Role::kEntry ? ",\"entry\":true}" : ",\"entry\":false}";
    }
    out += "],\"targets\":[";
    for (std::size_t i = 0; i < parts.targets.size(); ++i) {
        const Target& t = parts.targets[i];
        out += i == 0 ? "{\"keys\":" : ",{\"keys\":";
        Quoted(out, KeysUtf8(t.keys));
        Place(out, t.col, t.row, t.width);
        out += ",\"height\":" + std::to_string(t.height) + '}';
    }
    out += "]}";
    return out;
}

}  // namespace plat
