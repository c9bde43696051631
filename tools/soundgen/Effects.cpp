// Sound effects. Depends on Effects.h, Instruments.h and Synth.h.
#include "Effects.h"

#include <algorithm>
#include <cmath>

#include "Instruments.h"
#include "Synth.h"

namespace soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Target level that finish() passes to normalize(). The gains inside each effect therefore only
// balance its layers against each other, and their sum may pass 1.0 along the way.
constexpr double kEffectPeak = 0.85;

// The length chosen here is final: the sample loops run to out.size(), and the note-based effects
// mix into this silence.
Samples blank(double seconds) { return Samples(static_cast<size_t>(secondsToSamples(seconds)), 0.0f); }

// The cast comes before the division, so the result keeps its fraction; integer division would
// give 0 for the whole first second.
double timeOf(size_t i) { return static_cast<double>(i) / kSampleRate; }

// Last step of every effect, and its order matters. Taking out an offset after the fades would
// lift the faded ends off zero again, and filtering or fading after normalize() would move the
// peak away from kEffectPeak.
Samples finish(Samples samples) {
    // A steady high-pass first: booms and sweeps leave a slow drift.
    HighPass dcBlock(20.0);
    for (float& v : samples) {
        v = static_cast<float>(dcBlock.process(v));
    }
    removeDc(samples);
    fadeEdges(samples, 0.001, 0.01);
    normalize(samples, kEffectPeak);
    return samples;
}

}  // namespace

// Both layers hang on kLanding: the whoosh reaches its full swell there and starts to fade, and
// the thud begins.
Samples rowCollapse() {
    constexpr double kLanding = 0.12;
    Samples out = blank(0.55);
    Noise noise(0x11e0001u);
    LowPass sweep(3000.0);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Whoosh: noise that swells in through a filter closing as the row
        // falls, then dies away after the landing.
        sweep.setCutoff(300.0 + 2700.0 * decayCurve(t, 0.15));
        // A quarter sine wave, so the swell rises fast and eases into the landing: 0.71 at 0.06 s,
        // 1 at 0.12 s. The min() holds it at 1 afterwards; without it the sine would turn down
        // again.
        const double swell = std::sin(0.5 * kPi * std::min(1.0, t / kLanding));
        const double fade = t < kLanding ? 1.0 : decayCurve(t - kLanding, 0.1);
        const double whoosh = sweep.process(noise.next()) * swell * fade;
        // Thud: the landing, a low sine sliding down.
        const double landing = t - kLanding;
        double thud = 0.0;
        if (landing > 0.0) {
            // Phase is counted in cycles and summed sample by sample, because the pitch slides.
            // Computing sin(2 * pi * f * t) with a changing f would bend the pitch wrongly. It
            // stays at 0 until the landing, so the thud starts at the beginning of a wave.
            phase += (50.0 + 70.0 * decayCurve(landing, 0.04)) / kSampleRate;
            // The 2 ms ramp avoids a click at the onset: 1 ms after the landing the gain is 0.5.
            thud = std::sin(2.0 * kPi * phase) * std::min(1.0, landing / 0.002) * decayCurve(landing, 0.09);
        }
        out[i] = static_cast<float>(0.7 * whoosh + thud);
    }
    return finish(out);
}

Samples groupScored() {
    Samples out = blank(0.8);
    // A quick major arpeggio of chimes, each note a little later.
    const double notes[] = {midiToHz(84), midiToHz(88), midiToHz(91), midiToHz(96)};
    for (int n = 0; n < 4; ++n) {
        // Notes overlap in one buffer. The last one, n = 3, starts at 0.135 s with strength 0.64
        // against 1.0 for the first.
        mixInto(out, bell(notes[n], 0.2, 1.0 - 0.12 * n), secondsToSamples(0.045 * n), 0.5, false);
    }
    return finish(out);
}

