/*
 * Drives the board that drops in before a level with its tip and its play button. Each test shows
 * it over a table of one level; those about touches then tap play in mid-fall, play after landing,
 * or a spot away from the button. Play must remove the board and bring up the panel, while a tap
 * elsewhere leaves getGameIsDone() true, as it is until play starts.
 */
#include "ReadyLayer.h"

#include <gtest/gtest.h>

#include "GameScene.h"
#include "engine/core/Sprite.h"
#include "engine/system/Log.h"
#include "engine/ui/Labels.h"
#include "support/GameStage.h"

using namespace eng;
using testing_support::findPicture;

namespace {

class ReadyLayerTest : public testing_support::GameStage {
protected:
    // The tip is pasted into an XML attribute unescaped, so it must not contain a double quote, an
    // ampersand or a less-than sign.
    GameScene* showBoard(const std::string& tip = "Level tip") {
        useLevelTable(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<levels>\n"
            "  <level id=\"1\" start=\"0\" time=\"30\" score=\"0\" speed=\"1.0\" tip=\"" +
            tip + "\"/>\n</levels>\n");
        return showReadyBoard(0);
    }
    Node* board() const { return findPicture(gameScene(), "g_targetboard.png"); }
    // Where the play button's centre is on screen, from its place on the board.
    Vec2 playButtonOnScreen() const { return board()->convertToWorldSpace(Vec2(204, -60)); }
};

TEST_F(ReadyLayerTest, BoardDropsInWithTheLevelTip) {
    GameScene* s = showBoard("Clear four at a time");
    ReadyLayer* ready = s->getReadyLayer();
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->getTipLabel()->getString(), "Clear four at a time");
    EXPECT_EQ(ready->getTipLabel()->getParent(), board());
    EXPECT_EQ(ready->getTipLabel()->getPosition(), Vec2(204, 122));
    EXPECT_GT(board()->getPosition().y, 900.0f);

    seconds(2.1);
    EXPECT_NEAR(board()->getPosition().x, 320.0f, 0.01f);
    EXPECT_NEAR(board()->getPosition().y, 576.0f, 0.01f);
}

TEST_F(ReadyLayerTest, PlayWorksWhileTheBoardIsStillFalling) {
    GameScene* s = showBoard();
    frames(10);
    // These bounds prove the board is really on its way, between its start and its resting height
    // of 576, when play is tapped.
    const float y = board()->getPosition().y;
    ASSERT_GT(y, 576.0f);
    ASSERT_LT(y, 960.0f);

    Log::startCapture();
    const Vec2 play = playButtonOnScreen();
    tap(play.x, play.y);
    const std::string logged = Log::stopCapture();
    frames(1);

    EXPECT_NE(logged.find("ReadyLayer::clickPlay"), std::string::npos);
    EXPECT_FALSE(s->getGameIsDone());
    EXPECT_NE(s->getTeskLayer(), nullptr);
    EXPECT_NE(s->getPanelLayer(), nullptr);
    EXPECT_EQ(s->getReadyLayer(), nullptr);
    EXPECT_EQ(board(), nullptr);
    EXPECT_EQ(findPicture(s, "g_play.png"), nullptr);
}

TEST_F(ReadyLayerTest, PlayWorksOnceTheBoardHasLanded) {
    GameScene* s = showBoard();
    seconds(2.5);
    const Vec2 play = playButtonOnScreen();
    tap(play.x, play.y);
    frames(1);
    EXPECT_EQ(s->getReadyLayer(), nullptr);
    EXPECT_NE(s->getPanelLayer(), nullptr);
    EXPECT_EQ(board(), nullptr);
}

TEST_F(ReadyLayerTest, TouchOnTheBoardAwayFromPlayStartsNothing) {
    GameScene* s = showBoard();
    seconds(2.5);
    tap(320, 576);
    frames(1);
    EXPECT_NE(s->getReadyLayer(), nullptr);
    EXPECT_TRUE(s->getGameIsDone());
}

TEST_F(ReadyLayerTest, LongOrEmptyTipsStayOnOneLabel) {
    const std::string longTip(120, 'x');
    GameScene* s = showBoard(longTip);
    EXPECT_EQ(s->getReadyLayer()->getTipLabel()->getString(), longTip);
    // A null tip must give an empty label, not keep the old text.
    s->getReadyLayer()->initTip(nullptr);
    EXPECT_EQ(s->getReadyLayer()->getTipLabel()->getString(), "");
}

}  // namespace
