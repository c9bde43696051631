/*
 * Drives the game through the calls a phone shell makes (app::start, app::pause, app::resume) and
 * checks what they leave in the engine's shared objects: view, running scene, frame count, audio
 * calls and the settings file. A start that finds no view launches the game; a later one finds the
 * view and keeps the app and the running scene. Because that state lives in singletons, the
 * fixture has to undo it after each test.
 */
#include "GameApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "AppEntry.h"
#include "GameScene.h"
#include "MainMenuScene.h"
#include "PauseLayer.h"
#include "TeskLayer.h"
#include "engine/Engine.h"
#include "engine/core/TreeDump.h"
#include "engine/data/Notifications.h"
#include "engine/data/SettingsStore.h"
#include "support/GameStage.h"

using namespace eng;

namespace {

class GameAppTest : public testing_support::GameStage {
protected:
    void TearDown() override {
        // The platform never destroys its app; a test does, so the next one starts clean.
        delete Application::shared();
        // The first start installed the phone's renderer; the next test starts without one.
        Director::shared().setRenderer(nullptr);
        // Removed only after the app, whose destruction still shuts the audio engine down.
        AudioEngine::installBackend(nullptr);
        GameStage::TearDown();
    }

    // Starts the game as the phone's renderer does on its first surface.
    void firstRendererInit(int width, int height) {
        // With a view already set, app::start would not launch anything, so the view is cleared
        // first.
        Director::shared().setView(nullptr);
        app::start(width, height);
        frames(1);
    }
};

TEST_F(GameAppTest, FirstRendererInitLaunchesTheMainMenuOnAnExactFitView) {
    firstRendererInit(1080, 1920);
    ASSERT_NE(Application::shared(), nullptr);
    EXPECT_NE(dynamic_cast<GameApp*>(Application::shared()), nullptr);
    View* view = Director::shared().getView();
    ASSERT_EQ(view, View::shared());
    EXPECT_EQ(view->getFrameSize(), Size(1080, 1920));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(640, 960));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::ExactFit);
    EXPECT_DOUBLE_EQ(Director::shared().getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(Director::shared().isDisplayingStats());
    EXPECT_NE(dynamic_cast<MainMenuScene*>(Director::shared().getRunningScene()), nullptr);
}

TEST_F(GameAppTest, ExactFitStretchesTheDesignAreaOverAnyFrame) {
    firstRendererInit(800, 600);  // not 2:3
    View* view = Director::shared().getView();
    // The axes scale on their own: 1.25 across and 0.625 up, so the picture is distorted rather
    // than cropped.
    EXPECT_FLOAT_EQ(view->getScaleX(), 800.0f / 640.0f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 600.0f / 960.0f);
    // The frame's corners are the design area's corners: nothing cropped, no borders.
    EXPECT_EQ(view->frameToDesign({0, 600}), Vec2(0, 0));
    // Frame y grows downwards and design y upwards, so the top right is (800, 0) in one and (640,
    // 960) in the other.
    EXPECT_EQ(view->frameToDesign({800, 0}), Vec2(640, 960));
}

TEST_F(GameAppTest, SecondRendererInitRestoresGraphicsAndTellsObserversOnce) {
    firstRendererInit(640, 960);
    Application* app = Application::shared();
    Scene* running = Director::shared().getRunningScene();
    int posts = 0;
    NotificationCenter::shared().addObserver(this, "event_come_to_foreground", [&posts](RefCounted*) { ++posts; });
    app::start(640, 960);
    frames(2);
    // The observer holds a reference to the local posts, so it has to go before the test returns.
    NotificationCenter::shared().removeObserver(this, "event_come_to_foreground");
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(Application::shared(), app);
    EXPECT_EQ(Director::shared().getRunningScene(), running);
}

TEST_F(GameAppTest, BackgroundStopsTheLoopAndPausesMusicForegroundRestartsBoth) {
    firstRendererInit(640, 960);
    // Forgets the calls made during the launch, so the counts below belong to pause and resume.
    audio().clearCalls();
    const uint64_t before = Director::shared().getFrameCount();
    app::pause();
    frames(30);
    EXPECT_EQ(Director::shared().getFrameCount(), before);
    EXPECT_EQ(audio().count("pauseMusic"), 1);
    app::resume();
    frames(1);
    // Exactly one more: the 30 frames asked for in the background are not made up.
    EXPECT_EQ(Director::shared().getFrameCount(), before + 1);
    EXPECT_EQ(audio().count("resumeMusic"), 1);
}

TEST_F(GameAppTest, ALevelSurvivesTheBackgroundUntouched) {
    GameScene* game = startLevel(0);
    app::start(640, 960);  // a view exists: no relaunch
    seconds(3);
    TeskLayer* board = game->getTeskLayer();
    ASSERT_NE(board, nullptr);
    game->addScore(40);
    const int clock = game->getm_gameTime();
    // The scene as text. The same dump must come back after five seconds in the background, and
    // the differing dump at the end shows that the comparison does notice play.
    const std::string before = dumpTree(*game);
    auto* app = new GameApp();
    app->enterBackground();
    seconds(5);
    EXPECT_EQ(dumpTree(*game), before);
    app->enterForeground();
    EXPECT_EQ(game->getm_gameTime(), clock);
    EXPECT_EQ(game->getm_gameScore(), 40);
    EXPECT_EQ(game->getPauseLayer(), nullptr);
    EXPECT_EQ(Director::shared().getRunningScene(), game);
    seconds(1);
    EXPECT_NE(dumpTree(*game), before);  // and it goes on
}

// Reads the file itself, since asking the store could return a value that is still only in memory.
// A missing file gives an empty string.
std::string storeOnDisk() {
    std::ifstream in(SettingsStore::shared().filePath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(GameAppTest, PendingSettingsAreOnDiskWhenTheAppGoesToTheBackgroundAndWhenItEnds) {
    firstRendererInit(640, 960);
    SettingsStore& store = SettingsStore::shared();
    // Holding writes keeps prop_1 in memory, so its later appearance on disk can only come from
    // the pause.
    store.holdWritesForTesting();
    store.setInt("prop_1", 4);
    EXPECT_EQ(storeOnDisk().find("i prop_1 4"), std::string::npos) << "held: not yet written";
    app::pause();
    // The newlines on both sides make this match a whole line; "i prop_1 40" would not pass.
    EXPECT_NE(storeOnDisk().find("\ni prop_1 4\n"), std::string::npos) << storeOnDisk();

    app::resume();
    // Held again, so gold has to reach the disk through the end of the game.
    store.holdWritesForTesting();
    store.setInt("gold", 77);
    Director::shared().end();
    frames(1);
    EXPECT_TRUE(Director::shared().hasEnded());
    EXPECT_NE(storeOnDisk().find("\ni gold 77\n"), std::string::npos) << storeOnDisk();
}

TEST_F(GameAppTest, DestroyingTheAppEndsTheAudioEngine) {
    auto* app = new GameApp();
    // Drops whatever the constructor called, leaving only the calls of the destructor to count.
    audio().clearCalls();
    delete app;
    EXPECT_EQ(audio().count("shutdown"), 1);
}

}  // namespace
