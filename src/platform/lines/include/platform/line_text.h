// The line mode's output text: the describer's lines (UTF-8) as the bytes written, in UTF-8 or, where
// the locale's character set is not UTF-8, in ASCII with the look-alikes the drawn game uses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::lines {

// Each line followed by line_end; control characters other than a tab never pass.
std::string line_bytes(const std::vector<std::string>& lines, bool utf8, std::string_view line_end);

}  // namespace plat::lines
