/*
 * Drives the paged help through taps on the main menu, then checks what a page shows, where it
 * stands and which scene the help leads to. The fixture opens the help by one of two routes, the
 * help button or the first play, and that route decides where the sixth press of next goes: back
 * to the menu, or on into play. A touch beside the button starts a level by either route. The
 * stored "first" flag selects the play route, so it has to hold the right value before the menu is
 * tapped. A scene change is looked for only after a frame has run.
 */
#include "HelpLayer.h"

#include <gtest/gtest.h>

#include "GameScene.h"
#include "MainMenuScene.h"
#include "Pay.h"
#include "engine/Engine.h"
#include "engine/data/SettingsStore.h"
#include "engine/system/PlatformBridge.h"
#include "support/GameStage.h"

using namespace eng;
using testing_support::centreOf;
using testing_support::findAll;
using testing_support::findPicture;

namespace {

// Touch points in stage units, with y counted upwards from the bottom of the 640 x 960 stage. They
// repeat the layout as numbers, so moving a button means changing them too.
const Vec2 kPlayButton(320, 350);
const Vec2 kHelpButton(520, 60);
const Vec2 kNext(540, 480);
// Clear of the next button and of every main-menu button.
const Vec2 kElsewhere(100, 800);

class HelpLayerTest : public testing_support::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        // Pay is a shared instance that outlives a test, so its state is put back before each one.
        Pay::getInstance()->reset();
    }

    MainMenuScene* showMenu() {
        menu = MainMenuScene::create();
        show(menu);
        return menu;
    }
    // Opened by the help button (first play already done).
    HelpLayer* openFromHelpButton() {
        // The flag is cleared before the menu exists, so this route never counts as a first play.
        // The returned pointer is null if the tap opened nothing, which the callers check.
        SettingsStore::shared().setBool("first", false);
        showMenu();
        tap(kHelpButton.x, kHelpButton.y);
        return menu->getHelpLayer();
    }
    // Opened by the first play of the installation.
    HelpLayer* openFromFirstPlay() {
        // Sets no flag itself: it needs "first" to be still unset or true. The first play stores
        // false, so a test that calls this repeatedly sets the flag to true before each call.
        showMenu();
        tap(kPlayButton.x, kPlayButton.y);
        return menu->getHelpLayer();
    }
    void next() { tap(kNext.x, kNext.y); }
    // Collects the page pictures by their "help_" prefix. The background and the next button carry
    // the same prefix, so the first is dropped by name and the second because its parent is a
    // MenuItem. What remains should be one sprite, whichever page is open.
    static std::vector<Node*> pages(HelpLayer* help) {
        return findAll(help, [](Node* n) {
            auto* s = dynamic_cast<Sprite*>(n);
            return s && s->getPictureName().rfind("help_", 0) == 0 && s->getPictureName() != "help_bg.png" &&
                   !dynamic_cast<MenuItem*>(s->getParent());
        });
    }
    // Runs one frame first so that a requested scene change can take effect. The cast gives null
    // while another kind of scene, such as the menu, is on stage.
    GameScene* runningGameScene() {
        frames(1);
        return dynamic_cast<GameScene*>(scene());
    }

    MainMenuScene* menu = nullptr;
};

TEST_F(HelpLayerTest, ShowsTheBackgroundTheNextButtonAndThenTheFirstPage) {
    HelpLayer* help = openFromHelpButton();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(centreOf(findPicture(help, "help_bg.png")), Vec2(320, 480));
    Node* nextButton = findPicture(help, "help_btn_1.png");
    ASSERT_NE(nextButton, nullptr);
    EXPECT_EQ(centreOf(nextButton), kNext);

    EXPECT_EQ(help->getPageCounter(), 0);
    ASSERT_NE(help->getPageSprite(), nullptr);
    EXPECT_EQ(help->getPageSprite()->getPictureName(), "help_1.png");
    EXPECT_EQ(help->getChildren().back(), help->getPageSprite()) << "the page draws above the button";
}

TEST_F(HelpLayerTest, NextShowsPagesTwoToSixStandingOnTheBottomEdge) {
    HelpLayer* help = openFromHelpButton();
    ASSERT_NE(help, nullptr);
    Sprite* first = help->getPageSprite();
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(first->getPosition(), Vec2(0, 960));

    for (int page = 2; page <= 6; ++page) {
        SCOPED_TRACE(page);
        next();
        // The counter starts at 0 for page 1, so page 2 gives 1 and page 6 gives 5.
        EXPECT_EQ(help->getPageCounter(), page - 1);
        Sprite* shown = help->getPageSprite();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getPictureName(), stringf("help_%d.png", page));
        EXPECT_EQ(shown->getAnchorPoint(), Vec2(0, 0));
        EXPECT_EQ(shown->getPosition(), Vec2(0, 0));
        EXPECT_EQ(pages(help).size(), 1u) << "the previous page is gone";
    }
}

// Hung from the top or stood on the bottom, every page covers the same part
// of the screen: turning a page never makes the help jump.
TEST_F(HelpLayerTest, EveryPageStandsInTheSamePlace) {
    HelpLayer* help = openFromHelpButton();
    ASSERT_NE(help, nullptr);
    // The first page hangs by its top left corner from (0, 960), the later ones stand on (0, 0).
    // Both give the box (0, 0, 640, 960) only while the pictures are 960 high.
    const Rect first = help->getPageSprite()->worldBox();
    EXPECT_EQ(first, Rect(0, 0, 640, 960));
    for (int page = 2; page <= 6; ++page) {
        next();
        EXPECT_EQ(help->getPageSprite()->worldBox(), first) << page;
    }
}

