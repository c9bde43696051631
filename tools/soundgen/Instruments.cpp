// Instruments. Depends on Instruments.h and Synth.h.
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

// Renders notes and drum hits sample by sample from the oscillators, filters, envelopes and noise
// of Synth. Each voice sizes its buffer first, tail included, then steps through it with t = i /
// kSampleRate, shaping a raw tone by a level curve and the velocity. Oscillators, filters and
// noise are created inside the call, so they carry state from sample to sample but not from note
// to note: equal arguments give equal samples.
constexpr double kPi = 3.14159265358979323846;

Samples blank(double seconds) { return Samples(static_cast<size_t>(secondsToSamples(seconds)), 0.0f); }

// Noise seeds only need to differ per instrument; hits of one instrument may
// sound alike, which drums do anyway.
constexpr uint32_t kSnareSeed = 0x5eed0001u;
constexpr uint32_t kHatSeed = 0x5eed0002u;

}  // namespace

Samples squareLead(double frequency, double held, double velocity) {
    // The fields are attack, decay, sustain and release, in that order. The buffer ends where the
    // release reaches zero: held for 0.25 s, a note takes 0.34 s.
    const Envelope env{0.006, 0.12, 0.55, 0.09};
    Samples out = blank(env.length(held));
    Oscillator osc(Shape::Square, 0.3);
    Oscillator vibrato(Shape::Sine);
    LowPass tone(4200.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Vibrato fades in so short notes stay in tune.
        const double depth = std::min(1.0, t / 0.25) * 0.004;
        // The vibrato oscillator has to advance on each sample, even while depth is near zero. At
        // full depth a 440 Hz note swings 1.76 Hz either way.
        const double f = frequency * (1.0 + depth * vibrato.next(5.5));
        out[i] = static_cast<float>(tone.process(osc.next(f)) * env.level(t, held) * velocity);
    }
    return out;
}

// There is no sustain: the level falls from the start with a time constant of 0.12 s, and held
// only sets how long the buffer runs. The cutoff sweeps from 5400 Hz at t = 0 through about 2240
// Hz at 0.06 s toward 400 Hz.
Samples pluck(double frequency, double held, double velocity) {
    Samples out = blank(held + 0.25);
    Oscillator osc(Shape::Saw);
    LowPass tone(6000.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The filter closes as the note dies, like a plucked string.
        tone.setCutoff(400.0 + 5000.0 * decayCurve(t, 0.06));
        const double attack = std::min(1.0, t / 0.002);
        out[i] = static_cast<float>(tone.process(osc.next(frequency)) * attack * decayCurve(t, 0.12) * velocity);
    }
    return out;
}

Samples bass(double frequency, double held, double velocity) {
    // The triangle starts at -1 at phase zero, so the attack rising from zero is what keeps the
    // note from opening with a click.
    const Envelope env{0.004, 0.08, 0.75, 0.05};
    Samples out = blank(env.length(held));
    Oscillator body(Shape::Triangle);
    Oscillator edge(Shape::Saw);
    LowPass tone(900.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double v = body.next(frequency) + 0.35 * tone.process(edge.next(frequency));
        out[i] = static_cast<float>(v * env.level(t, held) * velocity);
    }
    return out;
}

Samples pad(double frequency, double held, double velocity) {
    const Envelope env{0.08, 0.3, 0.8, 0.25};
    Samples out = blank(env.length(held));
    Oscillator a(Shape::Saw);
    Oscillator b(Shape::Saw);
    LowPass tone1(1400.0);
    LowPass tone2(1400.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Two slightly detuned saws give the chord its width.
        const double v = a.next(frequency * 0.997) + b.next(frequency * 1.003);
        // Halving brings the sum of two saws back to about the range of one.
        out[i] = static_cast<float>(tone2.process(tone1.process(v)) * 0.5 * env.level(t, held) * velocity);
    }
    return out;
}

Samples bell(double frequency, double held, double velocity) {
    // Short notes still ring out: held 0.1 gives 0.8 s, held 1.0 gives 1.2 s.
    Samples out = blank(std::max(held, 0.6) + 0.2);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double attack = std::min(1.0, t / 0.002);
        // Slightly inharmonic upper partials die faster: a glassy chime.
        const double v = std::sin(2.0 * kPi * frequency * t) * decayCurve(t, 0.35) +
                         0.45 * std::sin(2.0 * kPi * frequency * 2.01 * t) * decayCurve(t, 0.18) +
                         0.25 * std::sin(2.0 * kPi * frequency * 3.98 * t) * decayCurve(t, 0.08);
        out[i] = static_cast<float>(v * attack * velocity);
    }
    return out;
}

Samples kick(double, double, double velocity) {
    Samples out = blank(0.35);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = 45.0 + 110.0 * decayCurve(t, 0.03);
        // The pitch drops from 155 Hz toward 45 Hz, so the phase is summed step by step; sin(2 pi
        // f t) with a changing f would bend the pitch wrongly.
        phase += f / kSampleRate;
        const double attack = std::min(1.0, t / 0.001);
        out[i] = static_cast<float>(std::sin(2.0 * kPi * phase) * attack * decayCurve(t, 0.11) * velocity);
    }
    return out;
}

Samples snare(double, double, double velocity) {
    Samples out = blank(0.25);
    Noise noise(kSnareSeed);
    HighPass bright(1200.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double body = std::sin(2.0 * kPi * 190.0 * t) * decayCurve(t, 0.03);
        const double rattle = bright.process(noise.next()) * decayCurve(t, 0.06);
        const double attack = std::min(1.0, t / 0.001);
        out[i] = static_cast<float>((0.6 * body + 0.8 * rattle) * attack * velocity);
    }
    return out;
}

namespace {

Samples hat(double length, double tau, double velocity) {
    Samples out = blank(length);
    Noise noise(kHatSeed);
    HighPass bright1(6000.0);
    HighPass bright2(6000.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double v = bright2.process(bright1.process(noise.next()));
        out[i] = static_cast<float>(v * decayCurve(t, tau) * velocity);
    }
    return out;
}

}  // namespace

Samples closedHat(double, double, double velocity) { return hat(0.08, 0.015, velocity); }

Samples openHat(double, double, double velocity) { return hat(0.3, 0.07, velocity); }

}  // namespace soundgen
