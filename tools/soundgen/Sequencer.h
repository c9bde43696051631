// A tiny step sequencer for looping tunes. A track is text with one token
// per step: a note ("C4", "F#5", "Bb3"), a chord ("C4+E4+G4"), "-" to hold
// the previous note one more step, or "." for a rest. Drum tracks use one
// character per step: 'x' a hit, 'o' a soft hit, '.' nothing. Spaces and
// '|' only help reading. Note tails that run past the end wrap round to
// the start, so the loop joins without a gap.
// Depends on Instruments.h.
#pragma once

#include <string>

#include "Instruments.h"

namespace soundgen {

class Loop {
public:
    Loop(int steps, double bpm, int stepsPerBeat);

    // False (with a message on stderr) when a token is not understood or
    // the track does not have exactly one token per step of the loop.
    bool addNotes(const std::string& track, const Voice& voice, double gain);
    bool addHits(const std::string& track, const Voice& voice, double gain);

    int samplesPerStep() const { return samplesPerStep_; }
    // The mixed loop: no DC, ends faded to zero, peak at `peak`.
    Samples finish(double peak);

private:
    void place(int step, int steps, double frequency, double velocity, const Voice& voice, double gain);

    int steps_;
    int samplesPerStep_;
    Samples mix_;
};

// MIDI note number of a name such as "C4" or "F#5"; -1 if it is not one.
int noteNumber(const std::string& name);

}  // namespace soundgen
