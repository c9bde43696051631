// Text: printf-style formatting into a std::string.
// Depends on the C standard library only.
#pragma once

#include <string>

namespace eng {

std::string stringf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace eng
