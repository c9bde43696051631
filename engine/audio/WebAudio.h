// WebAudio: the audio backend of the web build, over the browser's Web Audio
// API. Each sound is read once from the assets and decoded by the browser;
// music and effects play through their own gain, so the volumes apply to
// what is already playing. Browsers start an audio context only after a
// gesture of the player: the page calls `unlock` on the first touch or key,
// and until then nothing is heard (the calls are still kept: music asked
// for before it plays from the start once the context runs).
// Depends on AssetFiles, Log and emscripten's JavaScript calls.
#pragma once

#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace eng {

class WebAudio : public AudioBackend {
public:
    WebAudio();
    ~WebAudio() override;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopAllEffects() override;

    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

    void shutdown() override;

    // The page brings part of the assets after the first screen: until
    // `filesArrived`, a sound that is not there yet is put aside, with no
    // warning, and read once they are in; music asked for meanwhile plays
    // then.
    void expectFilesLater();
    void filesArrived();

private:
    // Hands the file's bytes to the browser to decode, once; false if unreadable.
    bool load(const std::string& file);

    std::set<std::string> loaded_;
    std::set<std::string> unreadable_;
    std::set<std::string> later_;
    bool filesLater_ = false;
    bool musicPlaying_ = false;
    bool open_ = true;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace eng
