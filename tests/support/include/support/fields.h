// The screen read the way a front end reads it: through its cells' tags alone, a value by the name
// the page is sent for it and a prompt by the keys it takes, never by where either stands.
#pragma once

#include <string>
#include <string_view>

#include "platform/screen.h"

namespace support {

// The text of the first field of that name ("level", "moves", "hint" ...) as the parts give it,
// blanks at either end dropped; "" when no such field shows anything.
std::string FieldText(const plat::Screen& screen, std::string_view name);
// The text of the first prompt that a click turns into exactly these keys; "" when there is none.
std::string PromptText(const plat::Screen& screen, std::string_view keys);

}  // namespace support
