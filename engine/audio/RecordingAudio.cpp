// RecordingAudio: the silent backend.
#include "engine/audio/RecordingAudio.h"

#include <algorithm>

namespace eng {
namespace {

float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// Drops the older half at twice the limit, so recording stays cheap per call.
void RecordingAudio::record(const std::string& op, const std::string& file, bool loop, float value) {
    // At 8192 calls the oldest 4096 go, and the new one makes 4097. The move thus happens once in
    // 4096 calls, but it shifts indexes and invalidates references into calls().
    if (calls_.size() >= 2 * kKeptCalls) calls_.erase(calls_.begin(), calls_.end() - kKeptCalls);
    calls_.push_back(Call{op, file, loop, value});
}

// An empty file matches every file. Calls already dropped by record() are not counted.
int RecordingAudio::count(const std::string& op, const std::string& file) const {
    return static_cast<int>(std::count_if(
        calls_.begin(), calls_.end(), [&](const Call& c) { return c.op == op && (file.empty() || c.file == file); }));
}

void RecordingAudio::preloadMusic(const std::string& file) { record("preloadMusic", file); }

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    record("playMusic", file, loop);
    // Nothing is loaded here, so any name, even of a file that does not exist, counts as playing.
    playing_ = true;
    paused_ = false;
}

void RecordingAudio::stopMusic() {
    record("stopMusic");
    playing_ = false;
    paused_ = false;
}

void RecordingAudio::pauseMusic() {
    record("pauseMusic");
    // Only playing music can become paused, so a pause in silence changes nothing but the record.
    paused_ = playing_;
}

void RecordingAudio::resumeMusic() {
    record("resumeMusic");
    paused_ = false;
}

void RecordingAudio::preloadEffect(const std::string& file) { record("preloadEffect", file); }

unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    record("playEffect", file, loop);
    // Ids start at 1 because 0 tells the caller that the effect could not be played.
    return nextEffect_++;
}

void RecordingAudio::stopAllEffects() { record("stopAllEffects"); }

// The call keeps the value asked for; the volume read back is clamped.
void RecordingAudio::setMusicVolume(float volume) {
    record("setMusicVolume", {}, false, volume);
    musicVolume_ = clampVolume(volume);
}

void RecordingAudio::setEffectsVolume(float volume) {
    record("setEffectsVolume", {}, false, volume);
    effectsVolume_ = clampVolume(volume);
}

void RecordingAudio::shutdown() {
    // Recorded like any other call. The record and the volumes stay readable afterwards.
    record("shutdown");
    playing_ = false;
    paused_ = false;
}

}  // namespace eng
