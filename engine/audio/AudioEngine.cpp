// Audio front: every AudioEngine forwards to the one installed backend.
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudio.h"

namespace eng {
namespace {

// Routes AudioEngine calls to a single backend held in a function-local static. A RecordingAudio
// is created on first use, so calls work before installBackend has run. The function returns a
// reference to the owning pointer, which lets installBackend replace the backend for every
// AudioEngine at once.
std::unique_ptr<AudioBackend>& installed() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<RecordingAudio>();
    return backend;
}

}  // namespace

AudioEngine* AudioEngine::shared() {
    static AudioEngine engine;
    return &engine;
}

void AudioEngine::installBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend is shut down before it is destroyed by the assignment. A null argument
    // installs a fresh RecordingAudio, so backend() has something to dereference.
    installed()->shutdown();
    installed() = backend ? std::move(backend) : std::make_unique<RecordingAudio>();
}

// The reference is good only until the next installBackend, so fetch it anew for each call.
AudioBackend& AudioEngine::backend() { return *installed(); }
// Shuts the backend down but leaves it installed, so later calls still go to the same object.
void AudioEngine::end() { backend().shutdown(); }

void AudioEngine::preloadBackgroundMusic(const std::string& file) { backend().preloadMusic(file); }
void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) { backend().playMusic(file, loop); }
void AudioEngine::stopBackgroundMusic() { backend().stopMusic(); }
void AudioEngine::pauseBackgroundMusic() { backend().pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { backend().resumeMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return backend().isMusicPlaying(); }

void AudioEngine::preloadEffect(const std::string& file) { backend().preloadEffect(file); }
unsigned AudioEngine::playEffect(const std::string& file, bool loop) { return backend().playEffect(file, loop); }
void AudioEngine::stopAllEffects() { backend().stopAllEffects(); }

void AudioEngine::setBackgroundMusicVolume(float volume) { backend().setMusicVolume(volume); }
float AudioEngine::getBackgroundMusicVolume() const { return backend().musicVolume(); }
void AudioEngine::setEffectsVolume(float volume) { backend().setEffectsVolume(volume); }
float AudioEngine::getEffectsVolume() const { return backend().effectsVolume(); }

}  // namespace eng
