// Audio: background music and effects. AudioEngine is the front that game
// code uses (and may derive from); every instance forwards to the one
// installed backend. Backends: RecordingAudio (silent, remembers every call;
// the default, used by tests and headless runs) and MixerAudio (SDL_mixer).
// Depends on the C++ standard library; backends on their own libraries.
#pragma once

#include <memory>
#include <string>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    // Returns an id for the playing effect, 0 if it could not be played.
    virtual unsigned playEffect(const std::string& file, bool loop) = 0;
    virtual void stopAllEffects() = 0;

    // Volumes run from 0.0 to 1.0 and start at 1.0; values outside are clamped.
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;

    // Stops and frees all music and effects.
    virtual void shutdown() = 0;
};

class AudioEngine {
public:
    AudioEngine() = default;
    virtual ~AudioEngine() = default;

    // The engine's own shared instance.
    static AudioEngine* shared();
    // Installs a backend (the previous one is shut down); null installs a RecordingAudio.
    static void installBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    // Shuts the backend down; later calls still reach it and do nothing audible.
    static void end();

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;

    void preloadEffect(const std::string& file);
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopAllEffects();

    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;
};

}  // namespace eng
