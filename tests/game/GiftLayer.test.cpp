/*
 * Checks the gift offer alone and inside the running game: what it shows for each kind, and what
 * buying, a failed payment and closing do to the map beneath it. Pressing the get button sends a
 * request through PlatformBridge to a static method that the fixture registers and that merely
 * records the kind. The test then plays the shop's part by calling payOK or payFail on Pay. Both
 * are shared by all tests, so the fixture clears them before and after each one.
 */
#include "GiftLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData.h"
#include "GameScene.h"
#include "MapLayer.h"
#include "Pay.h"
#include "engine/core/Sprite.h"
#include "engine/data/SettingsStore.h"
#include "engine/system/PlatformBridge.h"
#include "engine/ui/Menu.h"
#include "support/GameStage.h"

using namespace eng;
using testing_support::findPicture;

namespace {

const char* const kPayClass = "android/pay/PayQuillo";

class GiftLayerTest : public testing_support::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        Pay::getInstance()->reset();
        PlatformBridge::shared().unregisterAll();
        // "(I)V" is the JNI signature of a method that takes one int and returns nothing; the int
        // arrives as the first element of the vector. The handler captures this fixture, so it
        // must not stay registered after the test.
        PlatformBridge::shared().registerStaticMethod(
            kPayClass, "payjni", "(I)V", [this](const std::vector<int>& a) { requested.push_back(a.at(0)); });
    }
    void TearDown() override {
        // Removes the handler while the fixture it points to still exists; the base class is torn
        // down last, in the reverse order of SetUp.
        PlatformBridge::shared().unregisterAll();
        Pay::getInstance()->reset();
        GameStage::TearDown();
    }

    // The map of a fresh level-play scene with the offer of `kind` open, as its gift button opens it.
    MapLayer* openOffer(int kind) {
        GameScene* s = showGameScene();
        MapLayer* map = s->getMapLayer();
        tapOn(map->getNowItem(kind));
        frames(1);
        return map;
    }
    GiftLayer* offer() const { return gameScene()->getGiftLayer(); }
    // Call it while the offer is open. The result is null if the picture is missing or belongs to
    // something other than a menu item.
    MenuItem* item(const std::string& picture) const { return dynamic_cast<MenuItem*>(findPicture(offer(), picture)); }
    // Drags on an empty stretch of the map; true if the map scrolled.
    bool dragScrolls(MapLayer* map) {
        // The level menu moves with the map, so its position tells whether the drag got through.
        // The drag goes 50 across and 20 in height, and a change on either axis counts.
        const Vec2 before = map->getLevelMenu()->getPosition();
        down(500, 500);
        move(450, 480);
        up(450, 480);
        return !(map->getLevelMenu()->getPosition() == before);
    }

    std::vector<int> requested;
};

TEST_F(GiftLayerTest, ContentByKind) {
    struct Case {
        int kind;
        const char* picture;
    };
    // Kind 7 has no picture of its own, yet the board and both buttons must still be built.
    for (const Case& c : {Case{5, "gift_img_tip0.png"}, Case{6, "gift_img_tip1.png"}, Case{7, nullptr}}) {
        SCOPED_TRACE(c.kind);
        GiftLayer* layer = GiftLayer::create();
        ASSERT_NE(layer, nullptr);
        // Before generateContent runs, the layer holds nothing but its background board.
        ASSERT_EQ(layer->getChildren().size(), 1u);
        auto* board = dynamic_cast<Sprite*>(layer->getChildren()[0]);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getPictureName(), "gift_bg.png");
        EXPECT_EQ(board->getPosition(), Vec2(320, 480));

        layer->generateContent(c.kind);
        for (const char* other : {"gift_img_tip0.png", "gift_img_tip1.png"}) {
            Node* shown = findPicture(layer, other);
            if (c.picture && std::string(other) == c.picture) {
                ASSERT_NE(shown, nullptr);
                EXPECT_EQ(shown->getPosition(), Vec2(320, 490));
                EXPECT_EQ(shown->getParent(), layer);
            } else {
                EXPECT_EQ(shown, nullptr) << other;
            }
        }
        auto* get = dynamic_cast<SpriteMenuItem*>(findPicture(layer, "gift_btn_get0.png"));
        auto* close = dynamic_cast<SpriteMenuItem*>(findPicture(layer, "gift_btn_close.png"));
        ASSERT_NE(get, nullptr);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(get->getSelectedImage()->getPictureName(), "gift_btn_get1.png");
        // The close button uses one picture for both states, so it looks the same while pressed.
        EXPECT_EQ(close->getSelectedImage()->getPictureName(), "gift_btn_close.png");
        EXPECT_EQ(get->getTag(), c.kind);
        EXPECT_EQ(get->getPosition(), Vec2(320, 320));
        EXPECT_EQ(close->getPosition(), Vec2(552, 645));
        ASSERT_EQ(get->getParent(), close->getParent());
        auto* menu = dynamic_cast<Menu*>(get->getParent());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getParent(), layer);
        // With the menu at the origin, the item positions above are also positions in the layer.
        EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    }
}

