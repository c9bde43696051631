/*
 * Gives each test a private settings folder and resets the game's global state, then offers
 * helpers that drive a scene from its creation to a started level. SetUp opens the store in a new
 * folder under the temp directory, and TearDown closes it and deletes what was made. A test may
 * swap in its own level table, which redirects the asset root until TearDown points it back.
 */
#include "support/GameStage.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GameData.h"
#include "GameScene.h"
#include "MapLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/SpriteFrame.h"

namespace fs = std::filesystem;
using namespace eng;

namespace testing_support {

namespace {

// Needs a running test, since the path is built from its suite and name. A second call with the
// same `what` in one test empties the first folder.
std::string freshDirectory(const char* what) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps runs of the same test in two builds apart.
    fs::path dir = fs::temp_directory_path() / "blockrise-tests" / what /
                   (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

}  // namespace

void GameStage::SetUp() {
    Stage::SetUp();
    // A fixed seed makes lrand48 draws repeat from run to run; a test can reseed afterwards.
    srand48(1);
    AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
    dataDir_ = freshDirectory("data");
    SettingsStore::shared().open(dataDir_);
    AudioEngine::installBackend(nullptr);
    for (const char* atlas : {"mainmenu.plist", "com.plist", "shop.plist", "help.plist", "map_num.plist"}) {
        SpriteFrameCache::shared().addAtlas(atlas);
    }
    GameData::shareGameData()->loadPropNum();
    // These statics outlive a test in the same process, so they are reset before each one.
    GameScene::mGameScene = nullptr;
    GameScene::setGameMode(0);
    MapLayer::mSelectLevel = 0;
    MapLayer::curLevel = 0;
}

void GameStage::TearDown() {
    Stage::TearDown();
    GameScene::mGameScene = nullptr;
    AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
    SettingsStore::shared().close();
    // With an error code, a failed delete does not throw and leaves the test result alone.
    std::error_code ignored;
    fs::remove_all(dataDir_, ignored);
    if (!assetDir_.empty()) fs::remove_all(assetDir_, ignored);
}

void GameStage::useLevelTable(const std::string& xml) {
    // Every generated asset, seen through links, plus this table.
    assetDir_ = freshDirectory("assets");
    for (const auto& entry : fs::directory_iterator(BLOCKRISE_ASSET_DIR)) {
        // Linking this file too would make the write below go through the link and overwrite the
        // shared asset.
        if (entry.path().filename() == "tesk_data.xml") continue;
        fs::create_symlink(entry.path(), fs::path(assetDir_) / entry.path().filename());
    }
    std::ofstream(fs::path(assetDir_) / "tesk_data.xml") << xml;
    AssetFiles::setRoot(assetDir_);
}

GameScene* GameStage::showGameScene() {
    GameScene* s = GameScene::create();
    show(s);
    return s;
}

GameScene* GameStage::showReadyBoard(int level) {
    GameScene* s = showGameScene();
    MapLayer::mSelectLevel = level;
    MapLayer* map = s->getMapLayer();
    s->showReady();
    if (map) map->removeFromParent(true);
    frames(1);
    return s;
}

// A failed ASSERT returns from this function only, so startLevel still hands back its scene.
void GameStage::tapPlay() {
    Node* play = findPicture(gameScene(), "g_play.png");
    ASSERT_NE(play, nullptr) << "no play button";
    tapOn(play);
    frames(1);
}

GameScene* GameStage::startLevel(int level) {
    GameScene* s = showReadyBoard(level);
    tapPlay();
    return s;
}

// Null when the current scene is of another type.
GameScene* GameStage::gameScene() const { return dynamic_cast<GameScene*>(scene()); }

RecordingAudio& GameStage::audio() const { return static_cast<RecordingAudio&>(AudioEngine::backend()); }

// Each row is "time,score,speed", and ids count up from 1 in row order: a first row "2,0,2.0"
// becomes id 1, time 2, score 0, speed 2.0.
std::string levelTable(const std::vector<std::string>& rows) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<levels>\n";
    int id = 1;
    for (const std::string& row : rows) {
        const auto a = row.find(',');
        const auto b = row.find(',', a + 1);
        xml += "  <level id=\"" + std::to_string(id++) + "\" start=\"0\" time=\"" + row.substr(0, a) + "\" score=\"" +
               row.substr(a + 1, b - a - 1) + "\" speed=\"" + row.substr(b + 1) + "\" tip=\"Level tip\"/>\n";
    }
    return xml + "</levels>\n";
}

}  // namespace testing_support
