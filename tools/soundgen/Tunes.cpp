// The tunes, written as step tracks for the sequencer: sixteen steps to a
// bar, four to a beat. Depends on Tunes.h and Sequencer.h.
#include "Tunes.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Sequencer.h"

namespace soundgen {
namespace {

// Builds each tune as text tracks and hands them to a Loop, which renders and mixes them. The
// chord list drives the harmony: bassLine, padLine and arpLine turn each chord into one bar of
// tokens, while melodies and drum bars are written out by hand. The length of that list also sets
// the number of bars, so the tracks must all come to the same count of steps. Only when the Loop
// has accepted each track is the mix finished and stored.
constexpr int kStepsPerBar = 16;

using Names = std::map<std::string, std::string>;

// Replaces the placeholder tokens of a one-bar pattern by notes.
std::string fill(const std::string& pattern, const Names& names) {
    std::istringstream in(pattern);
    std::string token;
    std::string out;
    while (in >> token) {
        // Tokens without an entry, such as "-" and ".", pass through unchanged. With the bass
        // names of kC, "R - H ." becomes "C3 - C4 . "; the trailing space lets bars be joined
        // directly.
        auto found = names.find(token);
        out += (found == names.end() ? token : found->second) + " ";
    }
    return out;
}

// One chord token and fifteen "-" make exactly one bar of sixteen steps.
std::string held(const std::string& chord) {
    std::string out = chord;
    for (int i = 1; i < kStepsPerBar; ++i) {
        out += " -";
    }
    return out + " ";
}

std::string repeat(const std::string& bar, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += bar + " ";
    }
    return out;
}

// Both maps use the same keys for each chord, so one pattern fits any chord in the list. A key
// missing from a map would stay in the track as a bare letter.
struct Chord {
    Names bass;  // R low root, H root an octave up, F fifth
    std::string voicing;
    Names arp;  // a b c d: chord tones from low to high
};

const Chord kC{
    {{"R", "C3"}, {"H", "C4"}, {"F", "G3"}}, "C4+E4+G4", {{"a", "C5"}, {"b", "E5"}, {"c", "G5"}, {"d", "C6"}}};
const Chord kG{
    {{"R", "G2"}, {"H", "G3"}, {"F", "D3"}}, "B3+D4+G4", {{"a", "B4"}, {"b", "D5"}, {"c", "G5"}, {"d", "B5"}}};
const Chord kAm{
    {{"R", "A2"}, {"H", "A3"}, {"F", "E3"}}, "C4+E4+A4", {{"a", "A4"}, {"b", "C5"}, {"c", "E5"}, {"d", "A5"}}};
const Chord kF{
    {{"R", "F2"}, {"H", "F3"}, {"F", "C3"}}, "C4+F4+A4", {{"a", "A4"}, {"b", "C5"}, {"c", "F5"}, {"d", "A5"}}};
const Chord kE{
    {{"R", "E2"}, {"H", "E3"}, {"F", "B2"}}, "B3+E4+G#4", {{"a", "G#4"}, {"b", "B4"}, {"c", "E5"}, {"d", "G#5"}}};

std::string bassLine(const std::vector<Chord>& chords, const std::string& pattern) {
    std::string out;
    for (const Chord& chord : chords) {
        out += fill(pattern, chord.bass);
    }
    return out;
}

std::string padLine(const std::vector<Chord>& chords) {
    std::string out;
    for (const Chord& chord : chords) {
        out += held(chord.voicing);
    }
    return out;
}

std::string arpLine(const std::vector<Chord>& chords, const std::string& pattern) {
    std::string out;
    for (const Chord& chord : chords) {
        out += fill(pattern, chord.arp);
    }
    return out;
}

}  // namespace

