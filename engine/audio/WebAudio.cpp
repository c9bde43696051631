// WebAudio: the C++ side keeps the state the engine asks about; the
// JavaScript side (Module.webAudio) owns the context, the decoded buffers
// and the playing sources.
#include "engine/audio/WebAudio.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/data/AssetFiles.h"
#include "engine/system/Log.h"

namespace eng {
namespace {

float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Builds one object per page: a later WebAudio finds Module.webAudio set and reuses its context,
// gains and volumes. The context itself is not created here but in open(), which unlock() calls.
EM_JS(void, jsAudioOpen, (), {
    if (Module.webAudio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    const audio = {
        context: null, music: null, musicGain: null, effectsGain: null, buffers: {}, waiting: {},
        effects: new Map(), nextEffect: 1, track: null, volumes: {music: 1, effects: 1}
    };
    audio.open = function() {
        // Returns the existing context on repeated calls, and null where the browser has no Web
        // Audio, so callers have to test the result.
        if (audio.context || !Context) return audio.context;
        audio.context = new Context();
        audio.musicGain = audio.context.createGain();
        audio.effectsGain = audio.context.createGain();
        // Volumes set before the context existed were only noted in audio.volumes; they take
        // effect here.
        audio.musicGain.gain.value = audio.volumes.music;
        audio.effectsGain.gain.value = audio.volumes.effects;
        audio.musicGain.connect(audio.context.destination);
        audio.effectsGain.connect(audio.context.destination);
        // Sounds handed over before there was a context were parked by decode(). With
        // audio.context now set, the same call really decodes them.
        for (const name in audio.waiting) audio.decode(name, audio.waiting[name]);
        audio.waiting = {};
        return audio.context;
    };
    // The first gesture of the player: browsers let a context run only from one.
    audio.unlock = function() {
        const context = audio.open();
        // A new context may still be suspended, and resume() finishes later, so the track is
        // started from its promise. With no context at all, startTrack() simply returns.
        if (context && context.state !== "running") context.resume().then(audio.startTrack, function() {});
        else audio.startTrack();
    };
    audio.decode = function(name, bytes) {
        if (!audio.context) { audio.waiting[name] = bytes; return; }
        // Null marks a sound still being decoded (or one that failed); the players treat it as not
        // there.
        audio.buffers[name] = null;
        audio.context.decodeAudioData(bytes.buffer).then(function(buffer) {
            audio.buffers[name] = buffer;
            // Music requested before its buffer was ready starts here.
            if (audio.track && audio.track.name === name) audio.startTrack();
        }, function() { console.warn("WebAudio: cannot decode " + name); });
    };
    // The track plays when it is wanted, decoded and the context runs.
    audio.startTrack = function() {
        const track = audio.track;
        // startTrack() is called from unlock, decode, play and resume, whichever condition is met
        // last. The test of track.source keeps a track that already sounds from being started
        // twice.
        if (!track || !track.playing || track.source || !audio.context) return;
        if (audio.context.state !== "running") return;
        const buffer = audio.buffers[track.name];
        if (!buffer) return;
        const source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.loop = track.loop;
        source.connect(audio.musicGain);
        // The offset counts all the time played, loops included: 150 seconds into a looping
        // 60-second track continues at 30.
        const offset = track.offset % buffer.duration;
        source.start(0, offset);
        // Set back by the offset, so that currentTime minus startedAt is the position. Started at
        // time 200 with offset 30 it is 170, and a pause at 210 stores 40.
        track.startedAt = audio.context.currentTime - offset;
        track.source = source;
        // A source can be started only once, so one that ran to its end is dropped and the track
        // rewound; a resume then builds a new source from the beginning.
        source.onended = function() { if (track.source === source && !track.loop) { track.source = null; track.playing = false; track.offset = 0; } };
    };
    audio.stopTrack = function(keepOffset) {
        const track = audio.track;
        if (!track || !track.source) return;
        if (keepOffset) track.offset = audio.context.currentTime - track.startedAt;
        // stop() fires "ended" as well. The handler is removed first, so that only a natural end
        // rewinds the track and a pause keeps its offset.
        track.source.onended = null;
        track.source.stop();
        track.source = null;
    };
    Module.webAudio = audio;
});

// slice() copies the bytes into an ArrayBuffer of their own. decode() passes on the whole
// bytes.buffer, which for a mere view would be the entire heap, and the C++ side frees its copy
// right after this call.
EM_JS(void, jsAudioDecode, (const char* name, const char* bytes, int length), {
    Module.webAudio.decode(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
});

// The old track is stopped before it is replaced, since stopTrack() reaches only the source held
// by audio.track.
EM_JS(void, jsAudioPlayMusic, (const char* name, int loop), {
    const audio = Module.webAudio;
    audio.stopTrack(false);
    audio.track = {name: UTF8ToString(name), loop: !!loop, playing: true, source: null, offset: 0, startedAt: 0};
    audio.startTrack();
});

EM_JS(void, jsAudioStopMusic, (), {
    const audio = Module.webAudio;
    audio.stopTrack(false);
    audio.track = null;
});

// A track still waiting to be decoded has no source; its offset stays 0, and clearing `playing`
// keeps decode() from starting it.
EM_JS(void, jsAudioPauseMusic, (), {
    const audio = Module.webAudio;
    if (!audio.track) return;
    audio.stopTrack(true);
    audio.track.playing = false;
});

EM_JS(void, jsAudioResumeMusic, (), {
    const audio = Module.webAudio;
    if (!audio.track) return;
    audio.track.playing = true;
    audio.startTrack();
});

// Effects are not queued: unless the context runs and the buffer is decoded, nothing sounds. The
// map holds the playing sources so that they can be stopped, and each removes itself when it ends.
EM_JS(void, jsAudioPlayEffect, (const char* name, int loop, int id), {
    const audio = Module.webAudio;
    const buffer = audio.buffers[UTF8ToString(name)];
    if (!audio.context || audio.context.state !== "running" || !buffer) return;
    const source = audio.context.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    source.connect(audio.effectsGain);
    source.onended = function() { audio.effects.delete(id); };
    audio.effects.set(id, source);
    source.start();
});

EM_JS(void, jsAudioStopEffects, (), {
    const audio = Module.webAudio;
    audio.effects.forEach(function(source) { source.onended = null; source.stop(); });
    audio.effects.clear();
});

// Kept in audio.volumes too, because before open() there are no gain nodes to set.
EM_JS(void, jsAudioVolumes, (float music, float effects), {
    const audio = Module.webAudio;
    audio.volumes = {music: music, effects: effects};
    if (audio.musicGain) audio.musicGain.gain.value = music;
    if (audio.effectsGain) audio.effectsGain.gain.value = effects;
});

// Drops the track, effects and buffers but keeps the context and gain nodes for a later WebAudio.
EM_JS(void, jsAudioClose, (), {
    const audio = Module.webAudio;
    audio.stopTrack(false);
    audio.track = null;
    audio.effects.forEach(function(source) { source.onended = null; source.stop(); });
    audio.effects.clear();
    audio.buffers = {};
});

// Shared by all instances, as is the JavaScript map these ids are keys of. Starts at 1 because 0
// means "not played".
unsigned nextEffectId = 1;

}  // namespace

WebAudio::WebAudio() { jsAudioOpen(); }

WebAudio::~WebAudio() { shutdown(); }

// True means the bytes were handed over for decoding, now or earlier, not that the sound is ready.
// A file is read at most once between shutdowns, and one that could not be read is not tried
// again.
bool WebAudio::load(const std::string& file) {
    if (loaded_.count(file)) return true;
    if (unreadable_.count(file)) return false;
    // While files are still expected, a missing one is noted in later_ instead of unreadable_,
    // which would rule it out for good.
    if (filesLater_ && !AssetFiles::exists(file)) {
        later_.insert(file);
        return false;
    }
    const auto bytes = AssetFiles::read(file);
    if (!bytes || bytes->empty()) {
        unreadable_.insert(file);
        logWarning("WebAudio: cannot read sound \"%s\"", file.c_str());
        return false;
    }
    jsAudioDecode(file.c_str(), bytes->data(), static_cast<int>(bytes->size()));
    loaded_.insert(file);
    return true;
}

void WebAudio::expectFilesLater() { filesLater_ = true; }

void WebAudio::filesArrived() {
    // Cleared before the loads below, so a file that is still missing is now reported as
    // unreadable instead of being put off again.
    filesLater_ = false;
    std::set<std::string> waiting;
    waiting.swap(later_);
    if (!open_) return;
    for (const std::string& file : waiting) load(file);
}

void WebAudio::preloadMusic(const std::string& file) {
    if (open_) load(file);
}

void WebAudio::playMusic(const std::string& file, bool loop) {
    // Music still on its way is wanted all the same: it starts once it came and was decoded.
    if (!open_ || (!load(file) && !later_.count(file))) return;
    jsAudioPlayMusic(file.c_str(), loop ? 1 : 0);
    musicPlaying_ = true;
}

void WebAudio::stopMusic() {
    if (!open_) return;
    jsAudioStopMusic();
    musicPlaying_ = false;
}

void WebAudio::pauseMusic() {
    if (!open_ || !musicPlaying_) return;
    jsAudioPauseMusic();
    musicPlaying_ = false;
}

void WebAudio::resumeMusic() {
    if (!open_ || musicPlaying_) return;
    jsAudioResumeMusic();
    musicPlaying_ = true;
}

void WebAudio::preloadEffect(const std::string& file) {
    if (open_) load(file);
}

unsigned WebAudio::playEffect(const std::string& file, bool loop) {
    if (!open_ || !load(file)) return 0;
    const unsigned id = nextEffectId++;
    jsAudioPlayEffect(file.c_str(), loop ? 1 : 0, static_cast<int>(id));
    return id;
}

void WebAudio::stopAllEffects() {
    if (open_) jsAudioStopEffects();
}

void WebAudio::setMusicVolume(float volume) {
    // Both volumes are sent each time because jsAudioVolumes replaces the pair. The JavaScript
    // object outlasts shutdown, so no open_ test is needed.
    musicVolume_ = clampVolume(volume);
    jsAudioVolumes(musicVolume_, effectsVolume_);
}

void WebAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    jsAudioVolumes(musicVolume_, effectsVolume_);
}

void WebAudio::shutdown() {
    if (!open_) return;
    jsAudioClose();
    // Has to be emptied along with the JavaScript buffers; otherwise load() would report sounds as
    // handed over that are gone.
    loaded_.clear();
    musicPlaying_ = false;
    open_ = false;
}

}  // namespace eng
