/*
 * Checks the result screen that follows a level: its pop-in, the score counting up, the buttons,
 * the chest of a won level and the reason given for a lost one. Most tests set a score on a game
 * scene, add the layer by hand as a win or a loss, then step frames and read labels, pictures and
 * positions. The score label and the chest exist only once the pop-in is over, so tests that need
 * them run those frames first. Gold lives both in GameData and in the settings store, and the
 * chest tests compare the two. The last tests let the game itself bring up the screen at the end
 * of a level.
 */
#include "CountingLayer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GameData.h"
#include "GameScene.h"
#include "MainMenuScene.h"
#include "MapLayer.h"
#include "ReadyLayer.h"
#include "engine/core/Sprite.h"
#include "engine/data/SettingsStore.h"
#include "engine/system/Log.h"
#include "engine/ui/Labels.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "support/GameStage.h"

using namespace eng;
using testing_support::findNode;
using testing_support::findPicture;

namespace {

// Centres of the buttons and the chest on the screen. Tests tap these points and also compare them
// with where the pictures are drawn, so a moved button has to be changed here too.
const Vec2 kNext(320, 450);
const Vec2 kReplay(320, 320);
const Vec2 kMenu(320, 190);
const Vec2 kChest(180, 600);
// The pop-in takes 0.6 s, a frame more to be sure it has ended.
constexpr int kPopFrames = 37;

class CountingLayerTest : public testing_support::GameStage {
protected:
    // The result screen over a level-play scene whose level ended with `score`.
    CountingLayer* showResult(int score, bool won) {
        // Two rows make levels 0 and 1. The second is needed by the replay test, which selects
        // level 1, and by the one where Next opens the level after the first.
        useLevelTable(testing_support::levelTable({"30,0,1.0", "0,200,1.0"}));
        GameScene* s = showGameScene();
        s->setm_gameScore(score);
        CountingLayer* result = CountingLayer::create();
        if (won) {
            result->winAinm();
        } else {
            result->failAinm();
        }
        s->addChild(result, 0);
        return result;
    }
    // Label texts, one per counting step, starting from the first step after the pop-in.
    std::vector<std::string> countedSteps(CountingLayer* result, int steps) {
        // Waits at most 74 frames for the label. If it never appears the result is an empty list,
        // so the caller's comparison fails instead of the loop running on.
        for (int i = 0; i < 2 * kPopFrames && !result->getScoreLabel(); ++i) frames(1);
        std::vector<std::string> shown;
        CharMapLabel* label = result->getScoreLabel();
        if (!label) return shown;
        // The first step may share the frame in which the label appeared.
        if (label->getString() != ":0") shown.push_back(label->getString());
        // One text per frame, whether or not it changed; once the count has ended the final score
        // simply repeats.
        while (static_cast<int>(shown.size()) < steps) {
            frames(1);
            shown.push_back(label->getString());
        }
        return shown;
    }
    // The count is a scheduled method, so whether it is still scheduled tells whether it is still
    // running.
    bool counting(CountingLayer* result) const { return result->isScheduled(selector(&CountingLayer::coutingScore)); }
    // Names come in the order of the menu's children, and children that are not sprite items are
    // passed over.
    std::vector<std::string> buttons(CountingLayer* result) const {
        std::vector<std::string> names;
        for (Node* child : result->getMenu()->getChildren()) {
            if (auto* item = dynamic_cast<SpriteMenuItem*>(child))
                names.push_back(item->getNormalImage()->getPictureName());
        }
        return names;
    }
    // The capture covers the tap alone, so a name found in the text was logged by that tap and not
    // by an earlier step.
    std::string tapLogged(Vec2 p) {
        Log::startCapture();
        tap(p.x, p.y);
        return Log::stopCapture();
    }
};

using Steps = std::vector<std::string>;

// Each step adds a sixth of the score in whole numbers, and the last is cut to the score. For 100
// the step is 16: six steps reach 96, the seventh would make 112 and shows 100. For 7 the step is
// 1, so it takes seven steps to reach 7.
TEST_F(CountingLayerTest, CountsUpInSixthsAndStopsAtTheScore) {
    const struct {
        int score;
        Steps shown;
    } cases[] = {
        {100, {":16", ":32", ":48", ":64", ":80", ":96", ":100", ":100", ":100"}},
        {1000, {":166", ":332", ":498", ":664", ":830", ":996", ":1000", ":1000"}},
        {60, {":10", ":20", ":30", ":40", ":50", ":60", ":60", ":60"}},
        {7, {":1", ":2", ":3", ":4", ":5", ":6", ":7", ":7"}},
    };
    for (const auto& c : cases) {
        // Holds the layer for the checks below, so that reading it does not depend on the scene
        // keeping it.
        Ref<CountingLayer> result(showResult(c.score, true));
        const Steps shown = countedSteps(result.get(), static_cast<int>(c.shown.size()));
        EXPECT_EQ(shown, c.shown) << c.score;
        EXPECT_FALSE(counting(result.get())) << c.score;
        EXPECT_EQ(result->getCountedScore(), c.score);
    }
}

TEST_F(CountingLayerTest, StopsOnTheStepThatPassesTheScore) {
    Ref<CountingLayer> result(showResult(60, true));
    // Six steps of 10 make 60, equal to the score. The count ends only when a step goes beyond it,
    // so it needs one more frame although the text no longer changes.
    countedSteps(result.get(), 6);
    EXPECT_TRUE(counting(result.get())) << "60 is reached, not passed, on the sixth step";
    frames(1);
    EXPECT_FALSE(counting(result.get()));
}

// A sixth of 0 is 0, so no step ever passes the score: the text stays ":0" and the count is still
// scheduled after 120 frames.
TEST_F(CountingLayerTest, ZeroScoreKeepsShowingZero) {
    Ref<CountingLayer> result(showResult(0, false));
    const Steps shown = countedSteps(result.get(), 120);
    EXPECT_EQ(shown, Steps(120, ":0"));
    EXPECT_TRUE(counting(result.get()));
}

TEST_F(CountingLayerTest, PopInShowsTheCaptionThenCounts) {
    CountingLayer* result = showResult(100, true);
    Node* board = findPicture(result, "u_c_board.png");
    ASSERT_NE(board, nullptr);
    // At the start the board is there at scale 0, while the caption and the score label have not
    // been made yet.
    EXPECT_EQ(board->getScale(), 0.0f);
    EXPECT_EQ(findPicture(result, "u_c_score.png"), nullptr);
    EXPECT_EQ(result->getScoreLabel(), nullptr);

    frames(kPopFrames);
    EXPECT_NEAR(board->getScale(), 1.0f, 1e-4f);
    Node* caption = findPicture(result, "u_c_score.png");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getPosition(), Vec2(300, 730));
    ASSERT_NE(result->getScoreLabel(), nullptr);
    EXPECT_EQ(result->getScoreLabel()->getPosition(), Vec2(310, 730));
    EXPECT_TRUE(counting(result));
}

