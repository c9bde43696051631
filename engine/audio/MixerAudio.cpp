// MixerAudio: SDL_mixer playback. After shutdown every call is a no-op.
#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/AlsaMessages.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/WholeFile.h"
#include "engine/system/Log.h"

namespace eng {
namespace {

float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Rounds to SDL_mixer's integer scale. With MIX_MAX_VOLUME at 128, 0.5 gives 64, 0.004 gives 1
// (0.512 rounded up) and 1.7 is clamped to 128.
int mixVolume(float v) { return static_cast<int>(std::lround(clampVolume(v) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open() {
    // Has to come before the device is opened, because ALSA complains while it is being opened.
    AlsaMessages::toTraceLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("MixerAudio: no audio device (%s); playing silently", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("MixerAudio: no audio device (%s); playing silently", Mix_GetError());
        // Balances SDL_InitSubSystem by hand: no MixerAudio exists yet whose shutdown would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Decoders load on demand as well; a missing one shows up as a file that cannot be loaded.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // At most sixteen effects sound at once; playEffect gives up on the next one. Music does not
    // take a channel.
    Mix_AllocateChannels(16);
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    audio->open_ = true;
    Mix_VolumeMusic(mixVolume(audio->musicVolume_));
    Mix_Volume(-1, mixVolume(audio->effectsVolume_));
    return audio;
}

MixerAudio::~MixerAudio() { shutdown(); }

// The set does two jobs. insert().second is true only for a new name, so the warning appears once,
// and music() and effect() look in the set first, so a file that failed is not opened again.
void MixerAudio::reportMissing(std::set<std::string>& missing, const std::string& file, const char* error) {
    if (missing.insert(file).second) {
        logWarning("MixerAudio: cannot load \"%s\" (%s)", file.c_str(), error);
    }
}

namespace {

// A sound file as an SDL stream that closes it with the sound; null with
// `why` set unless it is a regular file (a named pipe never holds the open up).
SDL_RWops* soundStream(const std::string& file, std::string& why) {
    if (file.empty()) {
        why = "no file name";
        return nullptr;
    }
    FILE* f = openRegularFileStream(AssetFiles::fullPath(file), &why);
    // SDL_TRUE makes the stream own f, so closing the stream closes the file. If no stream was
    // made, f is still ours and is closed below.
    SDL_RWops* rw = f ? SDL_RWFromFP(f, SDL_TRUE) : nullptr;
    if (f && !rw) {
        std::fclose(f);
        why = SDL_GetError();
    }
    return rw;
}

}  // namespace

Mix_Music* MixerAudio::music(const std::string& file) {
    if (!open_ || missingMusic_.count(file)) return nullptr;
    auto it = music_.find(file);
    if (it != music_.end()) return it->second;
    std::string why;
    SDL_RWops* rw = soundStream(file, why);
    // The final 1 hands rw to SDL_mixer, which frees it on failure too, so the error path below
    // has nothing to close.
    Mix_Music* m = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!m) {
        // A null rw means the file never opened and `why` holds the reason; otherwise the decoder
        // refused it and SDL_mixer has the message.
        reportMissing(missingMusic_, file, rw ? Mix_GetError() : why.c_str());
        return nullptr;
    }
    music_[file] = m;
    return m;
}

Mix_Chunk* MixerAudio::effect(const std::string& file) {
    if (!open_ || missingEffects_.count(file)) return nullptr;
    auto it = effects_.find(file);
    if (it != effects_.end()) return it->second;
    std::string why;
    SDL_RWops* rw = soundStream(file, why);
    Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!c) {
        reportMissing(missingEffects_, file, rw ? Mix_GetError() : why.c_str());
        return nullptr;
    }
    effects_[file] = c;
    return c;
}

void MixerAudio::preloadMusic(const std::string& file) { music(file); }

void MixerAudio::playMusic(const std::string& file, bool loop) {
    Mix_Music* m = music(file);
    // Mix_PlayMusic counts plays, so 1 is once; Mix_PlayChannel in playEffect counts repeats, so
    // there 0 is once. In both, -1 loops without end.
    if (m && Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        logWarning("MixerAudio: cannot play \"%s\" (%s)", file.c_str(), Mix_GetError());
    }
}

void MixerAudio::stopMusic() {
    if (open_) Mix_HaltMusic();
}

void MixerAudio::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void MixerAudio::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

bool MixerAudio::isMusicPlaying() const { return open_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void MixerAudio::preloadEffect(const std::string& file) { effect(file); }

unsigned MixerAudio::playEffect(const std::string& file, bool loop) {
    Mix_Chunk* c = effect(file);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) {
        return 0;  // every channel busy: the effect is dropped
    }
    Mix_Volume(channel, mixVolume(effectsVolume_));
    // Shifted by one because 0 means "not played": channel 0 becomes id 1, channel 15 becomes id
    // 16.
    return static_cast<unsigned>(channel) + 1;
}

void MixerAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void MixerAudio::setMusicVolume(float volume) {
    // Stored even after shutdown, so the getter reads back the last value set.
    musicVolume_ = clampVolume(volume);
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

void MixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (open_) Mix_Volume(-1, mixVolume(effectsVolume_));
}

// The order matters: playback halts before its data is freed, and the data is freed before the
// mixer closes. The missing-file sets and the volumes are kept.
void MixerAudio::shutdown() {
    if (!open_) return;
    // Cleared first, so the other methods stop calling the mixer and a second shutdown, such as
    // the destructor's, returns at once.
    open_ = false;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [file, m] : music_) Mix_FreeMusic(m);
    for (auto& [file, c] : effects_) Mix_FreeChunk(c);
    music_.clear();
    effects_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace eng
