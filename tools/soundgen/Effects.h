// The short sound effects, each rendered whole and finished (no DC, ends
// at zero, normalised). Depends on Wave.h.
#pragma once

#include "Wave.h"

namespace soundgen {

Samples rowCollapse();   // a soft thud under a falling whoosh
Samples groupScored();   // a bright rising chime
Samples lightning();     // an electric zap with crackle
Samples bomb();          // a deep explosion
Samples buttonClick();   // a short UI click
Samples shot();          // a quick pop

}  // namespace soundgen