TEST_F(GiftLayerTest, BuyingTheLuckyPackClosesTheOfferAndHidesItsButton) {
    MapLayer* map = openOffer(kPayGiftLucky);
    ASSERT_NE(offer(), nullptr);
    ASSERT_NE(gameScene()->getUnTouchLayer(), nullptr);
    const int lightning = GameData::shareGameData()->getPropNum(kPropLightning);
    const int hourglass = GameData::shareGameData()->getPropNum(kPropHourglass);

    tapOn(item("gift_btn_get0.png"));
    // The press only sends the request; props and buttons change when the result arrives.
    EXPECT_EQ(requested, std::vector<int>{kPayGiftLucky});
    EXPECT_NE(offer(), nullptr) << "the offer waits for the result";

    // Answers the request by hand. The frame after it lets the offer and the touch blocker go
    // before they are looked for.
    Pay::getInstance()->payOK(kPayGiftLucky);
    frames(1);
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(gameScene()->getUnTouchLayer(), nullptr);
    // The pack adds one of each prop, so the counts are compared with those read before the
    // purchase.
    EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropLightning), lightning + 1);
    EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropHourglass), hourglass + 1);
    EXPECT_TRUE(SettingsStore::shared().getBool("gift_luckly", false));
    EXPECT_FALSE(map->getNowItem(kPayGiftLucky)->isVisible());
    EXPECT_TRUE(map->getNowItem(kPayGiftFavorable)->isVisible());
    EXPECT_EQ(map->getNowItem(kPayGiftFavorable)->getPosition(), Vec2(40, 830)) << "moved up into the gap";
    EXPECT_TRUE(dragScrolls(map));
}

TEST_F(GiftLayerTest, AFailedPaymentLeavesTheOfferOpen) {
    openOffer(kPayGiftFavorable);
    tapOn(item("gift_btn_get0.png"));
    EXPECT_EQ(requested, std::vector<int>{kPayGiftFavorable});
    Pay::getInstance()->payFail(kPayGiftFavorable);
    frames(1);
    EXPECT_NE(offer(), nullptr);
    EXPECT_NE(gameScene()->getUnTouchLayer(), nullptr);

    // The player may ask again.
    tapOn(item("gift_btn_get0.png"));
    // Two entries show that a failed payment does not block the next request for the same gift.
    EXPECT_EQ(requested, (std::vector<int>{kPayGiftFavorable, kPayGiftFavorable}));
}

TEST_F(GiftLayerTest, ClosingWithoutBuyingGivesTheMapBackWithBothButtons) {
    MapLayer* map = openOffer(kPayGiftFavorable);
    tapOn(item("gift_btn_close.png"));
    frames(1);
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(gameScene()->getUnTouchLayer(), nullptr);
    // Closing must return to the very map that was there before, not to a rebuilt one.
    EXPECT_EQ(gameScene()->getMapLayer(), map);
    EXPECT_TRUE(map->getNowItem(kPayGiftLucky)->isVisible());
    EXPECT_TRUE(map->getNowItem(kPayGiftFavorable)->isVisible());
    EXPECT_TRUE(requested.empty());
    EXPECT_TRUE(dragScrolls(map));

    // A success arriving after the offer closed finds no scene listening.
    Pay::getInstance()->cPay(kPayBomb);
    Pay::getInstance()->payOK(kPayBomb);
    EXPECT_TRUE(map->getNowItem(kPayGiftFavorable)->isVisible());
}

TEST_F(GiftLayerTest, WhileTheOfferIsUpTheMapTakesNoTouches) {
    MapLayer* map = openOffer(kPayGiftLucky);
    EXPECT_FALSE(dragScrolls(map));

    // A marker value: if it changes, the press on the level button reached the map through the
    // offer.
    MapLayer::mSelectLevel = 7;
    tapOn(map->getLevelItems()[0]);
    frames(1);
    EXPECT_EQ(MapLayer::mSelectLevel, 7);
    EXPECT_EQ(gameScene()->getMapLayer(), map);
    EXPECT_EQ(gameScene()->getReadyLayer(), nullptr);

    // Leaving by the back button would replace the running scene, so the same pointer means the
    // press was held off.
    Scene* before = scene();
    tap(40, 920);  // the back button
    frames(1);
    EXPECT_EQ(scene(), before);

    tapOn(map->getNowItem(kPayGiftFavorable));
    frames(1);
    // Had the other gift button taken the press, its own offer would show a different picture.
    EXPECT_NE(findPicture(offer(), "gift_img_tip0.png"), nullptr) << "still the lucky offer";
}

}  // namespace
