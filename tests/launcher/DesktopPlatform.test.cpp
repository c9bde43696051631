/*
 * Sends purchases, gift packs, information pages and the exit request through Pay with the desktop
 * platform installed, and checks what the player ends up with. A request either opens the store's
 * question as the director's overlay or is settled by the store mode, and its answer arrives with
 * the next frame. The outcome is then read from GameData, SettingsStore, the GIFT_OK notification
 * and the log. Those are shared by the whole process, so the fixture puts the ones it changes into
 * a known state around each test. Frames are stepped by hand, which lets a test look at the moment
 * between a tap and its answer.
 */
#include "DesktopPlatform.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "AppEntry.h"
#include "DesktopStore.h"
#include "GameData.h"
#include "GameScene.h"
#include "GiftLayer.h"
#include "MapLayer.h"
#include "Pay.h"
#include "engine/core/Director.h"
#include "engine/data/Notifications.h"
#include "engine/data/SettingsStore.h"
#include "engine/system/Log.h"
#include "engine/system/PlatformBridge.h"
#include "engine/ui/Labels.h"
#include "engine/ui/ModalPanel.h"
#include "support/GameStage.h"

using namespace eng;
using testing_support::findNode;
using testing_support::findPicture;

namespace {

// Positions of the buttons in the store's question, as passed to ModalPanel::buttonBox. The tests
// depend on confirm coming first.
constexpr std::size_t kConfirm = 0;
constexpr std::size_t kCancel = 1;

class DesktopPlatformTest : public testing_support::GameStage {
protected:
    // The bridge and Pay are cleared before the install, so no handler or pending request from an
    // earlier test can answer this one. The props start at zero, which lets the tests compare
    // whole counts instead of differences.
    void SetUp() override {
        GameStage::SetUp();
        PlatformBridge::shared().unregisterAll();
        Pay::getInstance()->reset();
        DesktopPlatform::install(StoreMode::Ask);
        for (int id = 0; id < kPropKinds; ++id) GameData::shareGameData()->setPropNum(id, 0);
        NotificationCenter::shared().addObserver(this, "GIFT_OK", [this](RefCounted*) { ++giftOk; });
    }
    // The observer captures this fixture, so it has to go before the fixture is destroyed; a later
    // GIFT_OK would otherwise write to a dead object. The mode goes back to Ask because a test may
    // have installed another one.
    void TearDown() override {
        NotificationCenter::shared().removeAllObservers(this);
        PlatformBridge::shared().unregisterAll();
        Pay::getInstance()->reset();
        DesktopStore::setMode(StoreMode::Ask);
        GameStage::TearDown();
    }

