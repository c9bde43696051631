// Synthesis building blocks: oscillators, envelopes, seeded noise, one-pole
// filters and buffer helpers (mixing, fades, normalising).
// Depends on Wave.h.
#pragma once

#include <cstdint>

#include "Wave.h"

namespace soundgen {

enum class Shape { Sine, Triangle, Saw, Square };

// A phase-accumulating oscillator; saw and square are band-limited
// (polyBLEP) so high notes do not alias into noise.
class Oscillator {
public:
    explicit Oscillator(Shape shape, double pulseWidth = 0.5) : shape_(shape), width_(pulseWidth) {}
    // One sample at the given frequency, then the phase advances.
    double next(double frequency);

private:
    Shape shape_;
    double width_;
    double phase_ = 0.0;
};

// Attack, decay, sustain level and release, in seconds; the note is held
// for `held` seconds and then released from whatever level it reached.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;

    double level(double t, double held) const;
    double length(double held) const { return held + release; }
};

// Exponential decay to 1/e after `tau` seconds.
double decayCurve(double t, double tau);

// Deterministic white noise in [-1, 1) (xorshift; fixed seed per use).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    double next();

private:
    uint32_t state_;
};

class LowPass {
public:
    explicit LowPass(double cutoffHz) { setCutoff(cutoffHz); }
    void setCutoff(double cutoffHz);
    double process(double x);

private:
    double coefficient_ = 1.0;
    double state_ = 0.0;
};

class HighPass {
public:
    explicit HighPass(double cutoffHz) : low_(cutoffHz) {}
    void setCutoff(double cutoffHz) { low_.setCutoff(cutoffHz); }
    double process(double x) { return x - low_.process(x); }

private:
    LowPass low_;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiToHz(double note);

// Adds src * gain into dst from `offset`; past the end it wraps to the
// start when `wrap` is set (seamless loops), otherwise it is dropped.
void mixInto(Samples& dst, const Samples& src, int offset, double gain, bool wrap);
// Linear fade-in and fade-out over the given lengths.
void fadeEdges(Samples& samples, double fadeInSeconds, double fadeOutSeconds);
// Removes the mean so the buffer has no DC offset.
void removeDc(Samples& samples);
// Scales so the largest magnitude equals `peak`.
void normalize(Samples& samples, double peak);

}  // namespace soundgen
