// PersonalAudioEngine: the game's access point to the engine's audio. The
// shared instance preloads the three sounds named in the static data file
// when it is first used; every sound of the game is played through it.
// `playFeedback` plays one of the short feedback sounds below.
#pragma once

#include "engine/audio/AudioEngine.h"

// The feedback sounds, next to those the static data file names.
inline constexpr const char* kSoundClick = "button.ogg";       // every menu button, check box and page
inline constexpr const char* kSoundNoFit = "nofit.ogg";        // a touch where the target does not fit
inline constexpr const char* kSoundNewShape = "newshape.ogg";  // the next target shape arrives
inline constexpr const char* kSoundDanger = "danger.ogg";      // a beat of the warning at the top
inline constexpr const char* kSoundLocked = "locked.ogg";      // a tap on a locked level
inline constexpr const char* kSoundLevelOpen = "open.ogg";     // a level opens on the map
inline constexpr const char* kSoundStar = "star.ogg";          // a star lands on the result board
inline constexpr const char* kSoundCount = "count.ogg";        // a step of the result's score counting up
inline constexpr const char* kSoundCoin = "coin.ogg";          // a coin of the chest reaches the gold counter
inline constexpr const char* kSoundWin = "win.mp3";            // the jingle of a won level
inline constexpr const char* kSoundLoss = "loss.mp3";          // the jingle of a lost level

// Every effect the game plays, for a shell whose players load in the
// background and must have each loaded before its first play (the phone's).
inline constexpr const char* kEveryEffect[] = {
    "line.ogg",   "score.mp3",  "lightning.mp3", "bomb.ogg", "shot.ogg",  kSoundClick, kSoundNoFit, kSoundNewShape,
    kSoundDanger, kSoundLocked, kSoundLevelOpen, kSoundStar, kSoundCount, kSoundCoin,  kSoundWin,   kSoundLoss,
};

class PersonalAudioEngine : public eng::AudioEngine {
public:
    static PersonalAudioEngine* sharedEngine();

    // Preloads "bg_music" as music, then "sound_button" and "sound_shot" as effects.
    bool init();
    void setBackgroundMusicVolume(float volume);
    void setEffectsVolume(float volume);
    // Nothing to free: the engine owns the sounds.
    void purge();
    void playFeedback(const char* sound);

private:
    PersonalAudioEngine() = default;

    static PersonalAudioEngine* mSharedEngine;
};
