/*
 * Runs the SDL mixer backend on SDL's dummy driver, so real files are loaded and played without a
 * sound device. Each test gets its own temporary asset root holding one generated tone, and the
 * mixer is opened only after the hint and the root are set. Load failures are observed through the
 * captured log: an empty capture means that every load worked. The last test turns to the real
 * asset directory instead.
 */
#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/data/AssetFiles.h"
#include "engine/system/Log.h"

using namespace eng;

namespace {

// A short mono 16-bit PCM tone.
void writeWav(const std::string& path) {
    // A tenth of a second: 2205 samples of two bytes, 4410 bytes of data.
    const std::uint32_t rate = 22050, samples = rate / 10;
    std::ofstream out(path, std::ios::binary);
    // Writes the host's byte order, so the helper relies on a little-endian machine, the order a
    // WAV file uses.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The size counts what follows this field: 36 bytes of headers and the samples, 4446 in all.
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(samples * 2);
    // The peak of 8000 fits 16 signed bits. The cast wraps negative values, so -1 is stored as
    // 65535, the same bits as a signed -1.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>(std::lround(8000 * std::sin(i * 0.1))));
}

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the mixer is opened, because SDL reads the hint when it picks its audio
        // driver.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // A writable array and not a literal, because mkdtemp puts the final name over the X
        // characters.
        char name[] = "/tmp/blockrise-mixer-XXXXXX";
        dir = mkdtemp(name);
        writeWav(dir + "/tone.wav");
        AssetFiles::setRoot(dir);
        audio = MixerAudio::open();
        // A fatal failure here skips the test body, so the tests use audio without checking it.
        ASSERT_TRUE(audio) << "SDL's dummy audio driver did not open";
    }
    void TearDown() override {
        audio.reset();
        AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
        std::filesystem::remove_all(dir);
    }

    std::string dir;
    std::unique_ptr<MixerAudio> audio;
};

TEST_F(MixerAudioTest, PlaysMusicAndEffectsFromTheAssetRoot) {
    Log::startCapture();
    audio->preloadMusic("tone.wav");
    audio->playMusic("tone.wav", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());

    audio->preloadEffect("tone.wav");
    EXPECT_NE(audio->playEffect("tone.wav", false), 0u);
    EXPECT_NE(audio->playEffect("tone.wav", true), 0u);
    audio->stopAllEffects();
    EXPECT_EQ(Log::stopCapture(), "");
}

TEST_F(MixerAudioTest, VolumesAreClamped) {
    audio->setMusicVolume(2.0f);
    audio->setEffectsVolume(-1.0f);
    EXPECT_EQ(audio->musicVolume(), 1.0f);
    EXPECT_EQ(audio->effectsVolume(), 0.0f);
    audio->setMusicVolume(0.5f);
    EXPECT_EQ(audio->musicVolume(), 0.5f);
}

TEST_F(MixerAudioTest, AMissingFileIsOneLogLineNotACrash) {
    Log::startCapture();
    audio->preloadEffect("nothing.ogg");
    // Id 0 means that no effect was started; played effects get other ids.
    EXPECT_EQ(audio->playEffect("nothing.ogg", false), 0u);
    audio->playMusic("nothing.mp3", true);
    audio->playMusic("nothing.mp3", true);
    audio->preloadMusic("");
    std::string logged = Log::stopCapture();
    // Five failing calls name three distinct files and leave three lines, so repeating a failure
    // does not log it again each time.
    EXPECT_EQ(lineCount(logged), 3) << logged;
    EXPECT_NE(logged.find("MixerAudio: cannot load \"nothing.ogg\""), std::string::npos) << logged;
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(MixerAudioTest, CallsAfterShutdownDoNothing) {
    audio->playMusic("tone.wav", true);
    audio->shutdown();
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(audio->playEffect("tone.wav", false), 0u);
    audio->playMusic("tone.wav", true);
    audio->resumeMusic();
    audio->setMusicVolume(0.0f);
    // A second shutdown must be harmless as well.
    audio->shutdown();
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(MixerAudioTest, LoadsTheGeneratedGameSounds) {
    AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
    int found = 0;
    Log::startCapture();
    for (const char* music : {"menu.mp3", "ingame.mp3"}) {
        // A missing file is skipped here and shows up in the count, 2 music files and 4 effects;
        // one that exists but fails to load shows up in the log.
        if (!AssetFiles::exists(music)) continue;
        ++found;
        audio->preloadMusic(music);
    }
    for (const char* effect : {"line.ogg", "score.mp3", "lightning.mp3", "bomb.ogg"}) {
        if (!AssetFiles::exists(effect)) continue;
        ++found;
        audio->preloadEffect(effect);
    }
    std::string logged = Log::stopCapture();
    EXPECT_EQ(found, 6) << "the build generates every sound into " << BLOCKRISE_ASSET_DIR;
    EXPECT_EQ(logged, "");
}

}  // namespace
