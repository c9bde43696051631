// Step sequencer. Depends on Sequencer.h.
#include "Sequencer.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace soundgen {
namespace {

// Turns text tracks into one mixed loop of fixed length. addNotes and addHits strip the reading
// aids from a track, check its step count and call place for each sounding step, which renders the
// note through the given voice and adds it to mix_, wrapping past the end. Tracks pile up in mix_,
// so finish belongs after the last one; it works on a copy and leaves the mix as it was.
std::vector<std::string> tokens(const std::string& track) {
    std::vector<std::string> out;
    std::istringstream in(track);
    std::string token;
    while (in >> token) {
        if (token != "|") {
            out.push_back(token);
        }
    }
    return out;
}

// "C4+E4" gives "C4" and "E4". A leading separator gives an empty part, which noteNumber then
// refuses.
std::vector<std::string> split(const std::string& token, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(token);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

bool checkLength(size_t found, int steps, const char* kind) {
    if (found == static_cast<size_t>(steps)) {
        return true;
    }
    std::fprintf(stderr, "soundgen: %s track has %zu steps, the loop has %d\n", kind, found, steps);
    return false;
}

}  // namespace

// The letter gives the semitone above C, and C4 is 60: A4 is 9 + 12 * 5 = 69, Bb3 is 11 - 1 + 48 =
// 58. The lowest valid result is 11, for Cb0, so -1 cannot be mistaken for a note.
int noteNumber(const std::string& name) {
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return -1;
    }
    int note = semitones[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#') {
        ++note;
        ++at;
    } else if (name[at] == 'b') {
        --note;
        ++at;
    }
    // One digit from 0 to 8 must remain and nothing after it. The size test comes first, so "C#"
    // is refused before name[at] is looked at.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') {
        return -1;
    }
    return note + 12 * (name[at] - '0' + 1);
}

// A step is rounded to whole samples, so the steps fill the loop exactly. At 120 bpm and 4 steps
// per beat a step is 0.125 s. mix_ is sized from samplesPerStep_, which must stay declared before
// it.
Loop::Loop(int steps, double bpm, int stepsPerBeat)
    : steps_(steps),
      samplesPerStep_(static_cast<int>(std::lround(kSampleRate * 60.0 / bpm / stepsPerBeat))),
      mix_(static_cast<size_t>(steps) * static_cast<size_t>(samplesPerStep_), 0.0f) {}

void Loop::place(int step, int steps, double frequency, double velocity, const Voice& voice, double gain) {
    const double held = static_cast<double>(steps * samplesPerStep_) / kSampleRate;
    mixInto(mix_, voice(frequency, held, velocity), step * samplesPerStep_, gain, true);
}

bool Loop::addNotes(const std::string& track, const Voice& voice, double gain) {
    const std::vector<std::string> steps = tokens(track);
    if (!checkLength(steps.size(), steps_, "note")) {
        return false;
    }
    for (int i = 0; i < steps_; ++i) {
        const std::string& token = steps[static_cast<size_t>(i)];
        if (token == "-" || token == ".") {
            continue;
        }
        int length = 1;
        // "C4 - - ." gives a length of 3. The count stops at the last step, so a "-" at the start
        // of a track does not prolong a note from its end.
        while (i + length < steps_ && steps[static_cast<size_t>(i + length)] == "-") {
            ++length;
        }
        for (const std::string& name : split(token, '+')) {
            const int note = noteNumber(name);
            if (note < 0) {
                std::fprintf(stderr, "soundgen: '%s' is not a note\n", name.c_str());
                return false;
            }
            place(i, length, midiToHz(note), 1.0, voice, gain);
        }
    }
    return true;
}

bool Loop::addHits(const std::string& track, const Voice& voice, double gain) {
    std::string hits;
    for (char c : track) {
        if (c != ' ' && c != '|') {
            hits.push_back(c);
        }
    }
    if (!checkLength(hits.size(), steps_, "drum")) {
        return false;
    }
    for (int i = 0; i < steps_; ++i) {
        const char c = hits[static_cast<size_t>(i)];
        if (c == 'x' || c == 'o') {
            // Drums ignore the frequency, so 0 will do. An 'o' is the same hit at half velocity.
            place(i, 1, 0.0, c == 'x' ? 1.0 : 0.5, voice, gain);
        } else if (c != '.') {
            std::fprintf(stderr, "soundgen: '%c' is not a drum hit\n", c);
            return false;
        }
    }
    return true;
}

Samples Loop::finish(double peak) {
    Samples out = mix_;
    removeDc(out);
    // The join is continuous already; the short fade puts both ends at zero
    // so an encoder's padding at the seam cannot click.
    fadeEdges(out, 0.004, 0.004);
    normalize(out, peak);
    return out;
}

}  // namespace soundgen
