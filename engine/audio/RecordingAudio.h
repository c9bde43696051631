// RecordingAudio: a silent audio backend that remembers its recent calls, in
// order, so tests can see what the game asked to hear. Only the latest
// kKeptCalls (at least) are kept, so a long headless run stays small.
// Depends on audio/AudioEngine.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace eng {

class RecordingAudio : public AudioBackend {
public:
    struct Call {
        std::string op;    // "preloadMusic", "playMusic", "playEffect", "setMusicVolume", ...
        std::string file;  // empty where the call has no file
        bool loop = false;
        float value = 0.0f;  // volumes
    };

    static constexpr std::size_t kKeptCalls = 4096;

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // How many of the kept calls have this op (and file, when given).
    int count(const std::string& op, const std::string& file = {}) const;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return playing_ && !paused_; }
    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopAllEffects() override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    void shutdown() override;

private:
    void record(const std::string& op, const std::string& file = {}, bool loop = false, float value = 0.0f);

    std::vector<Call> calls_;
    bool playing_ = false;
    bool paused_ = false;
    unsigned nextEffect_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace eng