TEST_F(CountingLayerTest, WinOffersNextReplayAndMenu) {
    CountingLayer* result = showResult(100, true);
    // Read before a frame has run, so the chest, which comes after the pop-in, is not in the list.
    EXPECT_EQ(buttons(result), (std::vector<std::string>{"u_c_next.png", "u_c_replay.png", "u_c_menu.png"}));
}

TEST_F(CountingLayerTest, LossOffersReplayAndMenuOnly) {
    CountingLayer* result = showResult(100, false);
    EXPECT_EQ(buttons(result), (std::vector<std::string>{"u_c_replay.png", "u_c_menu.png"}));
    frames(kPopFrames + 10);
    // This is where a won level has its Next button. After a loss the tap must do nothing: the
    // layer keeps its parent and no ready board appears.
    tap(kNext.x, kNext.y);
    frames(1);
    EXPECT_EQ(result->getParent(), gameScene());
    EXPECT_EQ(gameScene()->getReadyLayer(), nullptr);
}

TEST_F(CountingLayerTest, ReplayWhileCountingStopsTheCountAndShowsTheReadyBoard) {
    // Replay returns to the selected level, so the ready board must report stage 1 and the mode of
    // the table's second row.
    MapLayer::mSelectLevel = 1;
    // Replay takes the layer off the scene, and the label is still read after that, so the test
    // keeps its own reference.
    Ref<CountingLayer> result(showResult(1000, false));
    GameScene* s = gameScene();
    // 1000 / 6 is 166, so after two steps the label reads ":332". Finding the same text after the
    // tap shows that the count stopped there and did not jump to the end.
    countedSteps(result.get(), 2);
    ASSERT_TRUE(counting(result.get()));

    const std::string logged = tapLogged(kReplay);
    EXPECT_NE(logged.find("CountingLayer::clickReplay"), std::string::npos);
    EXPECT_EQ(result->getParent(), nullptr);
    EXPECT_FALSE(counting(result.get()));
    EXPECT_EQ(result->getScoreLabel()->getString(), ":332");
    ASSERT_NE(s->getReadyLayer(), nullptr);
    EXPECT_EQ(s->getCurStage(), 1);
    EXPECT_EQ(GameScene::gameMode, kGameModeScore);
}