    // Null when there is no overlay and also when the overlay is some other kind of node.
    ModalPanel* panel() const { return dynamic_cast<ModalPanel*>(Director::shared().getOverlay()); }
    std::vector<int> props() const {
        std::vector<int> out;
        for (int id = 0; id < kPropKinds; ++id) out.push_back(GameData::shareGameData()->getPropNum(id));
        return out;
    }
    // Reads the settings directly, past GameData, so a credit that was counted in memory but not
    // stored shows up as a difference from props(). A missing key counts as 0.
    std::vector<int> storedProps() const {
        std::vector<int> out;
        for (int id = 0; id < kPropKinds; ++id) out.push_back(SettingsStore::shared().getInt(GameData::propKey(id), 0));
        return out;
    }
    // The label's whole string has to match; a label that merely contains the text does not count.
    bool hasText(Node* root, const std::string& text) const {
        return findNode(root, [&](Node* n) {
                   auto* l = dynamic_cast<TextLabel*>(n);
                   return l && l->getString() == text;
               }) != nullptr;
    }
    // Taps the middle of the button's box. A panel must be open, since panel() is dereferenced
    // without a check.
    void tapButton(std::size_t index) {
        const Rect box = panel()->buttonBox(index);
        tap(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    }

    int giftOk = 0;
};

// Packs and single props enter Pay by different methods. The codes from kPayGiftLucky upwards are
// the packs.
void request(int code) {
    if (code >= kPayGiftLucky) {
        Pay::getInstance()->payGift(code);
    } else {
        Pay::getInstance()->cPay(code);
    }
}

struct Product {
    int code;
    const char* name;
    std::vector<int> credited;
    const char* flag;  // the gift key a pack stores, or null
};

// The credited counts are indexed by prop id, which is the product code less one: code 3 raises
// slot 2, giving {0, 0, 1, 0}. The gift test picks the packs as entries 4 and 5, so new rows
// belong after them.
const std::vector<Product> kProducts = {
    {1, "Lightning", {1, 0, 0, 0}, nullptr},
    {2, "Hourglass", {0, 1, 0, 0}, nullptr},
    {3, "Bomb", {0, 0, 1, 0}, nullptr},
    {4, "Board move", {0, 0, 0, 1}, nullptr},
    {5, "Lucky pack", {1, 1, 0, 0}, "gift_luckly"},
    {6, "Favourable pack", {0, 0, 10, 10}, "gift_favorable"},
};

// The store names each prop as the game does (the shop, the help and the HUD's art).
TEST(DesktopStoreNames, EachPropHasTheGamesOneName) {
    const char* const gameNames[kPropKinds] = {"LIGHTNING", "HOURGLASS", "BOMB", "BOARD MOVE"};
    for (int id = 0; id < kPropKinds; ++id) {
        const DesktopProduct product = desktopProduct(id + 1);
        std::string upper = product.name;
        // toupper is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char first.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(upper, gameNames[id]) << "code " << id + 1;
    }
    // Covers the packs too, not just the four props. The search is case-sensitive.
    for (int code = 1; code <= 6; ++code) {
        EXPECT_EQ(std::string(desktopProduct(code).gives).find("chain"), std::string::npos) << code;
    }
}

TEST_F(DesktopPlatformTest, ConfirmCreditsEachProductAFrameLaterAndCancelCreditsNothing) {
    for (const Product& p : kProducts) {
        for (const std::size_t button : {kConfirm, kCancel}) {
            SCOPED_TRACE(std::string(p.name) + (button == kConfirm ? " confirmed" : " cancelled"));
            // All twelve rounds share one fixture, so both the counts in memory and the stored
            // ones are cleared here. Otherwise the Lightning from the confirmed round would still
            // be there in the cancelled one.
            for (int id = 0; id < kPropKinds; ++id) {
                GameData::shareGameData()->setPropNum(id, 0);
                SettingsStore::shared().setInt(GameData::propKey(id), 0);
            }
            SettingsStore::shared().setBool("gift_luckly", false);
            SettingsStore::shared().setBool("gift_favorable", false);
            giftOk = 0;

            request(p.code);
            ASSERT_NE(panel(), nullptr) << "the request shows the store's question";
            EXPECT_TRUE(hasText(panel(), p.name));
            EXPECT_EQ(panel()->buttonCount(), 2u);
            tapButton(button);
            EXPECT_EQ(panel(), nullptr) << "the question closes at once";
            EXPECT_EQ(props(), (std::vector<int>{0, 0, 0, 0})) << "the answer comes with the next frame";

            frames(1);
            const bool paid = button == kConfirm;
            const std::vector<int> expected = paid ? p.credited : std::vector<int>{0, 0, 0, 0};
            EXPECT_EQ(props(), expected);
            EXPECT_EQ(storedProps(), expected);
            if (p.flag) {
                EXPECT_EQ(SettingsStore::shared().getBool(p.flag, false), paid);
            }
            // Reads as (paid && p.flag) ? 1 : 0. A confirmed Lucky pack notifies once, while a
            // confirmed Bomb or a cancelled pack gives 0.
            EXPECT_EQ(giftOk, paid && p.flag ? 1 : 0);
        }
    }
}

TEST_F(DesktopPlatformTest, TheQuestionTakesEveryTouchAndTheBackKeyCancels) {
    show(GameScene::create());
    MapLayer* map = gameScene()->getMapLayer();
    const Vec2 before = map->getLevelMenu()->getPosition();
    request(kPayBomb);
    ASSERT_NE(panel(), nullptr);
    // A drag of 50 across and 20 down the axis, long enough to move the map if the touch got
    // through to it.
    down(500, 500);
    move(450, 480);
    up(450, 480);
    EXPECT_EQ(map->getLevelMenu()->getPosition(), before) << "the map under the question does not scroll";
    EXPECT_NE(panel(), nullptr) << "a tap beside the buttons answers nothing";

    // Capturing starts before the key press, so payFail is found whether it is logged during the
    // dispatch or in the frame after it.
    Log::startCapture();
    Director::shared().backKeyDispatcher().dispatchBack();
    frames(1);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_NE(Log::stopCapture().find("payFail"), std::string::npos);
    EXPECT_EQ(props(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(DesktopPlatformTest, ApprovedAndDeclinedRequestsAreNeverAnsweredInsideTheRequest) {
    struct Case {
        StoreMode mode;
        const char* answer;
        int bombs;
    };
    for (const Case& c : {Case{StoreMode::Approve, "payOK", 1}, Case{StoreMode::Decline, "payFail", 0}}) {
        SCOPED_TRACE(c.answer);
        // Replaces the Ask mode installed by SetUp. In these two modes no question is shown, so
        // the request is settled without a tap.
        DesktopPlatform::install(c.mode);
        GameData::shareGameData()->setPropNum(kPropBomb, 0);
        Log::startCapture();
        request(kPayBomb);
        // The first capture ends before any frame has passed, so an answer given inside the
        // request would appear in it. The second capture then covers just the frame that should
        // bring the answer.
        const std::string during = Log::stopCapture();
        EXPECT_EQ(during.find("payOK"), std::string::npos) << during;
        EXPECT_EQ(during.find("payFail"), std::string::npos) << during;
        EXPECT_EQ(panel(), nullptr);
        EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropBomb), 0);
        Log::startCapture();
        frames(1);
        EXPECT_NE(Log::stopCapture().find(c.answer), std::string::npos);
        EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropBomb), c.bombs);
    }
}

// The gift offer over the map, as the player meets it.
class DesktopGiftTest : public DesktopPlatformTest {
protected:
    // Walks the player's path: tap the offer's button on the map, let a frame pass, then tap the
    // get button, which leaves the store's question open. The null check is an EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    GiftLayer* openOffer(int kind) {
        showGameScene();
        tapOn(gameScene()->getMapLayer()->getNowItem(kind));
        frames(1);
        GiftLayer* offer = gameScene()->getGiftLayer();
        EXPECT_NE(offer, nullptr);
        tapOn(findPicture(offer, "gift_btn_get0.png"));
        return offer;
    }
};

