// The two looping tunes: the cheerful menu tune and the driving in-game
// tune. Depends on Sequencer.h.
#pragma once

#include "Wave.h"

namespace soundgen {

// Each returns false (after a message) if a track of the score is wrong.
bool menuTune(Samples* out);
bool ingameTune(Samples* out);

}  // namespace soundgen
