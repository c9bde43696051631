// soundgen: synthesizes every sound of the game as a 16-bit mono WAV into
// the directory given on the command line, reads each file back and checks
// it. The build then encodes the WAVs to MP3 and Ogg Vorbis. No clock and
// fixed seeds, so every run writes the same bytes.
// Usage: soundgen OUTPUT_DIR
// Depends on Tunes.h, Effects.h, Checks.h and Wave.h.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Checks.h"
#include "Effects.h"
#include "Tunes.h"
#include "Wave.h"

namespace {

using soundgen::Samples;
using soundgen::SoundRules;

struct Sound {
    const char* name;  // the WAV's base name; the asset keeps it
    std::function<bool(Samples*)> render;
    SoundRules rules;
};

std::function<bool(Samples*)> effect(Samples (*render)()) {
    return [render](Samples* out) {
        *out = render();
        return true;
    };
}

const SoundRules kTune{16.0, 24.0, true};
const SoundRules kEffect{0.03, 2.0, false};

bool makeSound(const Sound& sound, const std::string& directory) {
    const std::string path = directory + "/" + sound.name + ".wav";
    Samples samples;
    if (!sound.render(&samples)) {
        std::fprintf(stderr, "soundgen: %s could not be rendered\n", sound.name);
        return false;
    }
    std::vector<int16_t> written;
    if (!soundgen::writeWav(path, samples) || !soundgen::readWav(path, &written)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return false;
    }
    const std::vector<std::string> problems = soundgen::checkSound(written, sound.rules);
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "soundgen: %s: %s\n", sound.name, problem.c_str());
    }
    const soundgen::SoundStats stats = soundgen::measure(written);
    std::printf("soundgen: %-10s %6.2f s, peak %5.1f dBFS\n", sound.name, stats.seconds,
                20.0 * std::log10(stats.peak > 0.0 ? stats.peak : 1e-9));
    return problems.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
        return 2;
    }
    const std::vector<Sound> sounds{
        {"menu", soundgen::menuTune, kTune},
        {"ingame", soundgen::ingameTune, kTune},
        {"line", effect(soundgen::rowCollapse), kEffect},
        {"score", effect(soundgen::groupScored), kEffect},
        {"lightning", effect(soundgen::lightning), kEffect},
        {"bomb", effect(soundgen::bomb), kEffect},
        {"button", effect(soundgen::buttonClick), kEffect},
        {"shot", effect(soundgen::shot), kEffect},
        {"nofit", effect(soundgen::noFit), kEffect},
        {"newshape", effect(soundgen::newShape), kEffect},
        {"danger", effect(soundgen::danger), kEffect},
        {"locked", effect(soundgen::locked), kEffect},
        {"open", effect(soundgen::levelOpen), kEffect},
        {"star", effect(soundgen::starLands), kEffect},
        {"count", effect(soundgen::countTick), kEffect},
        {"coin", effect(soundgen::coinIn), kEffect},
        {"win", effect(soundgen::winJingle), kEffect},
        {"loss", effect(soundgen::lossJingle), kEffect},
    };
    bool ok = true;
    for (const Sound& sound : sounds) {
        ok &= makeSound(sound, argv[1]);
    }
    return ok ? 0 : 1;
}
