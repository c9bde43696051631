/*
 * Tests the dialog that asks whether to quit, opened over the main menu by the back key. Each test
 * starts on a fresh MainMenuScene, opens the dialog through pressBack() and then cancels,
 * confirms, taps beside the buttons or leaves the scene. What ties them together is the
 * exit-dialog flag in the shared GameData: it has to be true while the dialog is up and false once
 * it is gone, or the key could not open it again.
 */
#include "ExitLayer.h"

#include <gtest/gtest.h>

#include "GameData.h"
#include "GameScene.h"
#include "MainMenuLayer.h"
#include "MainMenuScene.h"
#include "Pay.h"
#include "engine/Engine.h"
#include "support/GameStage.h"

using namespace eng;
using testing_support::centreOf;
using testing_support::findNode;
using testing_support::findPicture;

namespace {

const Vec2 kConfirm(220, 380);
const Vec2 kCancel(420, 380);

class ExitLayerTest : public testing_support::GameStage {
protected:
    // Pay and GameData are singletons that outlive a test, so both are put back before the menu is
    // built.
    void SetUp() override {
        GameStage::SetUp();
        Pay::getInstance()->reset();
        GameData::shareGameData()->setExitDialogOpen(false);
        menu = MainMenuScene::create();
        show(menu);
    }
    // Clears the flag for the tests that end with the dialog still open.
    void TearDown() override {
        GameData::shareGameData()->setExitDialogOpen(false);
        GameStage::TearDown();
    }

    // Goes through the real key dispatcher and returns the dialog the menu layer then holds, or
    // null if none opened.
    ExitLayer* pressBack() {
        Director::shared().backKeyDispatcher().dispatchBack();
        return menu->getMenuLayer()->getExitLayer();
    }

    MainMenuScene* menu = nullptr;
};

TEST_F(ExitLayerTest, AsksTheQuestionOverTheBoardWithConfirmAndCancel) {
    ExitLayer* dialog = pressBack();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(centreOf(findPicture(dialog, "u_escboard.png")), Vec2(320, 480));
    // The search has already chosen by type, so the cast only restores it; a failed search stays
    // null and is caught below.
    auto* question = static_cast<TextLabel*>(findNode(dialog, [](Node* n) { return dynamic_cast<TextLabel*>(n); }));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getString(), "是否退出游戏？");
    EXPECT_EQ(question->getFontName(), "Arial");
    EXPECT_FLOAT_EQ(question->getFontSize(), 24.0f);
    EXPECT_EQ(question->getPosition(), Vec2(320, 480));
    EXPECT_EQ(question->getZOrder(), 1);
    EXPECT_EQ(centreOf(findPicture(dialog, "u_mm_esc.png")), kConfirm);
    EXPECT_EQ(centreOf(findPicture(dialog, "u_mm_cancle.png")), kCancel);
}

TEST_F(ExitLayerTest, CancelClosesTheDialogSoTheBackKeyCanOpenItAgain) {
    // Holds the closed dialog so that its parent can be read. It also keeps its address in use, so
    // the second dialog cannot get the same one and the comparison below means something.
    Ref<ExitLayer> first(pressBack());
    ASSERT_TRUE(first);
    tap(kCancel.x, kCancel.y);
    EXPECT_FALSE(GameData::shareGameData()->isExitDialogOpen());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(menu->getMenuLayer()->getExitLayer(), nullptr);
    // An ended director shows only after a frame, so one runs before the check that cancelling did
    // not quit.
    frames(1);
    EXPECT_FALSE(Director::shared().hasEnded());
    // The play button under the dialog's buttons did not take the tap.
    EXPECT_EQ(scene(), menu);
    EXPECT_EQ(menu->getHelpLayer(), nullptr);

    ExitLayer* second = pressBack();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_TRUE(GameData::shareGameData()->isExitDialogOpen());
}

TEST_F(ExitLayerTest, ConfirmEndsTheDirector) {
    pressBack();
    tap(kConfirm.x, kConfirm.y);
    frames(1);
    EXPECT_TRUE(Director::shared().hasEnded());
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
}

// The dialog sits over a blocker: a tap on it where the play button lies
// beneath does nothing, and neither does one on the shop's place.
TEST_F(ExitLayerTest, TheMenuUnderTheDialogTakesNoTouches) {
    ExitLayer* dialog = pressBack();
    ASSERT_NE(dialog, nullptr);
    for (Vec2 beneath : {Vec2(320, 350), Vec2(320, 250), Vec2(600, 60)}) {
        SCOPED_TRACE(testing::Message() << beneath.x << "," << beneath.y);
        tap(beneath.x, beneath.y);
        // A scene change would take effect in this frame; without it a tap that got through could
        // go unnoticed.
        frames(1);
        EXPECT_EQ(scene(), menu);
        EXPECT_EQ(menu->getMenuLayer()->getExitLayer(), dialog);
        EXPECT_EQ(menu->getShopLayer(), nullptr);
        EXPECT_EQ(menu->getSetLayer(), nullptr);
    }
}

// However the dialog leaves the stage (here with its whole scene, for a
// level), the flag goes with it: back on a new main menu the key asks again.
TEST_F(ExitLayerTest, LeavingTheMenuWithTheDialogOpenClearsTheFlag) {
    ASSERT_NE(pressBack(), nullptr);
    // Neither button is tapped: the dialog goes down with its scene, and that alone must reset the
    // flag.
    show(GameScene::create());
    EXPECT_FALSE(GameData::shareGameData()->isExitDialogOpen());
    menu = MainMenuScene::create();
    show(menu);
    EXPECT_NE(pressBack(), nullptr);
}

}  // namespace
