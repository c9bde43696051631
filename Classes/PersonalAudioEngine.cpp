/*
 * Creates the one audio object on first use and hands volume changes to the engine's shared
 * player. The sound names come from the static data, so first use here also loads that data if
 * nothing has yet.
 */
#include "PersonalAudioEngine.h"

#include "StaticData.h"

using namespace eng;

PersonalAudioEngine* PersonalAudioEngine::mSharedEngine = nullptr;

PersonalAudioEngine* PersonalAudioEngine::sharedEngine() {
    if (!mSharedEngine) {
        // The pointer is set before init runs, so the instance is already reachable during the
        // preloads.
        mSharedEngine = new PersonalAudioEngine();
        mSharedEngine->init();
    }
    return mSharedEngine;
}

bool PersonalAudioEngine::init() {
    StaticData* data = StaticData::sharedStaticData();
    preloadBackgroundMusic(data->stringFromKey("bg_music"));
    preloadEffect(data->stringFromKey("sound_button"));
    preloadEffect(data->stringFromKey("sound_shot"));
    return true;
}

void PersonalAudioEngine::setBackgroundMusicVolume(float volume) {
    AudioEngine::shared()->setBackgroundMusicVolume(volume);
}

void PersonalAudioEngine::setEffectsVolume(float volume) { AudioEngine::shared()->setEffectsVolume(volume); }

void PersonalAudioEngine::purge() {}

void PersonalAudioEngine::playFeedback(const char* sound) { playEffect(sound, false); }
