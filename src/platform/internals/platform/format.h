// printf-style formatting into a string, for every printf-like function of the platform (the two
// screen channels and the text files). Platform-internal: the game formats through those functions.
#pragma once

#include <cstdarg>
#include <string>

namespace plat {

// The text format makes with args; empty when the format yields nothing or cannot be formatted.
std::string vformat(const char* format, va_list args);

}  // namespace plat