TEST_F(DesktopGiftTest, AConfirmedPackClosesTheOfferAndHidesItsButton) {
    // Both packs run in one fixture, so the props and the notification count are cleared for each;
    // the second pack would otherwise be compared with the first one's credits added.
    for (const Product* p : {&kProducts[4], &kProducts[5]}) {
        SCOPED_TRACE(p->name);
        for (int id = 0; id < kPropKinds; ++id) GameData::shareGameData()->setPropNum(id, 0);
        giftOk = 0;
        openOffer(p->code);
        ASSERT_NE(panel(), nullptr);
        EXPECT_TRUE(hasText(panel(), p->name));
        tapButton(kConfirm);
        EXPECT_NE(gameScene()->getGiftLayer(), nullptr) << "still open until the answer arrives";
        frames(1);
        EXPECT_EQ(gameScene()->getGiftLayer(), nullptr);
        EXPECT_EQ(gameScene()->getUnTouchLayer(), nullptr);
        EXPECT_FALSE(gameScene()->getMapLayer()->getNowItem(p->code)->isVisible());
        EXPECT_EQ(props(), p->credited);
        EXPECT_TRUE(SettingsStore::shared().getBool(p->flag, false));
        EXPECT_EQ(giftOk, 1);
    }
}

TEST_F(DesktopGiftTest, ACancelledPackLeavesTheOfferOpenAndCreditsNothing) {
    GiftLayer* offer = openOffer(kPayGiftLucky);
    tapButton(kCancel);
    // One frame delivers the refusal, and the second would reveal an offer that closes late.
    // Comparing pointers shows that the same offer stayed open.
    frames(2);
    EXPECT_EQ(gameScene()->getGiftLayer(), offer);
    EXPECT_EQ(props(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(Pay::getInstance()->isGetGiftLuckly());
    EXPECT_EQ(giftOk, 0);

    tapOn(findPicture(offer, "gift_btn_get0.png"));
    ASSERT_NE(panel(), nullptr) << "the player may ask again";
}

TEST_F(DesktopPlatformTest, AboutAndMoreGamesArePagesClosedByATapOrTheBackKey) {
    // The lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        void (*open)();
        const char* title;
        const char* line;
        bool byBackKey;
    };
    const Case cases[] = {
        {[] { Pay::getInstance()->cAbout(); }, "Blockrise", "Version 1.0", false},
        {[] { Pay::getInstance()->cAbout(); }, "Blockrise", "Version 1.0", true},
        {[] { Pay::getInstance()->cMoreGame(); }, "More games", "There are no more games yet.", false},
        {[] { Pay::getInstance()->cMoreGame(); }, "More games", "There are no more games yet.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.byBackKey ? " / back key" : " / tap"));
        c.open();
        ASSERT_NE(panel(), nullptr);
        EXPECT_TRUE(hasText(panel(), c.title));
        EXPECT_TRUE(hasText(panel(), c.line));
        EXPECT_EQ(panel()->buttonCount(), 0u);
        frames(1);
        if (c.byBackKey) {
            Director::shared().backKeyDispatcher().dispatchBack();
        } else {
            tap(100, 100);
        }
        EXPECT_EQ(panel(), nullptr);
    }
    // The back key was pressed twice above; it must have closed the page without also ending the
    // program.
    EXPECT_FALSE(Director::shared().hasEnded());
}

TEST_F(DesktopPlatformTest, ExitEndsTheProgram) {
    Pay::getInstance()->cExitGame();
    frames(1);
    EXPECT_TRUE(Director::shared().hasEnded());
}

TEST_F(DesktopPlatformTest, EntryPointsReachPay) {
    const int hourglasses = GameData::shareGameData()->getPropNum(kPropHourglass);
    Pay::getInstance()->cPay(kPayHourglass);
    // No product has code 99, yet an hourglass is credited: the request Pay is holding decides
    // what is given, not the argument. No frame is stepped, so the credit comes from this call and
    // not from the store's question, which is still unanswered.
    app::payOk(99);
    EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropHourglass), hourglasses + 1);

    // One switch governs both music and sound effects, so both flags are expected to follow it.
    app::setMusic(false);
    EXPECT_FALSE(Pay::getInstance()->getMusicFlag());
    EXPECT_FALSE(Pay::getInstance()->getSoundFlag());
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.0f);
    app::setMusic(true);
    EXPECT_TRUE(Pay::getInstance()->getSoundFlag());
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1.0f);
}

}  // namespace
