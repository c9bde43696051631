/*
 * Checks the main menu from outside: what building it sets up, where its buttons stand and what a
 * tap or the back key leads to. Each test builds a menu scene, puts it on stage, sends touches and
 * then looks at the current scene, the menu's child layers, the recorded audio calls or the
 * platform calls. Settings, game data, payment state and the sound switches are shared beyond one
 * menu, so tests write the values they depend on before building it. Scene changes are read after
 * one more frame.
 */
#include "MainMenuScene.h"

#include <gtest/gtest.h>

#include "ExitLayer.h"
#include "GameData.h"
#include "GameScene.h"
#include "HelpLayer.h"
#include "MainMenuLayer.h"
#include "Pay.h"
#include "ShopLayer.h"
#include "engine/Engine.h"
#include "engine/data/SettingsStore.h"
#include "engine/system/PlatformBridge.h"
#include "support/GameStage.h"

using namespace eng;
using testing_support::centreOf;
using testing_support::findPicture;

namespace {

class MainMenuTest : public testing_support::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        Pay::getInstance()->reset();
        // The flag lives in shared game data and would otherwise carry over from a test that ended
        // with the quit question open.
        GameData::shareGameData()->setExitDialogOpen(false);
    }

    MainMenuScene* showMenu() {
        MainMenuScene* menu = MainMenuScene::create();
        show(menu);
        return menu;
    }

    // Searches below the menu layer only, so a picture in a dialog on top cannot be taken for the
    // logo.
    Node* logo(MainMenuScene* menu) const { return findPicture(menu->getMenuLayer(), "logo.png"); }
};

TEST_F(MainMenuTest, BuildingPlaysTheMenuMusicReloadsPropsAndSetsTheSwitchesFromTheMusicFlag) {
    SettingsStore::shared().setInt("prop_2", 3);
    // Memory says 99 and the store says 3, so reading 3 afterwards proves that building the menu
    // reloaded the count.
    GameData::shareGameData()->setPropNum(kPropBomb, 99);
    Pay::getInstance()->setMusicFlag(true);
    // Both switches start opposite to the music flag, so finding them true shows that the build
    // set them.
    MainMenuScene::isSoundOn = false;
    MainMenuScene::isMusicOn = false;
    audio().clearCalls();
    showMenu();
    EXPECT_EQ(audio().count("playMusic", "menu.mp3"), 1);
    for (const auto& call : audio().calls()) {
        if (call.op == "playMusic") {
            EXPECT_TRUE(call.loop);
        }
    }
    EXPECT_EQ(audio().count("setMusicVolume"), 0);
    EXPECT_EQ(audio().count("setEffectsVolume"), 0);
    EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropBomb), 3);
    EXPECT_TRUE(MainMenuScene::isSoundOn);
    EXPECT_TRUE(MainMenuScene::isMusicOn);
    // Every return to the menu plays its music again.
    showMenu();
    // The call record was not cleared in between, so the second build brings the total to two.
    EXPECT_EQ(audio().count("playMusic", "menu.mp3"), 2);
}

TEST_F(MainMenuTest, ButtonsStandWhereTheLayoutPutsThem) {
    MainMenuScene* menu = showMenu();
    const struct {
        const char* frame;
        Vec2 centre;
    } buttons[] = {{"u_mm_play.png", {320, 350}}, {"u_mm_shop.png", {320, 250}},  {"u_mm_exit.png", {320, 150}},
                   {"u_mm_set01.png", {600, 60}}, {"icon_help_0.png", {520, 60}}, {"u_about.png", {440, 60}}};
    for (const auto& b : buttons) {
        Node* item = findPicture(menu, b.frame);
        ASSERT_NE(item, nullptr) << b.frame;
        EXPECT_EQ(centreOf(item), b.centre) << b.frame;
    }
    Node* more = findPicture(menu, "u_mm_more.png");
    ASSERT_NE(more, nullptr);
    // This button is checked by the lower left corner of its box, not by its centre, so the check
    // does not depend on the picture's size.
    EXPECT_EQ(more->worldBox().origin, Vec2(300, 400));
    EXPECT_EQ(centreOf(logo(menu)).x, 320.0f);
}

