// The short sound effects, each rendered whole and finished (no DC, ends
// at zero, normalised). Depends on Wave.h.
#pragma once

#include "Wave.h"

namespace soundgen {

Samples rowCollapse();  // a soft thud under a falling whoosh
Samples groupScored();  // a bright rising chime
Samples lightning();    // an electric zap with crackle
Samples bomb();         // a deep explosion
Samples buttonClick();  // a short UI click
Samples shot();         // a quick pop
Samples noFit();        // a soft low bump: that touch did nothing
Samples newShape();     // a light pop as the next target arrives
Samples danger();       // one beat of the warning: a short two-tone alarm
Samples locked();       // a dull knock on a locked level
Samples levelOpen();    // a sparkle as a level opens on the map
Samples starLands();    // a bright chime as a star lands on the result board
Samples countTick();    // a soft high tick, a step of the score counting up
Samples coinIn();       // a small two-note ring as a coin reaches the gold counter
Samples winJingle();    // a short bright fanfare
Samples lossJingle();   // a short falling phrase

}  // namespace soundgen
