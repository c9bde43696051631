/*
 * Checks the table that maps sound keys to file names, and the audio engine that preloads from it,
 * plays effects and passes volumes on. The fixture can point the asset root at a scratch directory
 * holding a chosen static_data.plist; a test then reloads the shared StaticData itself and reads
 * what the engine did from the recording backend's list of calls. StaticData, the asset root and
 * the backend outlive a single test, so each test has to set up or restore the ones it relies on.
 */
#include "PersonalAudioEngine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "StaticData.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/RefCounted.h"
#include "engine/data/AssetFiles.h"
#include "engine/system/Log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The cast is unchecked, so it holds only while the installed backend is a RecordingAudio. Tests
// call installBackend(nullptr) first and rely on getting one.
RecordingAudio& audio() { return static_cast<RecordingAudio&>(AudioEngine::backend()); }

class StaticDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioEngine::installBackend(nullptr);
        StaticData::sharedStaticData()->reload();
    }
    void TearDown() override {
        // The root goes back before the reload; in the other order the shared data would be read
        // again from the test's scratch directory and leak into later tests.
        AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
        StaticData::sharedStaticData()->reload();
        ReleasePool::shared().drain();
    }

    // An asset root holding only this static data file (none when empty).
    void useStaticData(const std::string& text) {
        // Test name and process id together keep tests that run in parallel processes out of each
        // other's directory.
        dir_ = fs::temp_directory_path() / "blockrise-tests" / "static-data" /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." +
                std::to_string(getpid()));
        // One test calls this several times under the same name, so the old directory goes first:
        // with an empty text no plist may be left over from an earlier call.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The stream is a temporary, closed and flushed at the end of this statement, so the file
        // is complete before anything can load it. Loading is left to the caller's reload().
        if (!text.empty()) std::ofstream(dir_ / "static_data.plist") << text;
        AssetFiles::setRoot(dir_.string());
    }

    fs::path dir_;
};

// Leaves out sound_button, so the second of the three preloads is expected with an empty file
// name.
const char* const kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>bg_music</key><string>theme.mp3</string>
<key>sound_shot</key><string>pop.ogg</string>
</dict></plist>
)";

TEST_F(StaticDataTest, TheShippedFileNamesTheThreeSounds) {
    StaticData* data = StaticData::sharedStaticData();
    EXPECT_EQ(data, StaticData::sharedStaticData());
    EXPECT_EQ(data->getStaticDataPath(), "static_data.plist");
    for (const char* key : {"bg_music", "sound_button", "sound_shot"}) {
        const std::string file = data->stringFromKey(key);
        EXPECT_FALSE(file.empty()) << key;
        EXPECT_TRUE(AssetFiles::exists(file)) << key << " names " << file;
    }
    EXPECT_EQ(data->stringFromKey("no_such_key"), "");
}

TEST_F(StaticDataTest, PreloadsRunInOrderAndAMissingKeyIsPreloadedAsAnEmptyName) {
    useStaticData(kPlist);
    ASSERT_TRUE(StaticData::sharedStaticData()->reload());
    PersonalAudioEngine* engine = PersonalAudioEngine::sharedEngine();
    audio().clearCalls();

    EXPECT_TRUE(engine->init());

    const auto& calls = audio().calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, "preloadMusic");
    EXPECT_EQ(calls[0].file, "theme.mp3");
    EXPECT_EQ(calls[1].op, "preloadEffect");
    EXPECT_EQ(calls[1].file, "");
    EXPECT_EQ(calls[2].op, "preloadEffect");
    EXPECT_EQ(calls[2].file, "pop.ogg");
}

TEST_F(StaticDataTest, AMissingOrBrokenFileIsLoggedAndEveryKeyReadsEmpty) {
    // No file at all, a plist whose root is an array, and text that is not XML: all three must end
    // in the same log line.
    for (const std::string& text : {std::string(), std::string("<plist><array/></plist>"), std::string("not xml")}) {
        useStaticData(text);
        Log::startCapture();
        EXPECT_FALSE(StaticData::sharedStaticData()->reload());
        const std::string logged = Log::stopCapture();
        EXPECT_NE(logged.find("StaticData: ERROR no dictionary in \"static_data.plist\""), std::string::npos) << logged;
        EXPECT_EQ(StaticData::sharedStaticData()->stringFromKey("bg_music"), "");
    }
}

// A shell that loads every effect ahead (the phone) relies on the list: each
// sound the generators make is a music track or one of its effects.
TEST(PersonalAudioEngineTest, EveryEffectListsEachGeneratedSoundButTheMusic) {
    const std::set<std::string> music = {"menu.mp3", "ingame.mp3"};
    const std::set<std::string> effects(std::begin(kEveryEffect), std::end(kEveryEffect));
    std::set<std::string> sounds;
    for (const auto& entry : fs::directory_iterator(BLOCKRISE_ASSET_DIR)) {
        const std::string ext = entry.path().extension().string();
        const std::string name = entry.path().filename().string();
        if ((ext == ".ogg" || ext == ".mp3") && !music.count(name)) sounds.insert(name);
    }
    EXPECT_EQ(effects, sounds);
    // The set drops repeats, so the comparison above cannot see them: ten names with one repeated
    // would give a set of nine and fail here.
    EXPECT_EQ(effects.size(), std::size(kEveryEffect)) << "a name listed twice";
}

TEST(PersonalAudioEngineTest, VolumesReachTheEngineAndPurgeChangesNothing) {
    AudioEngine::installBackend(nullptr);
    PersonalAudioEngine* engine = PersonalAudioEngine::sharedEngine();
    EXPECT_EQ(engine, PersonalAudioEngine::sharedEngine());

    engine->setBackgroundMusicVolume(0.0f);
    engine->setEffectsVolume(1.0f);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1.0f);
    engine->setEffectsVolume(0.0f);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.0f);

    audio().clearCalls();
    engine->purge();
    EXPECT_TRUE(audio().calls().empty());

    engine->playEffect("score.mp3", false);
    EXPECT_EQ(audio().count("playEffect", "score.mp3"), 1);
}

}  // namespace