TEST_F(CountingLayerTest, ButtonsReactDuringThePopIn) {
    Ref<CountingLayer> result(showResult(100, true));
    // Three frames are well inside the pop-in, so the button is still small. Child 1 is replay
    // because a won level lists Next before it.
    frames(3);
    tapOn(result->getMenu()->getChildren().at(1));  // replay, where it is drawn now
    EXPECT_EQ(result->getParent(), nullptr);
    EXPECT_NE(gameScene()->getReadyLayer(), nullptr);
}

// The buttons grow and fade in with the board: never drawn outside it, never
// more opaque than it, whole and at their places once it has popped in.
TEST_F(CountingLayerTest, TheButtonsPopInWithTheBoardEachAtItsOwnPlace) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "win" : "loss");
        CountingLayer* result = showResult(100, won);
        Node* board = findPicture(result, "u_c_board.png");
        ASSERT_NE(board, nullptr);
        const std::vector<Vec2> places = won ? std::vector<Vec2>{kNext, kReplay, kMenu}
                                             : std::vector<Vec2>{kReplay, kMenu};
        // frame is the number of frames run so far: 1, then 7, 13 and so on up to 37. The first
        // pass runs one frame and the later ones six, so the last look falls at the end of the
        // pop-in.
        for (int frame = 1; frame <= kPopFrames; frame += 6) {
            SCOPED_TRACE(frame);
            frames(frame == 1 ? 1 : 6);
            for (std::size_t i = 0; i < places.size(); ++i) {
                auto* button = dynamic_cast<SpriteMenuItem*>(result->getMenu()->getChildren()[i]);
                ASSERT_NE(button, nullptr);
                // Drawn growing and fading in with the board, about the button's own centre.
                Sprite* picture = button->getNormalImage();
                EXPECT_NEAR(picture->getScale(), board->getScale(), 0.01f);
                EXPECT_NEAR(picture->getOpacity(), board->getOpacity(), 1);
                EXPECT_EQ(testing_support::centreOf(picture), places[i]);
                // While it answers touches at its place, whole.
                EXPECT_EQ(testing_support::centreOf(button), places[i]);
                EXPECT_EQ(button->getScale(), 1.0f);
            }
        }
        frames(kPopFrames);
        const std::vector<Vec2> at = won ? std::vector<Vec2>{kNext, kReplay, kMenu} : std::vector<Vec2>{kReplay, kMenu};
        ASSERT_GE(result->getMenu()->getChildren().size(), at.size());  // a win's chest comes after them
        for (std::size_t i = 0; i < at.size(); ++i) {
            auto* button = static_cast<SpriteMenuItem*>(result->getMenu()->getChildren()[i]);
            EXPECT_EQ(testing_support::centreOf(button), at[i]);
            EXPECT_EQ(button->getNormalImage()->getOpacity(), 255);
        }
        result->removeFromParent();
    }
}