TEST_F(MainMenuTest, FirstPlayShowsTheHelpOnceThenPlayGoesToAFreshLevelScene) {
    MainMenuScene* menu = showMenu();
    tap(320, 350);
    EXPECT_NE(menu->getHelpLayer(), nullptr);
    EXPECT_TRUE(menu->isHelpFromPlay());
    // The default passed here is true, so a false result can only come from a value that was
    // stored.
    EXPECT_FALSE(SettingsStore::shared().getBool("first", true));
    frames(1);
    EXPECT_EQ(scene(), menu) << "the first play stays in the menu scene";

    // A new menu reads the same settings. With "first" now false, the same tap skips the help and
    // goes on to play.
    MainMenuScene* again = showMenu();
    tap(320, 350);
    frames(1);
    auto* game = dynamic_cast<GameScene*>(scene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(GameScene::mGameScene, game);
    EXPECT_NE(game->getMapLayer(), nullptr) << "a fresh level-play scene opens on the map";
    (void)again;
}

TEST_F(MainMenuTest, AnOpenDialogTakesTheButtonsAndTheLogoOffUntilItCloses) {
    SettingsStore::shared().setBool("first", false);
    MainMenuScene* menu = showMenu();
    Node* bobbing = logo(menu);
    ASSERT_NE(bobbing, nullptr);
    tap(320, 250);  // shop
    ASSERT_NE(menu->getShopLayer(), nullptr);
    // Half a second is long enough for the bobbing to show, so an unchanged position means the
    // logo has stopped.
    const Vec2 at = bobbing->getPosition();
    seconds(0.5);
    EXPECT_EQ(bobbing->getPosition(), at) << "the logo stands still";
    tap(320, 350);  // where play is: the shop sits on top, play does nothing
    frames(1);
    EXPECT_EQ(scene(), menu);

    // The test closes the shop in two steps: closeShop() tells the menu, and the layer is then
    // taken off the stage. The menu still returns the layer after the first step, which is why the
    // second can use it.
    menu->closeShop();
    menu->getShopLayer()->removeFromParent(true);
    seconds(0.5);
    EXPECT_NE(bobbing->getPosition(), at) << "the logo bobs again";
    tap(320, 350);
    frames(1);
    EXPECT_NE(dynamic_cast<GameScene*>(scene()), nullptr) << "play works again";
}

TEST_F(MainMenuTest, SwitchesFlipTheVolumesBetweenOffAndOn) {
    // The flag has to be set before the menu is built, because building copies it into the
    // switches. Both start on, so the first call of each method turns its volume to 0 and the
    // second back to 1.
    Pay::getInstance()->setMusicFlag(true);
    MainMenuScene* menu = showMenu();
    audio().clearCalls();
    menu->sound();
    EXPECT_FLOAT_EQ(AudioEngine::backend().effectsVolume(), 0.0f);
    menu->sound();
    EXPECT_FLOAT_EQ(AudioEngine::backend().effectsVolume(), 1.0f);
    menu->music();
    EXPECT_FLOAT_EQ(AudioEngine::backend().musicVolume(), 0.0f);
    menu->music();
    EXPECT_FLOAT_EQ(AudioEngine::backend().musicVolume(), 1.0f);
    EXPECT_EQ(audio().count("setEffectsVolume"), 2);
    EXPECT_EQ(audio().count("setMusicVolume"), 2);
}

TEST_F(MainMenuTest, BackKeyAsksWhetherToQuitAndBackAgainCancelsTheQuestion) {
    MainMenuScene* menu = showMenu();
    MainMenuLayer* layer = menu->getMenuLayer();
    Director::shared().backKeyDispatcher().dispatchBack();
    ExitLayer* dialog = layer->getExitLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(GameData::shareGameData()->isExitDialogOpen());
    Director::shared().backKeyDispatcher().dispatchBack();
    EXPECT_EQ(layer->getExitLayer(), nullptr);
    EXPECT_FALSE(GameData::shareGameData()->isExitDialogOpen());
    // The third press must ask again. Counting the dialogs among the children, rather than reading
    // the layer's pointer, also catches a cancelled one that was left behind.
    Director::shared().backKeyDispatcher().dispatchBack();
    int dialogs = 0;
    for (Node* child : layer->getChildren()) dialogs += dynamic_cast<ExitLayer*>(child) ? 1 : 0;
    EXPECT_EQ(dialogs, 1) << "asked again, once";
}

TEST_F(MainMenuTest, ExitAboutAndMoreGamesGoToThePlatform) {
    std::vector<std::string> calls;
    auto& bridge = PlatformBridge::shared();
    bridge.unregisterAll();
    for (const char* method : {"exitGame", "about", "platformRequest"}) {
        // The handler stores its own name in a shared list, so the order of the taps is checked
        // along with the calls. It holds that list by reference and is unregistered before the
        // list goes out of scope.
        bridge.registerStaticMethod("android/pay/PayQuillo", method, "()V",
                                    [&calls, method](const std::vector<int>&) { calls.push_back(method); });
    }
    showMenu();
    tap(320, 150);
    tap(440, 60);
    // A point inside the more-games button, whose box starts at (300, 400).
    tap(335, 435);
    EXPECT_EQ(calls, (std::vector<std::string>{"exitGame", "about", "platformRequest"}));
    bridge.unregisterAll();
}

// A second touch-down with the same id while the first is still down (a
// lost touch-up) cancels the first; the menu takes the next tap as usual.
TEST_F(MainMenuTest, ARepeatedTouchDownLeavesTheMenuWorking) {
    SettingsStore::shared().setBool("first", false);
    MainMenuScene* menu = showMenu();
    down(320, 350);  // on play
    down(20, 900);   // elsewhere, without the first touch ending
    up(20, 900);
    frames(1);
    // The menu is still on stage: neither the cancelled touch on play nor the one that ended
    // elsewhere counted as a tap on play.
    ASSERT_EQ(scene(), menu);
    tap(320, 350);
    frames(1);
    EXPECT_NE(dynamic_cast<GameScene*>(scene()), nullptr) << "play works";
}

}  // namespace
