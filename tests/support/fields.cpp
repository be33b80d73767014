// The tag readers: the platform's own reader of the screen's parts, looked through by name.
#include "support/fields.h"

#include "platform/parts.h"

namespace support {

std::string FieldText(const plat::Screen& screen, std::string_view name) {
    for (const plat::Part& part : plat::read_parts(screen).fields)
        if (plat::field_name(part.field) == name) return part.text;
    return "";
}

std::string PromptText(const plat::Screen& screen, std::string_view keys) {
    for (const plat::Part& part : plat::read_parts(screen).prompts)
        if (part.keys == keys) return part.text;
    return "";
}

}  // namespace support