TEST_F(CountingLayerTest, NextReplacesTheSceneWithAFreshMap) {
    showResult(100, true);
    // Kept only to compare with the new scene's address; it must not be read once the scene has
    // been replaced.
    GameScene* old = gameScene();
    frames(kPopFrames + 10);
    const std::string logged = tapLogged(kNext);
    EXPECT_NE(logged.find("CountingLayer::clickNext"), std::string::npos);
    frames(1);

    GameScene* fresh = gameScene();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(GameScene::mGameScene, fresh);
    EXPECT_NE(fresh->getMapLayer(), nullptr);
    EXPECT_EQ(fresh->getReadyLayer(), nullptr);
    // The map opened the level after the one just won.
    EXPECT_EQ(MapLayer::curLevel, 1);
    EXPECT_EQ(MapLayer::mSelectLevel, 1);
}

TEST_F(CountingLayerTest, MenuLeavesForTheMainMenu) {
    showResult(100, true);
    const std::string logged = tapLogged(kMenu);
    EXPECT_NE(logged.find("CountingLayer::click2Menu"), std::string::npos);
    frames(1);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(scene()), nullptr);
}

TEST_F(CountingLayerTest, AWonLevelsChestOpensOnceAndStoresTenGoldAtOnce) {
    // Memory and store start from the same 3, so both must read 13 after the chest's 10. No frame
    // runs between the tap and the checks, so the new balance must be stored within the tap
    // itself.
    GameData::mUserGold = 3;
    SettingsStore::shared().setInt("gold", 3);
    CountingLayer* result = showResult(100, true);
    EXPECT_EQ(findPicture(result, "u_c_chest_1.png"), nullptr) << "the chest comes with the score, after the pop-in";
    frames(kPopFrames);
    Node* chest = findPicture(result, "u_c_chest_1.png");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->getPosition(), kChest);
    // Text and picture are matched together, to tell the reward from the other labels on the
    // screen.
    Node* reward = findNode(result, [](Node* n) {
        auto* l = dynamic_cast<CharMapLabel*>(n);
        return l && l->getString() == ";10" && l->getImageName() == "u_c_num.png";
    });
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getPosition(), Vec2(260, 600));

    const std::string logged = tapLogged(kChest);
    EXPECT_NE(logged.find("CountingLayer::clickChest"), std::string::npos);
    EXPECT_EQ(GameData::mUserGold, 13);
    EXPECT_EQ(SettingsStore::shared().getInt("gold", -1), 13);
    EXPECT_EQ(findPicture(result, "u_c_chest_1.png"), nullptr);
    Node* open = findPicture(result, "u_c_chest_0.png");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->getPosition(), kChest);

    // The opened chest is tried by touch and by a direct call. The second shows that clickChest()
    // itself refuses to pay twice, rather than relying on the button being gone.
    tap(kChest.x, kChest.y);
    result->clickChest(nullptr);
    EXPECT_EQ(GameData::mUserGold, 13) << "one chest, one reward";
    EXPECT_EQ(SettingsStore::shared().getInt("gold", -1), 13);
}

