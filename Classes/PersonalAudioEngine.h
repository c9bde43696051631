// PersonalAudioEngine: the game's access point to the engine's audio. The
// shared instance preloads the three sounds named in the static data file
// when it is first used; every sound of the game is played through it.
#pragma once

#include "engine/audio/AudioEngine.h"

class PersonalAudioEngine : public eng::AudioEngine {
public:
    static PersonalAudioEngine* sharedEngine();

    // Preloads "bg_music" as music, then "sound_button" and "sound_shot" as effects.
    bool init();
    void setBackgroundMusicVolume(float volume);
    void setEffectsVolume(float volume);
    // Nothing to free: the engine owns the sounds.
    void purge();

private:
    PersonalAudioEngine() = default;

    static PersonalAudioEngine* mSharedEngine;
};