Samples lightning() {
    Samples out = blank(0.8);
    Noise noise(0x11e0002u);
    // The pitch jumps draw from their own generator, so changing how often the crackle draws noise
    // leaves the arc's melody as it was.
    Noise jumps(0x11e0003u);
    Oscillator buzz(Shape::Saw);
    HighPass crisp(800.0);
    double pitch = 900.0;
    double spark = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The arc jumps to a new pitch every few milliseconds.
        if (i % 220 == 0) {
            // The random part is shifted from -1..1 to 0..1 and its span shrinks with time, so the
            // arc settles towards 300 Hz. This also runs at i = 0, replacing the starting 900.
            pitch = 300.0 + 1400.0 * (0.5 + 0.5 * jumps.next()) * decayCurve(t, 0.5);
        }
        // Crackle: random sparks that ring down quickly.
        if (noise.next() > 0.985) {
            // Set rather than added, so sparks close together restart the ring instead of piling
            // up.
            spark = 1.0;
        }
        // Applied per sample, which halves the spark in about 99 samples; the rate is tied to the
        // sample rate.
        spark *= 0.993;
        const double arc = buzz.next(pitch) * decayCurve(t, 0.25);
        // The 0.25 keeps some hiss between sparks.
        const double crackle = crisp.process(noise.next()) * (0.25 + spark) * decayCurve(t, 0.35);
        out[i] = static_cast<float>(0.6 * arc + 0.7 * crackle);
    }
    return finish(out);
}

Samples bomb() {
    Samples out = blank(1.6);
    Noise noise(0x11e0004u);
    LowPass rumble1(2000.0);
    // Two filters in series cut the highs more steeply than one. Each carries its own state, so
    // one object cannot serve both passes, and both get the same cutoff.
    LowPass rumble2(2000.0);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The blast's brightness dies faster than its rumble.
        const double cutoff = 80.0 + 3000.0 * decayCurve(t, 0.08);
        rumble1.setCutoff(cutoff);
        rumble2.setCutoff(cutoff);
        const double blast = rumble2.process(rumble1.process(noise.next())) * decayCurve(t, 0.45);
        phase += (30.0 + 60.0 * decayCurve(t, 0.12)) / kSampleRate;
        const double boom = std::sin(2.0 * kPi * phase) * decayCurve(t, 0.35);
        // Shared by both layers: the noise would otherwise start abruptly.
        const double attack = std::min(1.0, t / 0.003);
        out[i] = static_cast<float>((2.5 * blast + 0.8 * boom) * attack);
    }
    return finish(out);
}

Samples buttonClick() {
    Samples out = blank(0.07);
    Noise noise(0x11e0005u);
    HighPass crisp(3000.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The pitch is fixed, so time can go straight into the sine without a summed phase.
        const double tone = std::sin(2.0 * kPi * 1500.0 * t) * decayCurve(t, 0.012);
        const double tick = crisp.process(noise.next()) * decayCurve(t, 0.002);
        out[i] = static_cast<float>(tone + 0.6 * tick);
    }
    return finish(out);
}

Samples shot() {
    Samples out = blank(0.2);
    Noise noise(0x11e0006u);
    LowPass body(4000.0);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // A fast drop towards 180 Hz makes the pop.
        phase += (180.0 + 900.0 * decayCurve(t, 0.015)) / kSampleRate;
        const double pop = std::sin(2.0 * kPi * phase) * decayCurve(t, 0.04);
        const double burst = body.process(noise.next()) * decayCurve(t, 0.01);
        out[i] = static_cast<float>(pop + 0.8 * burst);
    }
    return finish(out);
}

Samples noFit() {
    Samples out = blank(0.16);
    double phase = 0.0;
    LowPass soft(900.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Falls in a straight line from 220 to 140 Hz over the whole buffer, 180 Hz at 0.08 s. A
        // longer blank() would hold 140 Hz at the end.
        phase += (220.0 - 80.0 * std::min(1.0, t / 0.16)) / kSampleRate;
        // The second sine uses the same phase doubled, so it stays exactly an octave above during
        // the slide.
        const double body = std::sin(2.0 * kPi * phase) + 0.3 * std::sin(4.0 * kPi * phase);
        out[i] = static_cast<float>(soft.process(body) * std::min(1.0, t / 0.004) * decayCurve(t, 0.05));
    }
    return finish(out);
}

