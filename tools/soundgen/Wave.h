// Mono PCM buffers and 16-bit WAV files: what every sound is rendered into.
// Depends on the C++ standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;

// Samples in [-1, 1] at kSampleRate.
using Samples = std::vector<float>;

inline int secondsToSamples(double seconds) { return static_cast<int>(seconds * kSampleRate + 0.5); }

// Converts to 16-bit (clamped) and writes a mono WAV; false on I/O failure.
bool writeWav(const std::string& path, const Samples& samples);
// Reads a file written by writeWav back as 16-bit values; false when the
// file is missing or is not a mono 16-bit PCM WAV at kSampleRate.
bool readWav(const std::string& path, std::vector<int16_t>* out);

}  // namespace soundgen
