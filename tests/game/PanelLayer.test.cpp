/*
 * Drives the in-game HUD with taps and simulated time, and checks that its labels, the marker on
 * the armed prop, the flying items and the pause button agree with GameScene, GameData and
 * SettingsStore. Each test installs a level table and starts level 0, so a stock the labels must
 * show from the beginning is set before startWith(). A prop count lives in three places that are
 * compared separately: in memory, on its label and in the settings. Flights, notes and the
 * marker's animation advance through frames() and seconds(), at 60 frames to the second.
 */
#include "PanelLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameData.h"
#include "GameScene.h"
#include "PauseLayer.h"
#include "Pay.h"
#include "Tesk.h"
#include "TeskLayer.h"
#include "engine/base/Text.h"
#include "engine/core/Sprite.h"
#include "engine/data/SettingsStore.h"
#include "engine/ui/Labels.h"
#include "engine/ui/Menu.h"
#include "support/GameStage.h"

using namespace eng;
using testing_support::findAll;
using testing_support::findPicture;

namespace {

// Centres of the prop buttons (58 x 80, bottom-left corners at y 10) and of the pause button.
const Vec2 kPropButton[kPropKinds] = {{189, 50}, {279, 50}, {379, 50}, {479, 50}};
const Vec2 kPauseButton(600, 910);

class PanelLayerTest : public testing_support::GameStage {
protected:
    // A level of mode 0 (survive 30 s) unless another row is given.
    PanelLayer* startWith(const char* row = "30,0,1.0") {
        // The table holds just this row, so level 0 is that row; it has to be in place before
        // startLevel(). The first two values choose the mode: "30,0" is survival, "60,100" a
        // countdown with a score to reach, "0,100" score alone.
        useLevelTable(testing_support::levelTable({row}));
        startLevel(0);
        return panel();
    }
    // Asked of the current scene at each call, so a test that starts a second level reads that
    // level's HUD and not a pointer kept from the first.
    PanelLayer* panel() const { return gameScene()->getPanelLayer(); }
    void tapAt(Vec2 p) { tap(p.x, p.y); }
    void setStock(int propId, int n) { GameData::shareGameData()->setPropNum(propId, n); }
    std::string countShown(int propId) const { return panel()->getPropLabel(propId)->getString(); }
    // Reads the settings directly, past GameData. setPropNum() changes memory only, so -1 tells
    // that no spend, pick-up or purchase has written this count yet, while 0 would be an empty
    // stock that was written.
    int stored(int propId) const { return SettingsStore::shared().getInt(GameData::propKey(propId), -1); }
    std::size_t markers() const {
        // Searches the tree by picture instead of asking getMarker(), so a marker sprite left
        // behind after that pointer was cleared or moved is still counted.
        return findAll(panel(),
                       [](Node* n) {
                           auto* s = dynamic_cast<Sprite*>(n);
                           // rfind() with position 0 can match only at the start of the name,
                           // which makes this a prefix test: any frame number counts as a marker.
                           return s && s->getPictureName().rfind("g_prop_mark_f", 0) == 0;
                       })
            .size();
    }
    // Looks among the HUD's direct children and needs both the tag and the picture to match, so
    // another sprite with the same tag is not mistaken for an item. Null means the item has landed
    // or was never launched; with two equal items in the air the first child is returned.
    Sprite* flyingItem(int itemId) const {
        for (Node* child : panel()->getChildren()) {
            auto* s = dynamic_cast<Sprite*>(child);
            if (s && s->getTag() == itemId && s->getPictureName() == "g_item_" + std::to_string(itemId) + ".png") {
                return s;
            }
        }
        return nullptr;
    }
};

TEST_F(PanelLayerTest, ClockAndScoreTexts) {
    PanelLayer* hud = startWith();
    EXPECT_EQ(hud->getTimeLabel()->getString(), "0:00");
    EXPECT_EQ(hud->getScoreLabel()->getString(), "0");

    // Minutes are not padded but seconds take two digits: 75 is 1 * 60 + 15 and shows as 1:15,
    // while 5 shows as 0:05. 59 and 600 cover the last value before a full minute and the first
    // with two-digit minutes.
    const struct {
        int seconds;
        const char* shown;
    } cases[] = {{0, "0:00"}, {5, "0:05"}, {59, "0:59"}, {75, "1:15"}, {600, "10:00"}, {3599, "59:59"}};
    for (const auto& c : cases) {
        hud->updateTime(c.seconds);
        EXPECT_EQ(hud->getTimeLabel()->getString(), c.shown) << c.seconds;
    }
    hud->updateScore(1240);
    EXPECT_EQ(hud->getScoreLabel()->getString(), "1240");
}

// Each count once straddled two buttons. Its label may touch only its own
// button, and its own button is the nearest one.
TEST_F(PanelLayerTest, EachCountSitsByItsOwnButton) {
    startWith();
    for (int id = 0; id < kPropKinds; ++id) {
        SCOPED_TRACE(id);
        const Rect label = panel()->getPropLabel(id)->worldBox();
        int nearest = -1;
        float nearestGap = 1e9f;
        for (int other = 0; other < kPropKinds; ++other) {
            const Rect button = findPicture(panel(), stringf("g_prop_%d.png", other))->worldBox();
            // The horizontal distance between the two boxes, negative when they overlap. For
            // button 0, which spans x 160 to 218, a label starting at 220 gives max(160 -
            // label.maxX(), 220 - 218) = 2. Only one of the two differences can be positive, so
            // the larger is the gap whichever side the label is on.
            const float gap = std::max(button.minX() - label.maxX(), label.minX() - button.maxX());
            if (other != id) {
                EXPECT_GT(gap, 0.0f) << "overlaps the button of prop " << other;
            }
            if (gap < nearestGap) {
                nearestGap = gap;
                nearest = other;
            }
        }
        EXPECT_EQ(nearest, id);
        EXPECT_LE(nearestGap, 4.0f) << "beside its button";
    }
}

TEST_F(PanelLayerTest, CountsShowTheInventoryWhenBuilt) {
    // Set before the level starts, because this test is about what the labels read while the HUD
    // is built. Props 1 and 2 keep the starting stock of 10.
    setStock(0, 3);
    setStock(3, 0);
    startWith();
    EXPECT_EQ(countShown(0), "3");
    EXPECT_EQ(countShown(1), "10");
    EXPECT_EQ(countShown(2), "10");
    EXPECT_EQ(countShown(3), "0");
}

TEST_F(PanelLayerTest, SameButtonTwiceArmsThenDisarms) {
    startWith();
    GameScene* s = gameScene();

    tapAt(kPropButton[kPropLightning]);
    EXPECT_EQ(s->getPropId(), kPropLightning);
    ASSERT_NE(panel()->getMarker(), nullptr);
    // The marker is placed at the button's bottom-left corner: centre (189, 50) less half of 58 x
    // 80 gives (160, 10).
    EXPECT_EQ(panel()->getMarker()->getPosition(), Vec2(160, 10));
    EXPECT_EQ(panel()->getMarker()->getAnchorPoint(), Vec2(0.2f, 0.2f));

    tapAt(kPropButton[kPropLightning]);
    EXPECT_EQ(s->getPropId(), -1);
    EXPECT_EQ(panel()->getMarker(), nullptr);
    // A null getMarker() alone would not show that the sprite left the tree too.
    EXPECT_EQ(markers(), 0u);
    // Arming spends nothing, so changing one's mind costs no prop.
    EXPECT_EQ(countShown(kPropLightning), "10");
    EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropLightning), 10);
}

