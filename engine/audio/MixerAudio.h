// MixerAudio: the audio backend that plays through SDL_mixer. Music and
// effects are loaded once per file (names relative to the asset root) and
// kept until shutdown. Depends on SDL2, SDL2_mixer, AssetFiles and Log.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace eng {

class MixerAudio : public AudioBackend {
public:
    // Null, with one log line, when no audio device can be opened; the
    // caller then installs a silent RecordingAudio instead.
    static std::unique_ptr<MixerAudio> open();
    ~MixerAudio() override;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopAllEffects() override;

    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

    void shutdown() override;

private:
    MixerAudio() = default;

    _Mix_Music* music(const std::string& file);
    Mix_Chunk* effect(const std::string& file);
    // Logs a file that cannot be loaded once, not on every play.
    static void reportMissing(std::set<std::string>& missing, const std::string& file, const char* error);

    bool open_ = false;
    std::map<std::string, _Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> effects_;
    std::set<std::string> missingMusic_;
    std::set<std::string> missingEffects_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace eng
