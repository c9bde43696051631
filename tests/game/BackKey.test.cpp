// The back key on every screen: what it does on top of each one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CountingLayer.h"
#include "ExitLayer.h"
#include "GameData.h"
#include "GameScene.h"
#include "GiftLayer.h"
#include "HelpLayer.h"
#include "MainMenuLayer.h"
#include "MainMenuScene.h"
#include "MapLayer.h"
#include "PanelLayer.h"
#include "PauseLayer.h"
#include "Pay.h"
#include "ReadyLayer.h"
#include "SetLayer.h"
#include "ShopLayer.h"
#include "UnTouchLayer.h"
#include "engine/core/Director.h"
#include "engine/data/SettingsStore.h"
#include "support/GameStage.h"

using namespace eng;

namespace {

class BackKeyTest : public testing_support::GameStage {
protected:
    // The frame after the key lets a scene change take effect before a test looks at the result.
    void back() {
        Director::shared().backKeyDispatcher().dispatchBack();
        frames(1);
    }
    // The cast gives null on any other kind of scene, and the scene is asked for anew at each
    // call. The checks can therefore use menu() both to tell where the game is and to reach the
    // menu that is up now.
    MainMenuScene* menu() const { return dynamic_cast<MainMenuScene*>(scene()); }
    MainMenuScene* showMenu() {
        MainMenuScene* m = MainMenuScene::create();
        show(m);
        return m;
    }
    // The menu's buttons take touches again (no dialog over them).
    bool menuActive() const { return menu() && menu()->getMenuLayer() && menu()->getMenuLayer()->isRunning(); }
    // Ends level 0 at once by calling the win or the loss directly, so no test has to play it
    // through.
    GameScene* endLevel(bool won) {
        GameScene* s = startLevel(0);
        if (won) {
            s->gameWin();
        } else {
            s->gameOver();
        }
        seconds(3.0);  // the banner falls, the result screen is added
        EXPECT_NE(s->getCountingLayer(), nullptr);
        return s;
    }
};

// Each case opens a screen, gets one press of the back key and is then checked by holds; expected
// only names the outcome in a failure message. Where open already presses the key, as for the exit
// question and the pause board, the press in the loop is the second one.
TEST_F(BackKeyTest, EachScreenAnswersTheBackKeyAsItsOwnWayBackDoes) {
    struct Case {
        const char* screen;
        std::function<void()> open;
        const char* expected;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {"main menu", [&] { showMenu(); }, "asks whether to quit",
         [&] { return menu() && menu()->getMenuLayer()->getExitLayer() != nullptr; }},
        {"exit question",
         [&] {
             showMenu();
             back();
         },
         "closes, as cancel does",
         [&] {
             // Both the layer and the mark in GameData have to be cleared, because the mark lives
             // in a shared object that outlasts the menu.
             return menu() && !menu()->getMenuLayer()->getExitLayer() && !GameData::shareGameData()->isExitDialogOpen();
         }},
        {"shop", [&] { showMenu()->shop(); }, "closes, the menu works again",
         [&] { return menu() && !menu()->getShopLayer() && menuActive(); }},
        {"settings", [&] { showMenu()->openSet(); }, "closes with its blocker",
         [&] { return menu() && !menu()->getSetLayer() && !menu()->getUnTouchLayer() && menuActive(); }},
        {"help", [&] { showMenu()->openHelp(); }, "closes, the menu works again",
         [&] { return menu() && !menu()->getHelpLayer() && menuActive(); }},
        {"first-run help",
         [&] {
             // With this setting on, play() brings up the help instead of the game. Closing that
             // help must not start the game, so the check wants the main menu still there.
             SettingsStore::shared().setBool(kKeyFirst, true);
             showMenu()->play();
         },
         "closes and stays on the menu", [&] { return menu() && !menu()->getHelpLayer() && menuActive(); }},
        {"map", [&] { showGameScene(); }, "goes to the main menu", [&] { return menu() != nullptr; }},
        {"gift offer",
         [&] {
             showGameScene()->showGiftLayer(kPayGiftLucky);
             frames(1);
         },
         "closes, the map is back",
         [&] {
             // It is not enough that the offer is gone: the blocker must go with it and the map
             // must be running again.
             GameScene* s = gameScene();
             return s && !s->getGiftLayer() && !s->getUnTouchLayer() && s->getMapLayer()->isRunning();
         }},
        {"ready board", [&] { showReadyBoard(0); }, "goes to the main menu", [&] { return menu() != nullptr; }},
        {"level in play", [&] { startLevel(0); }, "pauses",
         [&] { return gameScene() && gameScene()->getPauseLayer() && !gameScene()->getPanelLayer()->isVisible(); }},
        {"pause board",
         [&] {
             // The check tells play from pause by two signs together: the pause board exists only
             // while paused, and the panel is hidden for just that time.
             startLevel(0);
             back();
         },
         "resumes",
         [&] { return gameScene() && !gameScene()->getPauseLayer() && gameScene()->getPanelLayer()->isVisible(); }},
        {"result after a win", [&] { endLevel(true); }, "goes to the main menu", [&] { return menu() != nullptr; }},
        {"result after a loss", [&] { endLevel(false); }, "goes to the main menu", [&] { return menu() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + ": " + c.expected);
        // Settings and GameData are shared by all cases, and some leave them changed: the first
        // ends with the exit question open, the first-run help turns kKeyFirst on. Both are put
        // back before each screen opens, so the order of the cases does not matter.
        GameData::shareGameData()->setExitDialogOpen(false);
        SettingsStore::shared().setBool(kKeyFirst, false);
        c.open();
        back();
        EXPECT_TRUE(c.holds());
    }
}

TEST_F(BackKeyTest, BackTwiceInALevelPausesAndResumesAndTheLevelGoesOn) {
    GameScene* s = startLevel(0);
    back();
    // Read after back() has run its frame, so the pause is already in force and the two seconds
    // that follow must add nothing.
    const int pausedAt = s->getm_gameTime();
    seconds(2.0);
    EXPECT_EQ(s->getm_gameTime(), pausedAt) << "the clock stands while paused";
    back();
    seconds(2.0);
    EXPECT_GT(s->getm_gameTime(), pausedAt);
    EXPECT_EQ(s->getPauseLayer(), nullptr);
}

TEST_F(BackKeyTest, LeavingTheMenuWithTheExitQuestionOpenDoesNotSilenceTheBackKeyOnTheNextMenu) {
    // With the first-run help off, play() further down goes straight to the game scene.
    SettingsStore::shared().setBool(kKeyFirst, false);
    showMenu();
    back();
    ASSERT_NE(menu()->getMenuLayer()->getExitLayer(), nullptr);
    // However the menu is left with the question up (here straight through play()).
    menu()->play();
    // The scene is replaced on the next frame, not inside play().
    frames(1);
    ASSERT_NE(gameScene(), nullptr);
    back();  // the map's way back: a new main menu
    ASSERT_NE(menu(), nullptr);
    // The question on the first menu was never answered, so what that menu left in GameData must
    // not carry over and keep this one from asking.
    back();
    EXPECT_NE(menu()->getMenuLayer()->getExitLayer(), nullptr) << "the new menu asks again";
}

}  // namespace
