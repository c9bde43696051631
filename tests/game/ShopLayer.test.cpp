/*
 * Opens the shop from the main menu with simulated taps and checks what a press on a buy button
 * does to the gold, the prop counts and the requests sent to the platform. A press takes 2 gold
 * and adds one unit when the balance covers it; otherwise it sends the platform the prop id plus
 * one, and a unit is added only once Pay reports success. Gold and props live both in static game
 * data and in the settings store, so a test sets them before it opens the shop and then compares
 * both sides.
 */
#include "ShopLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "GameData.h"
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

const Vec2 kShopButton(320, 250);
const Vec2 kPlayButton(320, 350);
const Vec2 kBack(40, 920);
// The buy buttons of the rows, by prop id.
const Vec2 kBuy[kPropKinds] = {{520, 610}, {520, 460}, {520, 310}, {520, 160}};

// Replaces the platform's pay call with a recorder, so the tests can see which presses reach the
// store and play its answer themselves through payOK and payFail.
class ShopLayerTest : public testing_support::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        // Pay and the bridge are shared objects that outlive a test, so a pending purchase or an
        // old handler from an earlier test has to be cleared first.
        Pay::getInstance()->reset();
        PlatformBridge::shared().unregisterAll();
        PlatformBridge::shared().registerStaticMethod(
            "android/pay/PayQuillo", "payjni", "(I)V",
            [this](const std::vector<int>& args) { requests.insert(requests.end(), args.begin(), args.end()); });
    }
    void TearDown() override {
        // The registered handler captures this fixture, so it must be gone before the fixture is
        // destroyed.
        PlatformBridge::shared().unregisterAll();
        Pay::getInstance()->reset();
        GameStage::TearDown();
    }

    // The stored balance, as the previous session left it.
    void ownGold(int gold) {
        // Sets the stored and the in-memory balance together, so that a later difference between
        // them can only come from the shop.
        SettingsStore::shared().setInt("gold", gold);
        GameData::mUserGold = gold;
    }
    // Builds a new menu each time and keeps it in menu, through which goldText and the tests reach
    // the shop. It must run before either is used.
    MainMenuScene* openShop() {
        menu = MainMenuScene::create();
        show(menu);
        tap(kShopButton.x, kShopButton.y);
        return menu;
    }
    void buy(int id) { tap(kBuy[id].x, kBuy[id].y); }
    std::string goldText() const { return menu->getShopLayer()->getGoldLabel()->getString(); }
    // The default of -1 tells a value that was never written from a stored 0.
    int storedGold() const { return SettingsStore::shared().getInt("gold", -1); }
    int storedProp(int id) const { return SettingsStore::shared().getInt(GameData::propKey(id), -1); }

    MainMenuScene* menu = nullptr;
    std::vector<int> requests;
};

