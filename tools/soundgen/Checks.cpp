// Sound data checks. Depends on Checks.h and Wave.h.
#include "Checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Wave.h"

namespace soundgen {
namespace {

// Judges a finished 16-bit buffer and reports each broken limit as a line of text. checkSound
// takes length, peak and mean from measure, then looks at the first and last samples and, for
// loops, at the level near both ends through rms. Samples are divided by kFullScale before
// comparison, so the level limits are fractions of full scale.
constexpr double kFullScale = 32767.0;
constexpr double kMinPeak = 0.25;
constexpr double kMaxPeak = 0.97;
constexpr double kMaxMean = 0.005;
constexpr double kMaxEdge = 0.01;
// A loop's sound level just inside each end: the tune must play through
// the seam (only the few-millisecond fade may dip).
constexpr double kMinSeamRms = 0.02;

// The text must hold one floating-point conversion, as value is the only argument. A result longer
// than 127 characters is cut short.
std::string format(const char* text, double value) {
    char line[128];
    std::snprintf(line, sizeof line, text, value);
    return line;
}

// Covers from up to but not including to, and the caller must keep to within the buffer. An empty
// range gives 0 instead of dividing by zero.
double rms(const std::vector<int16_t>& pcm, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        const double v = pcm[i] / kFullScale;
        sum += v * v;
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

}  // namespace

SoundStats measure(const std::vector<int16_t>& pcm) {
    SoundStats stats;
    stats.seconds = static_cast<double>(pcm.size()) / kSampleRate;
    double sum = 0.0;
    for (int16_t v : pcm) {
        // Dividing first gives a double, so even -32768 has a valid absolute value; it comes out
        // just above 1.0.
        stats.peak = std::max(stats.peak, std::fabs(v / kFullScale));
        sum += v;
    }
    stats.mean = pcm.empty() ? 0.0 : sum / static_cast<double>(pcm.size()) / kFullScale;
    return stats;
}

std::vector<std::string> checkSound(const std::vector<int16_t>& pcm, const SoundRules& rules) {
    std::vector<std::string> problems;
    const SoundStats stats = measure(pcm);
    if (stats.seconds < rules.minSeconds || stats.seconds > rules.maxSeconds) {
        problems.push_back(format("length %.2f s is out of range", stats.seconds));
    }
    // front() and back() below need at least one sample. The length rule has already been applied
    // to the empty buffer.
    if (pcm.empty()) {
        return problems;
    }
    if (stats.peak < kMinPeak) {
        problems.push_back(format("too quiet: peak %.3f", stats.peak));
    }
    if (stats.peak > kMaxPeak) {
        problems.push_back(format("clipping: peak %.3f", stats.peak));
    }
    if (std::fabs(stats.mean) > kMaxMean) {
        problems.push_back(format("DC offset %.4f", stats.mean));
    }
    const double first = std::fabs(pcm.front() / kFullScale);
    const double last = std::fabs(pcm.back() / kFullScale);
    if (first > kMaxEdge || last > kMaxEdge) {
        problems.push_back(format("ends not at zero: %.3f", std::max(first, last)));
    }
    if (rules.loops) {
        const size_t edge = static_cast<size_t>(0.01 * kSampleRate);
        const size_t span = static_cast<size_t>(0.1 * kSampleRate);
        const size_t n = pcm.size();
        // Each end skips 0.01 s and measures 0.1 s, so a loop needs about 0.22 s. This also keeps
        // the unsigned n - edge - span from wrapping below zero.
        if (n < 2 * (edge + span)) {
            problems.push_back("loop too short to check its seam");
        } else {
            const double head = rms(pcm, edge, edge + span);
            const double tail = rms(pcm, n - edge - span, n - edge);
            if (head < kMinSeamRms || tail < kMinSeamRms) {
                problems.push_back(format("loop drops out at its seam: rms %.3f", std::min(head, tail)));
            }
        }
    }
    return problems;
}

}  // namespace soundgen