TEST_F(PanelLayerTest, AnotherButtonMovesTheMarkerAndTheArmedProp) {
    startWith();
    tapAt(kPropButton[kPropLightning]);
    tapAt(kPropButton[kPropBomb]);

    EXPECT_EQ(gameScene()->getPropId(), kPropBomb);
    ASSERT_NE(panel()->getMarker(), nullptr);
    // The bomb button's corner, 379 - 29 = 350. The count of one below proves that the lightning
    // marker was moved or removed, not left beside the new one.
    EXPECT_EQ(panel()->getMarker()->getPosition(), Vec2(350, 10));
    EXPECT_EQ(markers(), 1u);
    EXPECT_EQ(countShown(kPropLightning), "10");
    EXPECT_EQ(countShown(kPropBomb), "10");
}

TEST_F(PanelLayerTest, MarkerAnimatesThroughItsTwentyFrames) {
    startWith();
    tapAt(kPropButton[kPropLightning]);
    Sprite* marker = panel()->getMarker();
    ASSERT_NE(marker, nullptr);
    std::vector<std::string> seen;
    // 45 display frames last 0.75 s, a little more than the 0.68 s of one loop, so the wrap back
    // to the first picture is seen.
    for (int i = 0; i < 45; ++i) {
        frames(1);
        const std::string name = marker->getDisplayFrame() ? marker->getDisplayFrame()->name() : "";
        // Each picture stays for about two display frames, so only changes are recorded. That
        // makes the index a step in the animation: seen[1] is the second picture and seen[20] the
        // first one again.
        if (seen.empty() || seen.back() != name) seen.push_back(name);
    }
    // 20 frames of 0.034 s take about 41 display frames; then the loop starts again.
    ASSERT_GE(seen.size(), 21u);
    EXPECT_EQ(seen[1], "g_prop_mark_f02.png");
    EXPECT_EQ(seen[18], "g_prop_mark_f19.png");
    EXPECT_EQ(seen[19], "g_prop_mark_f20.png");
    EXPECT_EQ(seen[20], "g_prop_mark_f01.png");
}

