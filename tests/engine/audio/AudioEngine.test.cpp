/*
 * Checks the audio front end against a backend that plays nothing and lists the calls it gets.
 * Each test of the fixture installs a new recorder, drives the engine through its shared object or
 * one of a derived class, and reads the result from the recorder or the engine's own getters. The
 * backend belongs to the engine as a whole, not to one engine object, so the fixture replaces it
 * again after each test. The last test uses a recorder directly, to check how much of a long run
 * it keeps.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/RecordingAudio.h"

using namespace eng;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingAudio>();
        // The plain pointer must be taken before the move, which leaves the unique pointer empty.
        // The engine owns the recorder from then on, so this pointer is good only until another
        // backend is installed.
        rec = backend.get();
        AudioEngine::installBackend(std::move(backend));
    }
    void TearDown() override { AudioEngine::installBackend(nullptr); }

    RecordingAudio* rec = nullptr;
};

TEST_F(AudioEngineTest, EveryCallIsForwardedAndRecordedInOrder) {
    AudioEngine* audio = AudioEngine::shared();
    audio->preloadBackgroundMusic("menu.mp3");
    audio->playBackgroundMusic("menu.mp3", true);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopBackgroundMusic();
    audio->preloadEffect("line.ogg");
    audio->playEffect("score.mp3");
    audio->playEffect("bomb.ogg", true);
    audio->stopAllEffects();
    audio->setBackgroundMusicVolume(0.0f);
    audio->setEffectsVolume(1.0f);
    // Ending is recorded as a shutdown but does not destroy the backend, so its list can still be
    // read below.
    AudioEngine::end();

    struct Expected {
        const char* op;
        const char* file;
        bool loop;
        float value;
    };
    // Fields that a call does not use are expected to be an empty name, false and 0. An effect
    // played without a loop argument is expected as not looping.
    const Expected expected[] = {
        {"preloadMusic", "menu.mp3", false, 0},
        {"playMusic", "menu.mp3", true, 0},
        {"pauseMusic", "", false, 0},
        {"resumeMusic", "", false, 0},
        {"stopMusic", "", false, 0},
        {"preloadEffect", "line.ogg", false, 0},
        {"playEffect", "score.mp3", false, 0},
        {"playEffect", "bomb.ogg", true, 0},
        {"stopAllEffects", "", false, 0},
        {"setMusicVolume", "", false, 0.0f},
        {"setEffectsVolume", "", false, 1.0f},
        {"shutdown", "", false, 0},
    };
    // A fatal check, because the loop below indexes the recorded calls by the length of the
    // expected table.
    ASSERT_EQ(rec->calls().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rec->calls()[i].op, expected[i].op);
        EXPECT_EQ(rec->calls()[i].file, expected[i].file);
        EXPECT_EQ(rec->calls()[i].loop, expected[i].loop);
        EXPECT_EQ(rec->calls()[i].value, expected[i].value);
    }
    EXPECT_EQ(rec->count("playEffect"), 2);
    EXPECT_EQ(rec->count("playEffect", "bomb.ogg"), 1);
    // This file was played as music, so it must not be counted among the effects.
    EXPECT_EQ(rec->count("playEffect", "menu.mp3"), 0);
}

TEST_F(AudioEngineTest, VolumesStartFullAndAreClamped) {
    AudioEngine* audio = AudioEngine::shared();
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
    // Requests outside 0 to 1 are pulled to the nearer end: 1.5 reads back as 1 and -0.5 as 0.
    audio->setBackgroundMusicVolume(1.5f);
    audio->setEffectsVolume(-0.5f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    audio->setEffectsVolume(0.25f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.25f);
    // This is the first entry only because the two volume reads above leave no record.
    EXPECT_EQ(rec->calls().front().value, 1.5f);  // the call keeps what was asked
}

TEST_F(AudioEngineTest, MusicPlayingFollowsPlayPauseResumeStop) {
    AudioEngine* audio = AudioEngine::shared();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Resuming when no music was started must not make the engine report that music plays.
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("ingame.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("menu.mp3", false);
    // Ending while a track is on must clear the playing state just as a stop does.
    AudioEngine::end();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, EffectIdsAreNonZeroAndDistinct) {
    // The same file is played twice on purpose: an id stands for one playing, not for a file.
    unsigned first = AudioEngine::shared()->playEffect("score.mp3");
    unsigned second = AudioEngine::shared()->playEffect("score.mp3");
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
}

TEST_F(AudioEngineTest, DerivedEnginesShareTheInstalledBackend) {
    struct GameAudio : AudioEngine {};
    // A second engine object of a derived type, to show that its call lands in the same recorder
    // as the shared object's.
    GameAudio own;
    own.playEffect("line.ogg");
    AudioEngine::shared()->playEffect("score.mp3");
    EXPECT_EQ(rec->count("playEffect"), 2);
    EXPECT_EQ(&AudioEngine::backend(), rec);
}

TEST_F(AudioEngineTest, InstallingShutsThePreviousBackendDownAndNullMeansRecording) {
    // The count lives outside the spy and is reached by pointer, because the spy is gone by the
    // time the count is read.
    struct Spy : RecordingAudio {
        explicit Spy(int* shutdowns) : shutdowns_(shutdowns) {}
        void shutdown() override { ++*shutdowns_; }
        int* shutdowns_;
    };
    int shutdowns = 0;
    AudioEngine::installBackend(std::make_unique<Spy>(&shutdowns));
    // Installing a backend must not shut down the new one; that comes only when it is replaced.
    EXPECT_EQ(shutdowns, 0);
    AudioEngine::installBackend(nullptr);
    EXPECT_EQ(shutdowns, 1);
    EXPECT_NE(dynamic_cast<RecordingAudio*>(&AudioEngine::backend()), nullptr);
}

}  // namespace

namespace {

// Built by appending: GCC 12 at -O3 warns falsely about "e" + std::to_string(i).
std::string effectFile(std::size_t i) {
    std::string name = "e";
    name += std::to_string(i);
    name += ".ogg";
    return name;
}

// A long headless run plays effects for hours; the recording keeps only the newest calls.
TEST(RecordingAudio, KeepsABoundedTailOfTheNewestCalls) {
    RecordingAudio rec;
    // Passes the limit several times and ends off a round multiple. With a limit of 100 this would
    // be 503 calls.
    const std::size_t made = 5 * RecordingAudio::kKeptCalls + 3;
    for (std::size_t i = 0; i < made; ++i) rec.playEffect(effectFile(i), false);
    // The size may lie anywhere from one to two limits, which leaves the recorder free to drop old
    // calls in batches.
    EXPECT_GE(rec.calls().size(), RecordingAudio::kKeptCalls);
    EXPECT_LE(rec.calls().size(), 2 * RecordingAudio::kKeptCalls);
    EXPECT_EQ(rec.calls().back().file, effectFile(made - 1));
    // The number dropped is also the index of the oldest call kept: with 503 made and 103 kept,
    // the list must start at e400.ogg.
    const std::size_t first = made - rec.calls().size();
    EXPECT_EQ(rec.calls().front().file, effectFile(first));
    // Ids keep counting past what was dropped.
    EXPECT_EQ(rec.playEffect("last.ogg", false), made + 1);
}

}  // namespace