Samples newShape() {
    Samples out = blank(0.14);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Climbs from 600 to 1300 Hz in 50 ms, then holds.
        phase += (600.0 + 700.0 * std::min(1.0, t / 0.05)) / kSampleRate;
        out[i] = static_cast<float>(std::sin(2.0 * kPi * phase) * std::min(1.0, t / 0.003) * decayCurve(t, 0.03));
    }
    return finish(out);
}

Samples danger() {
    Samples out = blank(0.36);
    Oscillator tone(Shape::Square);
    LowPass mellow(2500.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double pitch = t < 0.16 ? 880.0 : 660.0;
        // Time restarts at the second note, giving it its own attack and decay: t = 0.2 becomes
        // 0.04. The 0.16 here must match the pitch switch above.
        const double local = t < 0.16 ? t : t - 0.16;
        const double gate = std::min(1.0, local / 0.004) * decayCurve(local, 0.08);
        out[i] = static_cast<float>(mellow.process(tone.next(pitch)) * gate);
    }
    return finish(out);
}

Samples locked() {
    Samples out = blank(0.2);
    Noise noise(0x11e0007u);
    LowPass dull(700.0);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        phase += 150.0 / kSampleRate;
        const double knock = std::sin(2.0 * kPi * phase) * decayCurve(t, 0.04);
        const double wood = dull.process(noise.next()) * decayCurve(t, 0.015);
        out[i] = static_cast<float>((knock + 0.8 * wood) * std::min(1.0, t / 0.002));
    }
    return finish(out);
}

Samples levelOpen() {
    Samples out = blank(1.0);
    const int notes[] = {79, 84, 88, 91, 96};
    for (int n = 0; n < 5; ++n) {
        mixInto(out, bell(midiToHz(notes[n]), 0.15, 0.9 - 0.1 * n), secondsToSamples(0.06 * n), 0.45, false);
    }
    return finish(out);
}

Samples starLands() {
    Samples out = blank(0.6);
    mixInto(out, bell(midiToHz(88), 0.2, 0.9), 0, 0.5, false);
    // Seven semitones above the first bell, 50 ms later and mixed lower.
    mixInto(out, bell(midiToHz(95), 0.25, 0.7), secondsToSamples(0.05), 0.35, false);
    return finish(out);
}

Samples countTick() {
    Samples out = blank(0.05);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        phase += 2400.0 / kSampleRate;
        out[i] = static_cast<float>(std::sin(2.0 * kPi * phase) * std::min(1.0, t / 0.001) * decayCurve(t, 0.008));
    }
    return finish(out);
}

Samples coinIn() {
    Samples out = blank(0.3);
    mixInto(out, bell(midiToHz(96), 0.06, 0.8), 0, 0.4, false);
    mixInto(out, bell(midiToHz(100), 0.12, 0.8), secondsToSamples(0.06), 0.4, false);
    return finish(out);
}

Samples winJingle() {
    Samples out = blank(1.8);
    // C E G, then a held high C over a C major chord.
    const struct {
        int note;
        double at;
        double held;
    } notes[] = {{72, 0.0, 0.12}, {76, 0.14, 0.12}, {79, 0.28, 0.12},
                 {84, 0.44, 0.6}, {76, 0.44, 0.6},  {79, 0.44, 0.6}};
    for (const auto& n : notes) {
        mixInto(out, pluck(midiToHz(n.note), n.held, 0.9), secondsToSamples(n.at), 0.5, false);
        // Doubles each plucked note an octave higher, more quietly.
        mixInto(out, bell(midiToHz(n.note + 12), n.held, 0.4), secondsToSamples(n.at), 0.25, false);
    }
    return finish(out);
}

Samples lossJingle() {
    Samples out = blank(1.8);
    // G F# F, then a low E that sags.
    const struct {
        int note;
        double at;
        double held;
    } notes[] = {{67, 0.0, 0.18}, {66, 0.22, 0.18}, {65, 0.44, 0.18}, {64, 0.68, 0.7}, {52, 0.68, 0.7}};
    // The last two entries start together, an octave apart.
    for (const auto& n : notes) {
        mixInto(out, pluck(midiToHz(n.note), n.held, 0.8), secondsToSamples(n.at), 0.5, false);
    }
    return finish(out);
}

}  // namespace soundgen