TEST_F(PanelLayerTest, HourglassIsSpentAtOnce) {
    setStock(kPropHourglass, 3);
    startWith();
    tapAt(kPropButton[kPropHourglass]);

    EXPECT_EQ(countShown(kPropHourglass), "2");
    EXPECT_EQ(stored(kPropHourglass), 2);
    EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropHourglass), 2);
    EXPECT_EQ(panel()->getMarker(), nullptr);
    EXPECT_EQ(markers(), 0u);
    EXPECT_EQ(gameScene()->getPropId(), -1);
    // The survival clock starts at 0 and no time has passed since, so the whole 10 comes from the
    // hourglass.
    EXPECT_EQ(gameScene()->getm_gameTime(), 10);
}

TEST_F(PanelLayerTest, PropWithoutStockDoesNothing) {
    for (int id = 0; id < kPropKinds; ++id) setStock(id, 0);
    startWith();
    for (int id = 0; id < kPropKinds; ++id) {
        tapAt(kPropButton[id]);
        EXPECT_EQ(panel()->getMarker(), nullptr) << id;
        EXPECT_EQ(gameScene()->getPropId(), -1) << id;
        EXPECT_EQ(countShown(id), "0") << id;
        // Still unwritten: a refused tap must not even store the zero that setStock() left in
        // memory.
        EXPECT_EQ(stored(id), -1) << id;
    }
    EXPECT_EQ(gameScene()->getm_gameTime(), 0);
}

