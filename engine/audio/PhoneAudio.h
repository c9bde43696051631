// PhoneAudio: the phone's audio backend. Music and effects are played by
// the app's Java class "org/blockrise/game/BlockriseAudio" (the phone's own
// media player and sound pool, which also decode the files), called through
// JNI on the engine's thread. The volumes, the playing and paused state are
// kept here, so they read back at once. A file that cannot be played is
// logged once. The phone's sound pool loads in the background: an effect
// asked for before its sound is ready plays as soon as it is (a trace line
// says so). Depends on AudioEngine, JavaClass and Log.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace eng {

class JavaClass;

class PhoneAudio : public AudioBackend {
public:
    static constexpr const char* kJavaClass = "org/blockrise/game/BlockriseAudio";
    // BlockriseAudio.playEffect's answer for an effect that plays once loaded.
    static constexpr int kPlaysWhenLoaded = -1;
    // playEffect's id for such an effect: it has no stream yet.
    static constexpr unsigned kEffectToCome = 0xffffffffu;

    PhoneAudio();
    ~PhoneAudio() override;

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
    class FileName;

    // Calls a static method that takes nothing or one float; false if it could not be called.
    bool callVoid(const char* method, const char* signature);
    bool callVoidFloat(const char* method, float value);
    // Static methods that take a file name (and a loop flag, when given); false
    // or 0 when they could not be called or said no.
    bool callBoolWithFile(const char* method, const char* signature, const std::string& file, std::optional<bool> loop);
    int callIntWithFile(const char* method, const char* signature, const std::string& file, bool loop);
    void reportFailure(std::set<std::string>& failed, const char* what, const std::string& file);

    std::unique_ptr<JavaClass> java_;
    bool playing_ = false;
    bool paused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::set<std::string> failedMusic_;
    std::set<std::string> failedEffects_;
};

}  // namespace eng