TEST_F(ShopLayerTest, ShowsTheStoredGoldAndOneRowPerProp) {
    ownGold(37);
    openShop();
    ShopLayer* shop = menu->getShopLayer();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(goldText(), "37");
    EXPECT_EQ(shop->getGoldLabel()->getPosition(), Vec2(440, 920));
    // Anchored at its left edge, the number grows to the right and keeps its start at x 440,
    // whatever its length.
    EXPECT_EQ(shop->getGoldLabel()->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(centreOf(findPicture(shop, "u_s_prop_coins.png")), Vec2(500, 920));

    const auto boards = findAll(shop, [](Node* n) {
        auto* s = dynamic_cast<Sprite*>(n);
        return s && s->getPictureName() == "u_s_buy_listboard.png";
    });
    ASSERT_EQ(boards.size(), 4u);
    for (int id = 0; id < kPropKinds; ++id) {
        // The boards are expected in the order of the prop ids, so boards[id] has to share its
        // height with the buy button of the same id.
        EXPECT_EQ(centreOf(boards[id]), Vec2(320, kBuy[id].y)) << id;
        Node* picture = findPicture(shop, stringf("u_s_prop_%d.png", id));
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_EQ(centreOf(picture), Vec2(140, kBuy[id].y)) << id;
    }
}

TEST_F(ShopLayerTest, WithoutTwoGoldAPressOnlyAsksThePlatform) {
    // Both balances are below the price of 2; 1 is the highest that still cannot pay.
    for (int gold : {0, 1}) {
        for (int id = 0; id < kPropKinds; ++id) {
            SCOPED_TRACE(testing::Message() << "gold " << gold << ", prop " << id);
            ownGold(gold);
            // Reloads the counts from the store. No count has been written there, and the test
            // expects 10 units of each prop in that case.
            GameData::shareGameData()->loadPropNum();
            requests.clear();
            openShop();
            EXPECT_FALSE(menu->getShopLayer()->showsGoldPrice(id)) << "the store's mark shows";
            buy(id);
            // The platform gets the prop id plus one, so prop 0 is asked for as 1 and prop 3 as 4.
            EXPECT_EQ(requests, std::vector<int>{id + 1});
            EXPECT_EQ(Pay::getInstance()->getLastPayCode(), id + 1);
            EXPECT_EQ(GameData::mUserGold, gold);
            EXPECT_EQ(storedGold(), gold);
            EXPECT_EQ(goldText(), std::to_string(gold));
            // Asking alone credits nothing; the unit waits for the answer from the store.
            EXPECT_EQ(GameData::shareGameData()->getPropNum(id), 10);
            EXPECT_EQ(storedProp(id), -1) << "nothing written";
        }
    }
}

// With enough gold a press is a gold sale only: the store is not asked, so
// confirming there cannot add a second unit, nor cancelling keep the gold spent.
TEST_F(ShopLayerTest, WithGoldAPressSellsOneUnitForGoldAndAsksTheStoreNothing) {
    for (int id = 0; id < kPropKinds; ++id) {
        SCOPED_TRACE(id);
        ownGold(7);
        GameData::shareGameData()->loadPropNum();
        requests.clear();
        openShop();
        EXPECT_TRUE(menu->getShopLayer()->showsGoldPrice(id));
        buy(id);
        EXPECT_TRUE(requests.empty());
        // One unit costs 2, so 7 becomes 5 in memory, in the store and on the label alike.
        EXPECT_EQ(GameData::mUserGold, 5);
        EXPECT_EQ(storedGold(), 5);
        EXPECT_EQ(goldText(), "5");
        EXPECT_EQ(GameData::shareGameData()->getPropNum(id), 11);
        EXPECT_EQ(storedProp(id), 11);
        for (int other = 0; other < kPropKinds; ++other) {
            if (other == id) continue;
            EXPECT_EQ(GameData::shareGameData()->getPropNum(other), 10) << other;
        }
        // A stray report from the store afterwards credits nothing more.
        Pay::getInstance()->payOK(id + 1);
        EXPECT_EQ(GameData::shareGameData()->getPropNum(id), 11);
        // Puts the stored count back to 10. Otherwise the next round would load 11 for this prop
        // and fail its check that the other props are untouched.
        SettingsStore::shared().setInt(GameData::propKey(id), 10);
    }
}

TEST_F(ShopLayerTest, QuickPressesSpendTheGoldThenAskTheStoreNeverBelowZero) {
    ownGold(5);
    openShop();
    // Two presses are paid, 5 to 3 to 1; the last two find too little gold and leave the balance
    // alone.
    const int expectedGold[] = {3, 1, 1, 1};
    for (int press = 0; press < 4; ++press) {
        buy(kPropBomb);
        EXPECT_EQ(GameData::mUserGold, expectedGold[press]) << press;
        EXPECT_EQ(goldText(), std::to_string(expectedGold[press])) << press;
    }
    EXPECT_EQ(requests, (std::vector<int>{3, 3})) << "only the presses the gold could not pay";
    EXPECT_EQ(storedGold(), 1);
    // Only the two presses paid with gold add units, 10 + 2 = 12; the two unanswered requests add
    // none.
    EXPECT_EQ(storedProp(kPropBomb), 12);

    // An even balance reaches exactly zero: 4 to 2 to 0. The press at 2 is still paid with gold,
    // and only the third goes to the store, with code 1.
    ownGold(4);
    requests.clear();
    openShop();
    for (int press = 0; press < 3; ++press) buy(kPropLightning);
    EXPECT_EQ(GameData::mUserGold, 0);
    EXPECT_EQ(storedGold(), 0);
    EXPECT_EQ(storedProp(kPropLightning), 12);
    EXPECT_EQ(requests, std::vector<int>{1});
}

TEST_F(ShopLayerTest, EachRowShowsThePriceTheWayAPressWouldPayIt) {
    ownGold(3);
    openShop();
    ShopLayer* shop = menu->getShopLayer();
    for (int id = 0; id < kPropKinds; ++id) EXPECT_TRUE(shop->showsGoldPrice(id)) << id;
    buy(kPropHourglass);  // 1 gold left: every row is now sold by the store
    for (int id = 0; id < kPropKinds; ++id) EXPECT_FALSE(shop->showsGoldPrice(id)) << id;
    // Gold earned elsewhere (the result chest) shows at the next frame.
    GameData::mUserGold = 2;
    // The balance was changed without telling the shop, so the rows can only notice it when the
    // next frame reads it again.
    frames(1);
    for (int id = 0; id < kPropKinds; ++id) EXPECT_TRUE(shop->showsGoldPrice(id)) << id;
}

TEST_F(ShopLayerTest, AStorePurchaseGivesOneUnitWhenConfirmedAndNothingWhenCancelled) {
    ownGold(1);
    openShop();
    buy(kPropHourglass);
    // Code 2 is the hourglass, id 1 plus one. The cancelled request must leave the count at 10.
    Pay::getInstance()->payFail(2);
    EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropHourglass), 10);
    // A second press is needed, because the first request ended with the cancellation.
    buy(kPropHourglass);
    Pay::getInstance()->payOK(2);
    EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropHourglass), 11);
    EXPECT_EQ(GameData::mUserGold, 1) << "the store's sale takes no gold";
    EXPECT_EQ(goldText(), "1");
}