TEST_F(HelpLayerTest, TheSixthNextFromTheHelpButtonReturnsToAWorkingMenu) {
    // The Ref keeps the closed help alive, so its parent can still be read. It also keeps the
    // address in use, without which a new help could land on the same one and fail the comparison
    // below.
    Ref<HelpLayer> help(openFromHelpButton());
    ASSERT_TRUE(help);
    // Five presses turn pages 1 to 6; the sixth has no page left and closes the help.
    for (int press = 0; press < 6; ++press) next();
    EXPECT_EQ(help->getParent(), nullptr);
    EXPECT_EQ(menu->getHelpLayer(), nullptr);
    EXPECT_EQ(runningGameScene(), nullptr) << "closing the help stays in the menu";

    tap(kHelpButton.x, kHelpButton.y);
    ASSERT_NE(menu->getHelpLayer(), nullptr);
    EXPECT_NE(menu->getHelpLayer(), help.get()) << "a fresh help";
    EXPECT_EQ(menu->getHelpLayer()->getPageSprite()->getPictureName(), "help_1.png");
}

TEST_F(HelpLayerTest, TheSixthNextOfTheFirstRunHelpStartsPlay) {
    HelpLayer* help = openFromFirstPlay();
    ASSERT_NE(help, nullptr);
    for (int press = 0; press < 5; ++press) next();
    EXPECT_EQ(runningGameScene(), nullptr);
    next();
    GameScene* game = runningGameScene();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(GameScene::mGameScene, game) << "play builds the shared level-play scene";
    EXPECT_NE(game->getMapLayer(), nullptr);
}

TEST_F(HelpLayerTest, ATouchOutsideTheButtonStartsALevelSceneOnAnyPage) {
    // Stands in for the shared scene of an earlier play; never on stage.
    Ref<GameScene> shared(GameScene::create());
    for (bool fromPlay : {false, true}) {
        for (int page = 1; page <= 6; ++page) {
            SCOPED_TRACE(testing::Message() << (fromPlay ? "first play" : "help button") << ", page " << page);
            // Set again each round because the first play stores false. The help button's route
            // then overwrites it with false.
            SettingsStore::shared().setBool("first", true);
            GameScene::mGameScene = shared.get();
            Ref<HelpLayer> help(fromPlay ? openFromFirstPlay() : openFromHelpButton());
            ASSERT_TRUE(help);
            // Opening already shows page 1, so page 6 takes five presses.
            for (int i = 1; i < page; ++i) next();

            tap(kElsewhere.x, kElsewhere.y);
            EXPECT_EQ(help->getParent(), nullptr);
            GameScene* game = runningGameScene();
            ASSERT_NE(game, nullptr);
            EXPECT_NE(game, shared.get()) << "a scene of its own";
            EXPECT_EQ(GameScene::mGameScene, shared.get()) << "the shared scene is left unchanged";
        }
    }
    // The static pointer outlives this test, while the Ref that owns the scene ends here, so it is
    // cleared before the scene goes.
    GameScene::mGameScene = nullptr;
    // Its clouds' call-backs hold them until the scene is cleaned up.
    shared->cleanup();
}

TEST_F(HelpLayerTest, MovingTheFingerDoesNotEndTheHelp) {
    HelpLayer* help = openFromHelpButton();
    down(kElsewhere.x, kElsewhere.y);
    move(kElsewhere.x + 50, kElsewhere.y - 50);
    EXPECT_EQ(menu->getHelpLayer(), help);
    // The release, not the movement, ends the help, and it does so even 50 units away from where
    // the finger went down.
    up(kElsewhere.x + 50, kElsewhere.y - 50);
    EXPECT_NE(runningGameScene(), nullptr);
}

// Under the first-run help the main menu stays active; a tap on the help
// where one of its buttons lies is the help's: it starts a level and
// neither quits, nor opens settings or the shop.
TEST_F(HelpLayerTest, ATapOnTheFirstRunHelpOverAMenuButtonIsTheHelps) {
    int exits = 0;
    auto& bridge = PlatformBridge::shared();
    // Handlers left from elsewhere go first, so that a quit request can reach only the counter
    // below.
    bridge.unregisterAll();
    bridge.registerStaticMethod("android/pay/PayQuillo", "exitGame", "()V",
                                [&exits](const std::vector<int>&) { ++exits; });
    // The centres of the exit, settings and shop buttons, in that order. None of them lies on the
    // help's next button, so the help takes each as a touch outside it.
    for (Vec2 button : {Vec2(320, 150), Vec2(600, 60), Vec2(320, 250)}) {
        SCOPED_TRACE(testing::Message() << "button at " << button.x << "," << button.y);
        SettingsStore::shared().setBool("first", true);
        ASSERT_NE(openFromFirstPlay(), nullptr);
        tap(button.x, button.y);
        EXPECT_EQ(menu->getSetLayer(), nullptr);
        EXPECT_EQ(menu->getShopLayer(), nullptr);
        EXPECT_NE(runningGameScene(), nullptr);
    }
    EXPECT_EQ(exits, 0);
    // The handler holds a reference to the local counter, so it must be gone before the test
    // returns.
    bridge.unregisterAll();
}

}  // namespace
