// RealText: a double as the shortest text that reads back as the same
// double, in std::to_chars' plain format (fixed or scientific, whichever is
// shorter, fixed on a tie). Where the standard library has no to_chars for
// double (the web's), the portable form gives the same bytes.
// Depends on the C++ standard library only.
#pragma once

#include <string>

namespace eng {

std::string realText(double v);
// Built from printf's %.*e and strtod only; realText uses it where to_chars is missing.
std::string portableRealText(double v);

}  // namespace eng
