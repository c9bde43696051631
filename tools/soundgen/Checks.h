// Checks on written sound data, since nobody can listen during the build:
// length, peak level, clipping, DC offset, silent ends and, for loops, a
// seam that carries on sounding rather than dropping out.
// Depends on the C++ standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

struct SoundRules {
    double minSeconds;
    double maxSeconds;
    bool loops;
};

struct SoundStats {
    double seconds = 0.0;
    double peak = 0.0;  // of full scale
    double mean = 0.0;  // of full scale
};

SoundStats measure(const std::vector<int16_t>& pcm);
// Every rule broken, one line each; empty when the sound is fine.
std::vector<std::string> checkSound(const std::vector<int16_t>& pcm, const SoundRules& rules);

}  // namespace soundgen