TEST_F(ShopLayerTest, BackClosesTheShopAndTheMenuWorksAgain) {
    SettingsStore::shared().setBool("first", false);
    openShop();
    // Holding the shop keeps it alive after it closes, so its parent and children can still be
    // read. It also keeps its address in use, so the later comparison with a new shop means
    // something.
    Ref<ShopLayer> shop(menu->getShopLayer());
    ASSERT_TRUE(shop);
    // Play lies under the open shop. The frame after the tap gives a scene change the chance to
    // happen, so an unchanged scene shows that the tap had no effect.
    tap(kPlayButton.x, kPlayButton.y);
    frames(1);
    EXPECT_EQ(scene(), menu) << "the menu's buttons are off under the shop";

    // The capture starts just before the tap, so the message found below comes from this press of
    // the back button.
    Log::startCapture();
    tap(kBack.x, kBack.y);
    const std::string logged = Log::stopCapture();
    EXPECT_NE(logged.find("ShopLayer::clickBack"), std::string::npos);
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_TRUE(shop->getChildren().empty());
    EXPECT_EQ(menu->getShopLayer(), nullptr);

    // A new shop each time, then play leaves the menu.
    tap(kShopButton.x, kShopButton.y);
    ASSERT_NE(menu->getShopLayer(), nullptr);
    EXPECT_NE(menu->getShopLayer(), shop.get());
    // The second shop has to close as well before the play button answers again.
    tap(kBack.x, kBack.y);
    tap(kPlayButton.x, kPlayButton.y);
    frames(1);
    EXPECT_NE(dynamic_cast<GameScene*>(scene()), nullptr);
}

TEST_F(ShopLayerTest, EachRowShowsHowManyOfThePropThePlayerHasAndFollowsPurchases) {
    const int counts[kPropKinds] = {0, 3, 12, 7};
    // Written to the store before the shop opens. The counts differ from one another, so a label
    // showing the wrong prop would be caught, and they include 0 and a number of two digits.
    for (int id = 0; id < kPropKinds; ++id) SettingsStore::shared().setInt(GameData::propKey(id), counts[id]);
    ownGold(2);
    openShop();
    ShopLayer* shop = menu->getShopLayer();
    ASSERT_NE(shop, nullptr);
    for (int id = 0; id < kPropKinds; ++id) {
        ASSERT_NE(shop->getCountLabel(id), nullptr);
        EXPECT_EQ(shop->getCountLabel(id)->getString(), std::to_string(counts[id])) << id;
    }

    buy(1);  // sold for gold at once
    frames(1);
    EXPECT_EQ(shop->getCountLabel(1)->getString(), "4");
    // A paid purchase credited while the shop is open shows on the next frame.
    buy(1);  // no gold left: the store is asked
    Pay::getInstance()->payOK(0);
    frames(1);
    EXPECT_EQ(shop->getCountLabel(1)->getString(), "5");
    // payOK was given 0, yet prop 1 got the unit and prop 0 stays at 0: the credit goes to the
    // prop last asked for, not to the one named in the report.
    EXPECT_EQ(shop->getCountLabel(0)->getString(), "0");
}

}  // namespace
