/*
 * Pauses a running level by tapping the HUD's pause button, then taps the overlay to check its two
 * buttons, its fade-in and its lifetime. Resuming removes the overlay and shows the panel again;
 * the menu button replaces the game scene with the main menu.
 */
#include "PauseLayer.h"

#include <gtest/gtest.h>

#include "GameScene.h"
#include "MainMenuScene.h"
#include "PanelLayer.h"
#include "engine/core/Sprite.h"
#include "engine/system/Log.h"
#include "support/GameStage.h"

using namespace eng;
using testing_support::findPicture;

namespace {

const Vec2 kPauseButton(600, 910);
const Vec2 kResume(320, 550);
const Vec2 kMenu(320, 350);

class PauseLayerTest : public testing_support::GameStage {
protected:
    GameScene* startAndPause() {
        useLevelTable(testing_support::levelTable({"30,0,1.0"}));
        GameScene* s = startLevel(0);
        tap(kPauseButton.x, kPauseButton.y);
        return s;
    }
    // Captures the log around this one tap, so what it returns cannot include output from the tap
    // that paused the game.
    std::string tapLogged(Vec2 p) {
        Log::startCapture();
        tap(p.x, p.y);
        return Log::stopCapture();
    }
};

TEST_F(PauseLayerTest, ButtonsWorkBeforeTheBoardHasFadedIn) {
    GameScene* s = startAndPause();
    PauseLayer* overlay = s->getPauseLayer();
    ASSERT_NE(overlay, nullptr);
    Node* board = findPicture(overlay, "u_p_board.png");
    ASSERT_NE(board, nullptr);
    frames(1);
    // Shows that the fade is still under way when the button is tapped.
    EXPECT_LT(board->getOpacity(), 255);

    const std::string logged = tapLogged(kResume);
    EXPECT_NE(logged.find("PauseLayer::clickResume"), std::string::npos);
    EXPECT_EQ(s->getPauseLayer(), nullptr);
    EXPECT_TRUE(s->getPanelLayer()->isVisible());
}

TEST_F(PauseLayerTest, BoardFadesInOverSixTenthsOfASecond) {
    GameScene* s = startAndPause();
    Node* board = findPicture(s->getPauseLayer(), "u_p_board.png");
    // 18 frames are 0.3 s, half of the fade, so opacity should be near 128; another 0.4 s goes
    // past the end.
    frames(18);
    EXPECT_GT(board->getOpacity(), 60);
    EXPECT_LT(board->getOpacity(), 200);
    seconds(0.4);
    EXPECT_EQ(board->getOpacity(), 255);
}

TEST_F(PauseLayerTest, EachPauseHasItsOwnOverlay) {
    GameScene* s = startAndPause();
    // Holding the first overlay keeps its address from being reused, which would make the
    // comparison with the second one meaningless.
    Ref<PauseLayer> first(s->getPauseLayer());
    tap(kResume.x, kResume.y);
    frames(1);
    EXPECT_EQ(first->getParent(), nullptr);
    tap(kPauseButton.x, kPauseButton.y);
    ASSERT_NE(s->getPauseLayer(), nullptr);
    EXPECT_NE(s->getPauseLayer(), first.get());
    tap(kResume.x, kResume.y);
    EXPECT_EQ(s->getPauseLayer(), nullptr);
}

TEST_F(PauseLayerTest, MenuButtonLeavesForTheMainMenu) {
    startAndPause();
    const std::string logged = tapLogged(kMenu);
    EXPECT_NE(logged.find("PauseLayer::clickMenu"), std::string::npos);
    // The scene is looked up a frame after the tap, once the switch has taken effect.
    frames(1);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(scene()), nullptr);
}

TEST_F(PauseLayerTest, TouchesBesideTheButtonsDoNothing) {
    GameScene* s = startAndPause();
    // This point lies midway between the two buttons, at y 550 and 350.
    tap(320, 450);
    tap(60, 60);
    frames(1);
    EXPECT_NE(s->getPauseLayer(), nullptr);
    EXPECT_EQ(scene(), s);
}

}  // namespace
