// Synthesis building blocks. Depends on Synth.h.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

// Supplies the generators and filters that run one sample at a time, and the helpers that work on
// whole buffers. Oscillator, Noise and LowPass move their state on with each next or process call,
// so a voice calls them once per output sample. Envelope::level and decayCurve keep no state and
// depend only on the time passed in.
constexpr double kPi = 3.14159265358979323846;

// Smooths the jump of a saw or square edge at phase t (dt = phase step).
double polyBlep(double t, double dt) {
    // Just after the jump the correction climbs from -1 to 0: t = 0.01 with dt = 0.02 gives -0.25.
    // Just before the jump it climbs from 0 to 1, so t = 0.99 gives 0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Oscillator::next(double frequency) {
    const double dt = frequency / kSampleRate;
    const double t = phase_;
    double v = 0.0;
    switch (shape_) {
        case Shape::Sine: v = std::sin(2.0 * kPi * t); break;
        case Shape::Triangle: v = 1.0 - 4.0 * std::fabs(t - 0.5); break;
        // The saw falls at the wrap, so the correction is subtracted; the square rises there and
        // adds it.
        case Shape::Saw: v = 2.0 * t - 1.0 - polyBlep(t, dt); break;
        case Shape::Square: {
            v = t < width_ ? 1.0 : -1.0;
            v += polyBlep(t, dt);
            // Shifts the phase so that the falling edge at width_ lands on 0, where polyBlep
            // expects a jump.
            v -= polyBlep(std::fmod(t + 1.0 - width_, 1.0), dt);
            // A pulse narrower than half has a DC part; take it out.
            v -= 2.0 * width_ - 1.0;
            break;
        }
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return v;
}

double Envelope::level(double t, double held) const {
    auto heldLevel = [this](double at) {
        if (at < attack) {
            return at / attack;
        }
        if (at < attack + decay) {
            return 1.0 - (1.0 - sustain) * (at - attack) / decay;
        }
        return sustain;
    };
    if (t < 0.0) {
        return 0.0;
    }
    if (t < held) {
        return heldLevel(t);
    }
    // Releasing from the level actually reached avoids a jump when held ends during attack or
    // decay.
    const double fromLevel = heldLevel(held);
    const double r = (t - held) / release;
    return r >= 1.0 ? 0.0 : fromLevel * (1.0 - r);
}

double decayCurve(double t, double tau) { return std::exp(-t / tau); }

double Noise::next() {
    // Xorshift would stay at zero for good, which is why the constructor replaces a zero seed by
    // 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

// Leaves state_ alone, so the cutoff can move in the middle of a note. 900 Hz gives a coefficient
// of about 0.12.
void LowPass::setCutoff(double cutoffHz) { coefficient_ = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate); }

double LowPass::process(double x) {
    state_ += coefficient_ * (x - state_);
    return state_;
}

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void mixInto(Samples& dst, const Samples& src, int offset, double gain, bool wrap) {
    const size_t size = dst.size();
    if (size == 0) {
        return;
    }
    for (size_t i = 0; i < src.size(); ++i) {
        size_t at = static_cast<size_t>(offset) + i;
        if (at >= size) {
            if (!wrap) {
                return;
            }
            // The remainder lets a source longer than the loop wrap more than once: index 2005 in
            // a buffer of 1000 lands on 5.
            at %= size;
        }
        dst[at] += static_cast<float>(src[i] * gain);
    }
}

void fadeEdges(Samples& samples, double fadeInSeconds, double fadeOutSeconds) {
    const size_t in = std::min(samples.size(), static_cast<size_t>(secondsToSamples(fadeInSeconds)));
    const size_t out = std::min(samples.size(), static_cast<size_t>(secondsToSamples(fadeOutSeconds)));
    for (size_t i = 0; i < in; ++i) {
        samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    }
    for (size_t i = 0; i < out; ++i) {
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

// Run this before fadeEdges: subtracting the mean afterwards would lift the faded ends off zero.
void removeDc(Samples& samples) {
    if (samples.empty()) {
        return;
    }
    double sum = 0.0;
    for (float v : samples) {
        sum += v;
    }
    const float mean = static_cast<float>(sum / static_cast<double>(samples.size()));
    for (float& v : samples) {
        v -= mean;
    }
}

void normalize(Samples& samples, double peak) {
    float largest = 0.0f;
    for (float v : samples) {
        largest = std::max(largest, std::fabs(v));
    }
    // A silent buffer stays as it is, since scaling it would divide by zero.
    if (largest <= 0.0f) {
        return;
    }
    const float scale = static_cast<float>(peak) / largest;
    for (float& v : samples) {
        v *= scale;
    }
}

}  // namespace soundgen
