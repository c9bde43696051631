// Instruments: each renders one note (or one drum hit) as a finished
// buffer, envelope and release included, for the sequencer to mix.
// Depends on Synth.h.
#pragma once

#include <functional>

#include "Synth.h"

namespace soundgen {

// Renders a note of `frequency` Hz held for `held` seconds at `velocity`
// (0..1). Drums ignore the frequency and the held time.
using Voice = std::function<Samples(double frequency, double held, double velocity)>;

Samples squareLead(double frequency, double held, double velocity);
Samples pluck(double frequency, double held, double velocity);
Samples bass(double frequency, double held, double velocity);
Samples pad(double frequency, double held, double velocity);
Samples bell(double frequency, double held, double velocity);

Samples kick(double frequency, double held, double velocity);
Samples snare(double frequency, double held, double velocity);
Samples closedHat(double frequency, double held, double velocity);
Samples openHat(double frequency, double held, double velocity);

}  // namespace soundgen