TEST_F(CountingLayerTest, TheChestsGoldStopsAtTheLargestBalance) {
    // INT_MAX - 4 has room for only 4 of the 10, and INT_MAX for none. The sum has to be limited
    // before it is made, because signed overflow is undefined in C++.
    for (int gold : {INT_MAX - 4, INT_MAX}) {
        SCOPED_TRACE(gold);
        SettingsStore::shared().setInt("gold", gold);
        CountingLayer* result = showResult(100, true);
        // Only the store was written above, so this confirms that the balance in memory was taken
        // from it before the chest adds to it.
        ASSERT_EQ(GameData::mUserGold, gold);
        frames(kPopFrames);
        result->clickChest(nullptr);
        EXPECT_EQ(GameData::mUserGold, INT_MAX);
        EXPECT_EQ(SettingsStore::shared().getInt("gold", -1), INT_MAX);
    }
}

TEST_F(CountingLayerTest, ALostLevelShowsNoChestAndGrantsNothing) {
    SettingsStore::shared().setInt("gold", 3);
    CountingLayer* result = showResult(100, false);
    ASSERT_EQ(GameData::mUserGold, 3);
    // Ten frames beyond the pop-in, so a chest added with the score would be there by now.
    frames(kPopFrames + 10);
    EXPECT_EQ(findPicture(result, "u_c_chest_1.png"), nullptr);
    EXPECT_EQ(findPicture(result, "u_c_chest_0.png"), nullptr);
    tap(kChest.x, kChest.y);
    EXPECT_EQ(GameData::mUserGold, 3);
    EXPECT_EQ(SettingsStore::shared().getInt("gold", -1), 3);
}

}  // namespace

namespace {

class LossReasonTest : public testing_support::GameStage {};

TEST_F(LossReasonTest, AFailedBoardSaysWhyTheLevelWasLost) {
    // A row begins with the level's time in seconds, then its score goal. The first two cases
    // share a row and differ only in how the level ends: left alone, the 2 seconds run out short
    // of 100 points; ended through gameOver(), it counts as blocks at the top. The reason thus
    // follows the way of losing, not the kind of level.
    const struct {
        const char* row;
        bool byTheBoard;
        const char* why;
    } cases[] = {
        {"2,100,0", false, "Time ran out!"},
        {"2,100,0", true, "The blocks reached the top!"},
        {"60,0,0", true, "The blocks reached the top!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        useLevelTable(testing_support::levelTable({c.row}));
        startLevel(0);
        GameScene* game = gameScene();
        if (c.byTheBoard) game->gameOver();
        // Long enough for the 2-second level to run out and for the banner to fall before the
        // result screen is added.
        seconds(8.0);
        CountingLayer* result = game->getCountingLayer();
        ASSERT_NE(result, nullptr);
        ASSERT_NE(result->getReasonLabel(), nullptr);
        EXPECT_EQ(result->getReasonLabel()->getString(), c.why);
    }
}

TEST_F(LossReasonTest, AWonBoardGivesNoReasonButInvitesATapOnTheChest) {
    // One second with a goal of 0 is won just by lasting it out; the 5 seconds below also cover
    // the banner.
    useLevelTable(testing_support::levelTable({"1,0,0"}));
    startLevel(0);
    seconds(5.0);
    CountingLayer* result = gameScene()->getCountingLayer();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getReasonLabel(), nullptr);
    Node* chest = findPicture(result, "u_c_chest_1.png");
    ASSERT_NE(chest, nullptr);
    // The picture found may be the menu item or a sprite inside it. The bobbing runs on the item,
    // so the search steps up to the parent when needed.
    Node* item = dynamic_cast<MenuItem*>(chest) ? chest : chest->getParent();
    EXPECT_GT(item->numberOfRunningActions(), 0u) << "the chest bobs";
    EXPECT_NE(findNode(result,
                       [](Node* n) {
                           // A hidden label with the right words does not count, since the player
                           // has to see the invitation.
                           auto* label = dynamic_cast<TextLabel*>(n);
                           return label && label->isVisible() && label->getString() == "Tap the chest!";
                       }),
              nullptr);
}

}  // namespace