// Eight bars of 16 steps are 128 steps, or 32 beats; at 104 beats a minute the loop lasts about
// 18.5 s, within the 16 to 24 s that main.cpp sets for tunes.
bool menuTune(Samples* out) {
    const std::vector<Chord> chords{kC, kG, kAm, kF, kC, kG, kF, kG};
    const int bars = static_cast<int>(chords.size());
    Loop loop(bars * kStepsPerBar, 104.0, 4);

    // Each line is one bar of sixteen tokens, in the order of the chords above. Adding or dropping
    // a chord means changing the melody and the chime by a bar as well.
    const std::string melody =
        "E5 - G5 - C6 - - - B5 - G5 - E5 - - - "
        "D5 - G5 - B5 - - - A5 - G5 - D5 - - - "
        "C5 - E5 - A5 - - - G5 - E5 - C5 - D5 - "
        "C5 - F5 - A5 - G5 - F5 - - - . . . . "
        "E5 - G5 - C6 - E6 - D6 - C6 - G5 - - - "
        "D6 - B5 - G5 - B5 - D6 - - - B5 - - - "
        "C6 - A5 - F5 - A5 - C6 - D6 - C6 - A5 - "
        "B5 - - - G5 - A5 - B5 - D6 - - - . . ";
    // The chime doubles the second half of the tune for a brighter lift.
    const std::string chime = repeat(". . . . . . . . . . . . . . . .", 4) +
                              "E6 . . . . . . . . . . . . . . . "
                              "D6 . . . . . . . B5 . . . . . . . "
                              "C6 . . . . . . . A5 . . . . . . . "
                              "B5 . . . . . . . D6 . . . . . . . ";

    // &= does not short-circuit, so the remaining tracks are still parsed after a failure and one
    // run reports the mistakes of them all.
    bool ok = true;
    // The gains set only the balance between tracks, because finish scales the whole mix to its
    // peak.
    ok &= loop.addNotes(melody, squareLead, 0.30);
    ok &= loop.addNotes(chime, bell, 0.16);
    ok &= loop.addNotes(bassLine(chords, "R - . . H - R - . . F - H - . ."), bass, 0.42);
    ok &= loop.addNotes(padLine(chords), pad, 0.10);
    ok &= loop.addHits(repeat("x . . . . . . . x . . x . . . .", bars), kick, 0.55);
    ok &= loop.addHits(repeat(". . . . o . . . . . . . o . . .", bars), snare, 0.35);
    ok &= loop.addHits(repeat(". . x . . . x . . . x . . . x .", bars), closedHat, 0.16);
    // On failure *out is left untouched.
    if (ok) {
        *out = loop.finish(0.8);
    }
    return ok;
}

// Twelve bars are 192 steps, or 48 beats, about 20.6 s at 140 beats a minute. The list ends on kE,
// whose G# leads back into the kAm that opens the loop.
bool ingameTune(Samples* out) {
    const std::vector<Chord> chords{kAm, kF, kC, kG, kAm, kF, kC, kG, kF, kG, kAm, kE};
    const int bars = static_cast<int>(chords.size());
    Loop loop(bars * kStepsPerBar, 140.0, 4);

    const std::string melody =
        "A4 - . A4 C5 - E5 - D5 - C5 - B4 - A4 - "
        "C5 - - - A4 - C5 - F5 - E5 - C5 - - - "
        "E5 - . E5 G5 - E5 - D5 - C5 - D5 - E5 - "
        "D5 - - - B4 - G4 - B4 - D5 - G5 - - - "
        "A5 - . A5 G5 - E5 - G5 - A5 - C6 - A5 - "
        "F5 - - - A5 - F5 - C5 - F5 - A5 - - - "
        "G5 - . G5 E5 - C5 - E5 - G5 - C6 - - - "
        "B5 - A5 - G5 - D5 - B4 - D5 - G5 - - - "
        "A5 - - - C6 - A5 - F5 - - - A5 - C6 - "
        "B5 - - - D6 - B5 - G5 - - - D5 - G5 - "
        "C6 - B5 - A5 - E5 - A5 - B5 - C6 - E6 - "
        "D6 - - - B5 - G#5 - E5 - - - . . . . ";
    const std::string snareBar = ". . . . x . . . . . . . x . . .";
    const std::string fillBar = ". . . . x . . . o . x . o x o x";

    bool ok = true;
    ok &= loop.addNotes(melody, squareLead, 0.26);
    // A note on each of the sixteen steps, about 0.107 s apart; the pluck tails run on past their
    // step and overlap.
    ok &= loop.addNotes(arpLine(chords, "a b c b a b c d a b c b a b c d"), pluck, 0.12);
    ok &= loop.addNotes(bassLine(chords, "R - H - R - H - R - H - R - F -"), bass, 0.45);
    ok &= loop.addNotes(padLine(chords), pad, 0.07);
    ok &= loop.addHits(repeat("x . . . x . . . x . . . x . . .", bars), kick, 0.6);
    // Eleven plain bars and one fill make up the twelve, so the busier last bar leads into the
    // restart. Using bars instead of bars - 1 would make the track sixteen steps too long.
    ok &= loop.addHits(repeat(snareBar, bars - 1) + fillBar, snare, 0.4);
    ok &= loop.addHits(repeat("x o x o x o x o x o x o x o x o", bars), closedHat, 0.13);
    ok &= loop.addHits(repeat(". . . . . . . . . . . . . . x .", bars), openHat, 0.08);
    if (ok) {
        *out = loop.finish(0.8);
    }
    return ok;
}

}  // namespace soundgen
