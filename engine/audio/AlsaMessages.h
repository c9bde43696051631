// AlsaMessages: the desktop's sound library (ALSA, under SDL's audio) writes
// its own complaints to stderr, several lines for a machine without a sound
// card. Sent here instead, they become trace lines of our log, and the one
// line that says the game plays silently is what the terminal shows.
// Depends on ALSA and the log.
#pragma once

namespace eng {

class AlsaMessages {
public:
    // From now on (call it before the audio device is opened).
    static void toTraceLog();
};

}  // namespace eng