TEST_F(PanelLayerTest, HourglassDoesNotReactWhereTimeCannotHelpAndSaysWhy) {
    const struct {
        const char* row;
        int mode;
        int clock;
        const char* why;
    } cases[] = {
        {"60,100,1.0", kGameModeTimeScore, 60, "No extra time in a countdown level"},
        {"0,100,1.0", kGameModeScore, 0, "Time wins nothing in a score level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Each row starts a level of its own. The stock is still 10 in the second one, because the
        // first hourglass was refused.
        startWith(c.row);
        ASSERT_EQ(GameScene::gameMode, c.mode);
        EXPECT_EQ(panel()->getNote(), nullptr);
        tapAt(kPropButton[kPropHourglass]);

        EXPECT_EQ(countShown(kPropHourglass), "10");
        EXPECT_EQ(stored(kPropHourglass), -1) << "nothing spent";
        // The picture found under this name is the menu item itself, and its normal image carries
        // the dimming. The button still takes the tap, or it could not explain itself.
        EXPECT_LT(static_cast<SpriteMenuItem*>(findPicture(panel(), "g_prop_1.png"))->getNormalImage()->getOpacity(),
                  255)
            << "drawn dimmed";
        EXPECT_EQ(gameScene()->getm_gameTime(), c.clock);
        EXPECT_EQ(gameScene()->getPropId(), -1);
        EXPECT_EQ(panel()->getMarker(), nullptr);
        ASSERT_NE(panel()->getNote(), nullptr) << "the greyed hourglass says why";
        EXPECT_EQ(panel()->getNote()->getString(), c.why);
        // Long enough for the note to run out and be removed; getNote() must then be null again,
        // not point to a node that is gone.
        seconds(2.5);
        EXPECT_EQ(panel()->getNote(), nullptr) << "and the note goes";

        // The other props still arm.
        tapAt(kPropButton[kPropBomb]);
        EXPECT_EQ(gameScene()->getPropId(), kPropBomb);
    }
}

TEST_F(PanelLayerTest, AnHourglassUsedInASurviveLevelShowsTheTimeItAdded) {
    startWith();
    tapAt(kPropButton[kPropHourglass]);
    EXPECT_EQ(gameScene()->getm_gameTime(), 10);
    // This text floats in the HUD as a label of its own and is not the note, which is kept for
    // refusals; hence the search by string.
    EXPECT_NE(testing_support::findNode(panel(),
                                        [](Node* n) {
                                            auto* label = dynamic_cast<TextLabel*>(n);
                                            return label && label->getString() == "+10 s";
                                        }),
              nullptr);
    EXPECT_EQ(panel()->getNote(), nullptr) << "no note: it worked";
}

TEST_F(PanelLayerTest, SpendingLowersAndStoresTheCount) {
    startWith();
    // Called directly, without a tap or an armed prop, to test the spending step alone: 10 - 2 = 8
    // on the label and in the settings.
    panel()->useAProp(kPropBoardMove);
    panel()->useAProp(kPropBoardMove);
    EXPECT_EQ(countShown(kPropBoardMove), "8");
    EXPECT_EQ(stored(kPropBoardMove), 8);
    EXPECT_EQ(countShown(kPropLightning), "10");
}

TEST_F(PanelLayerTest, DroppedItemsFlyInAndAreCredited) {
    const struct {
        int itemId;
        int propId;
        Vec2 target;
    } cases[] = {{3, kPropBomb, {420, 60}}, {4, kPropHourglass, {300, 60}}, {2, kPropLightning, {200, 60}}};
    startWith();
    for (const auto& c : cases) {
        panel()->pickUpAItem(c.itemId, Vec2(100, 300));
        Sprite* item = flyingItem(c.itemId);
        ASSERT_NE(item, nullptr) << c.itemId;
        // The item starts 40 to the right of and 40 above the point passed in.
        EXPECT_EQ(item->getPosition(), Vec2(140, 340));
        EXPECT_EQ(item->getZOrder(), 20);

        // A flight takes one second, so 59 frames end just before landing and two more are just
        // past it. At a steady speed the bomb, which covers 280 on each axis, has 280 / 60, about
        // 4.7, left to go, within the tolerance of 6. The credit comes on landing, so the label
        // still shows 10 here.
        frames(59);
        ASSERT_EQ(flyingItem(c.itemId), item) << "landed early: " << c.itemId;
        EXPECT_NEAR(item->getPosition().x, c.target.x, 6.0f);
        EXPECT_NEAR(item->getPosition().y, c.target.y, 6.0f);
        EXPECT_EQ(countShown(c.propId), "10");

        frames(2);
        EXPECT_EQ(flyingItem(c.itemId), nullptr) << c.itemId;
        EXPECT_EQ(countShown(c.propId), "11") << c.itemId;
        EXPECT_EQ(stored(c.propId), 11) << c.itemId;
        EXPECT_EQ(GameData::shareGameData()->getPropNum(c.propId), 11);
    }
}

// At the upper limit a pick-up adds nothing: memory, label and store agree.
TEST_F(PanelLayerTest, APickUpAtTheLimitStaysAtTheLimitEverywhere) {
    startWith();
    for (int propId : {kPropLightning, kPropHourglass, kPropBomb}) {
        // Raised after the HUD was built, and in memory only. The labels and settings can
        // therefore reach the limit at the end only if something refreshes and writes them, even
        // though the count itself does not grow.
        setStock(propId, kMaxPropNum);
    }
    for (int itemId : {2, 3, 4}) panel()->pickUpAItem(itemId, Vec2(100, 300));
    seconds(1.1);
    for (int propId : {kPropLightning, kPropHourglass, kPropBomb}) {
        SCOPED_TRACE(propId);
        EXPECT_EQ(GameData::shareGameData()->getPropNum(propId), kMaxPropNum);
        EXPECT_EQ(countShown(propId), std::to_string(kMaxPropNum));
        EXPECT_EQ(stored(propId), kMaxPropNum);
    }
}

TEST_F(PanelLayerTest, SeveralItemsFlyAtOnce) {
    startWith();
    panel()->pickUpAItem(3, Vec2(100, 300));
    // Half a second apart. After 0.55 s more the first item has flown 1.05 s and landed, while the
    // second is midway; another 0.55 s brings the second to 1.10 s. Each landing must credit its
    // own item once.
    frames(30);
    panel()->pickUpAItem(3, Vec2(500, 300));
    seconds(0.55);
    EXPECT_EQ(countShown(kPropBomb), "11");
    seconds(0.55);
    EXPECT_EQ(countShown(kPropBomb), "12");
    EXPECT_EQ(stored(kPropBomb), 12);
}

TEST_F(PanelLayerTest, OtherItemsShowAndCreditNothing) {
    startWith();
    const std::size_t before = panel()->getChildren().size();
    for (int itemId : {0, 1, 5, -1}) panel()->pickUpAItem(itemId, Vec2(100, 300));
    // Compared before any time passes, so a sprite that was added and would later remove itself is
    // caught as well.
    EXPECT_EQ(panel()->getChildren().size(), before);
    seconds(1.5);
    for (int id = 0; id < kPropKinds; ++id) {
        EXPECT_EQ(countShown(id), "10") << id;
        EXPECT_EQ(stored(id), -1) << id;
    }
}

TEST_F(PanelLayerTest, PauseTurnsBothMenusOffUntilResume) {
    startWith();
    PanelLayer* hud = panel();
    tapAt(kPauseButton);
    ASSERT_NE(gameScene()->getPauseLayer(), nullptr);
    EXPECT_FALSE(hud->getPropMenu()->isTouchEnabled());
    EXPECT_FALSE(hud->getPauseMenu()->isTouchEnabled());

    // Even shown and running again, the HUD's buttons stay dead until resume().
    gameScene()->operateAllSchedulerAndActions(hud, kOperateResume);
    hud->setVisible(true);
    tapAt(kPropButton[kPropLightning]);
    EXPECT_EQ(gameScene()->getPropId(), -1);
    tapAt(kPauseButton);
    // The second tap on the pause button must not stack another layer on the first.
    EXPECT_EQ(findAll(gameScene(), [](Node* n) { return dynamic_cast<PauseLayer*>(n) != nullptr; }).size(), 1u);

    hud->resume();
    EXPECT_TRUE(hud->getPropMenu()->isTouchEnabled());
    EXPECT_TRUE(hud->getPauseMenu()->isTouchEnabled());
    tapAt(kPropButton[kPropLightning]);
    EXPECT_EQ(gameScene()->getPropId(), kPropLightning);
}

TEST_F(PanelLayerTest, ResumeButtonBringsTheHudBack) {
    startWith();
    tapAt(kPauseButton);
    frames(1);
    // The resume button of the pause layer. Going through it covers the whole way back, where the
    // test above calls resume() itself.
    tap(320, 550);
    frames(1);
    EXPECT_EQ(gameScene()->getPauseLayer(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    tapAt(kPropButton[kPropBomb]);
    EXPECT_EQ(gameScene()->getPropId(), kPropBomb);
}

// Blocks that rise under the bars are hidden: a touch on a bar, on or off
// a picture (the bar's star, the disabled hourglass of a countdown level),
// never reaches them.
TEST_F(PanelLayerTest, TouchesOnTheBarsNeverReachTheBoard) {
    startWith("60,100,0.1");
    ASSERT_EQ(GameScene::gameMode, kGameModeTimeScore);
    // Gives the board time to fill up behind the bar.
    seconds(2);
    TeskLayer* board = gameScene()->getTeskLayer();
    board->setTargetKind(kShapeSquare);  // square: fits anywhere on a full board
    // Compares world boxes, so it also finds blocks that are covered by the bar.
    auto blockUnder = [board](Vec2 p) {
        return testing_support::findNode(
            board, [p](Node* n) { return dynamic_cast<Tesk*>(n) && n->worldBox().containsPoint(p); });
    };
    const Rect bottomBar = findPicture(panel(), "g_u_bottom.png")->worldBox();
    const struct {
        const char* what;
        Vec2 at;
    } cases[] = {{"disabled hourglass", kPropButton[kPropHourglass]},
                 {"bottom bar, left end", Vec2(30, 40)},
                 {"bottom bar, right end", Vec2(610, bottomBar.size.height - 10)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(bottomBar.containsPoint(c.at));
        // Without a block under the point, the checks below would pass even if the touch went
        // through.
        ASSERT_NE(blockUnder(c.at), nullptr) << "a hidden block lies there";
        down(c.at.x, c.at.y);
        // Checked while the finger is still down, since a group picked by mistake shows here,
        // before the release.
        EXPECT_TRUE(board->getCandidates().empty());
        up(c.at.x, c.at.y);
        EXPECT_EQ(gameScene()->getm_gameScore(), 0);
    }
    // A finger that slides from the open board onto the bar lets go of its group there.
    const Vec2 open = testing_support::centreOf(board->getTesk(4, 8));
    down(open.x, open.y);
    ASSERT_FALSE(board->getCandidates().empty());
    // Moving onto the bar has to empty the group at once; otherwise the release would score blocks
    // the player can no longer see.
    move(30, 40);
    EXPECT_TRUE(board->getCandidates().empty());
    up(30, 40);
    EXPECT_EQ(gameScene()->getm_gameScore(), 0);
    // Above the bar the board takes the touch as ever.
    tap(open.x, open.y);
    EXPECT_EQ(gameScene()->getm_gameScore(), 20);
}

// A purchase the platform reports while a level runs is shown at once.
TEST_F(PanelLayerTest, CountsShowEveryCreditAtOnce) {
    startWith();
    // The rows build on each other, as the stock is not reset between them. The pack adds ten
    // bombs and ten moves: 10 becomes 20, and the 11 moves left by the row before become 21.
    const struct {
        int code;
        std::vector<std::string> shown;
    } cases[] = {{kPayLightning, {"11", "10", "10", "10"}},
                 {kPayBoardMove, {"11", "10", "10", "11"}},
                 {kPayGiftFavorable, {"11", "10", "20", "21"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // payOK() credits the outstanding request, so without this call the report would change
        // nothing.
        Pay::getInstance()->cPay(c.code);
        Pay::getInstance()->payOK(c.code);
        std::vector<std::string> shown;
        for (int id = 0; id < kPropKinds; ++id) shown.push_back(countShown(id));
        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
