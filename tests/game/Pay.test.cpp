/*
 * Checks how Pay sends requests to the platform and what it does with the answers. cPay() and
 * payGift() remember a code and call the platform through PlatformBridge; a later payOK() credits
 * the remembered product to GameData and the settings, and a pack also sets its gift flag and
 * posts GIFT_OK. The fixture stands in for the platform by registering methods that record their
 * calls. Pay, the bridge and the notification centre are shared objects, so they are put back
 * around each test.
 */
#include "Pay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData.h"
#include "engine/data/Notifications.h"
#include "engine/data/SettingsStore.h"
#include "engine/system/Log.h"
#include "engine/system/PlatformBridge.h"
#include "support/GameStage.h"

using namespace eng;

namespace {

// Has to equal the class name Pay asks for, or the bridge finds no method and calls stays empty.
const char* const kPayClass = "android/pay/PayQuillo";

// One call that reached the platform. The defaulted comparison lets a whole list, with its order
// and arguments, be checked in one EXPECT_EQ.
struct BridgeCall {
    std::string method;
    std::vector<int> args;
    bool operator==(const BridgeCall&) const = default;
};

// The platform class as the desktop registers it, recording every call.
class PayTest : public testing_support::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        // Pay is one object for the whole process, so a request or music flag from an earlier test
        // would otherwise still be there.
        Pay::getInstance()->reset();
        PlatformBridge::shared().unregisterAll();
        for (const char* method : {"platformRequest", "about", "exitGame"}) {
            // "()V" is the JNI signature of a method without arguments that returns nothing;
            // payjni below takes one int, the product code. Name and signature must both match the
            // request.
            PlatformBridge::shared().registerStaticMethod(kPayClass, method, "()V", record(method));
        }
        PlatformBridge::shared().registerStaticMethod(kPayClass, "payjni", "(I)V", record("payjni"));
        // Counts the posts, so that a pack announced twice is noticed, and checks that the
        // notification carries no object.
        NotificationCenter::shared().addObserver(this, "GIFT_OK", [this](RefCounted* object) {
            ++giftOk;
            EXPECT_EQ(object, nullptr);
        });
    }
    void TearDown() override {
        // The observer and the recorded methods hold a pointer to this fixture. Both must be gone
        // before it is destroyed, or a later post or call would use a dead object.
        NotificationCenter::shared().removeAllObservers(this);
        PlatformBridge::shared().unregisterAll();
        Pay::getInstance()->reset();
        GameStage::TearDown();
    }

    PlatformBridge::Method record(const std::string& method) {
        // The name is copied into the lambda, which is called long after record() has returned.
        return [this, method](const std::vector<int>& args) { calls.push_back({method, args}); };
    }

    // Sets every prop count (in memory, as the main menu's reload would).
    void own(int lightning, int hourglass, int bomb, int move) {
        const int counts[] = {lightning, hourglass, bomb, move};
        // Memory only, so stored() keeps -1 or whatever an earlier purchase wrote.
        for (int id = 0; id < kPropKinds; ++id) GameData::shareGameData()->setPropNum(id, counts[id]);
    }
    std::vector<int> props() const {
        std::vector<int> out;
        for (int id = 0; id < kPropKinds; ++id) out.push_back(GameData::shareGameData()->getPropNum(id));
        return out;
    }
    int stored(int id) const { return SettingsStore::shared().getInt(GameData::propKey(id), -1); }

    std::vector<BridgeCall> calls;
    int giftOk = 0;
};

TEST_F(PayTest, StartsWithNoRequestMusicOnAndSoundOn) {
    Pay* pay = Pay::getInstance();
    EXPECT_EQ(pay, Pay::getInstance());
    EXPECT_EQ(pay->getLastPayCode(), -1);
    EXPECT_TRUE(pay->getMusicFlag());
    EXPECT_TRUE(pay->getSoundFlag());
    EXPECT_FALSE(pay->isGetGiftLuckly());
    EXPECT_FALSE(pay->isGetGiftFavorable());
}

TEST_F(PayTest, FavourablePackOnThreeBombsAndFiveMovesLeavesThirteenAndFifteen) {
    own(1, 2, 3, 5);
    Log::startCapture();
    // Asking credits nothing: the platform receives code 6 and the announcement waits for payOK().
    Pay::getInstance()->payGift(kPayGiftFavorable);
    EXPECT_EQ(Log::stopCapture(), "pay\n");
    EXPECT_EQ(calls, (std::vector<BridgeCall>{{"payjni", {6}}}));
    EXPECT_EQ(giftOk, 0);

    Log::startCapture();
    Pay::getInstance()->payOK(kPayGiftFavorable);
    EXPECT_EQ(Log::stopCapture(), "payOK\n");

    // 3 + 10 bombs and 5 + 10 moves; the other two counts stay.
    EXPECT_EQ(props(), (std::vector<int>{1, 2, 13, 15}));
    EXPECT_EQ(stored(kPropBomb), 13);
    EXPECT_EQ(stored(kPropBoardMove), 15);
    // A count the pack does not contain is not written to the settings either.
    EXPECT_EQ(stored(kPropLightning), -1);
    EXPECT_TRUE(Pay::getInstance()->isGetGiftFavorable());
    EXPECT_FALSE(Pay::getInstance()->isGetGiftLuckly());
    EXPECT_EQ(giftOk, 1);
}

TEST_F(PayTest, EachProductCreditsItsOwnProps) {
    struct Case {
        int code;
        std::vector<int> after;  // from 10 of each
        bool lucky;
        bool favourable;
        int giftOk;
    };
    for (const Case& c : {Case{1, {11, 10, 10, 10}, false, false, 0}, Case{2, {10, 11, 10, 10}, false, false, 0},
                          Case{3, {10, 10, 11, 10}, false, false, 0}, Case{4, {10, 10, 10, 11}, false, false, 0},
                          Case{5, {11, 11, 10, 10}, true, false, 1}, Case{6, {10, 10, 20, 20}, false, true, 1},
                          Case{7, {10, 10, 10, 10}, false, false, 0}, Case{0, {10, 10, 10, 10}, false, false, 0}}) {
        SCOPED_TRACE(c.code);
        own(10, 10, 10, 10);
        // The gift flags outlast a row. Left alone, the lucky flag set by code 5 would still be
        // true when code 6 is checked.
        SettingsStore::shared().setBool(kKeyGiftLucky, false);
        SettingsStore::shared().setBool(kKeyGiftFavorable, false);
        giftOk = 0;

        Pay::getInstance()->cPay(c.code);
        Pay::getInstance()->payOK(c.code);

        EXPECT_EQ(props(), c.after);
        for (int id = 0; id < kPropKinds; ++id) {
            // Only changed counts are compared with the settings, because own() does not reset
            // those: after code 1 the stored lightning stays 11 while memory is back at 10.
            if (c.after[id] != 10) {
                EXPECT_EQ(stored(id), c.after[id]) << "prop " << id;
            }
        }
        EXPECT_EQ(Pay::getInstance()->isGetGiftLuckly(), c.lucky);
        EXPECT_EQ(Pay::getInstance()->isGetGiftFavorable(), c.favourable);
        EXPECT_EQ(giftOk, c.giftOk);
    }
}

TEST_F(PayTest, SuccessCreditsTheLastRequestNotTheCodeReported) {
    own(10, 10, 10, 10);
    Pay::getInstance()->payGift(kPayGiftFavorable);
    // Replaces the code of the pack, as only one request is remembered. The report below names the
    // pack, yet one bomb is credited: 10 + 1 = 11.
    Pay::getInstance()->cPay(kPayBomb);
    Pay::getInstance()->payOK(kPayGiftFavorable);
    EXPECT_EQ(props(), (std::vector<int>{10, 10, 11, 10}));
    EXPECT_FALSE(Pay::getInstance()->isGetGiftFavorable());
    EXPECT_EQ(giftOk, 0);
}

// A store that delivers a report again, or reports with nothing asked for,
// gets nothing credited: each request at most once.
TEST_F(PayTest, ASuccessWithNothingOutstandingIsLoggedAndIgnored) {
    struct Case {
        const char* name;
        std::vector<int> requested;  // codes asked for before the reports
        int reports;
        std::vector<int> after;  // from 10 of each
        int giftOk;
    };
    for (const Case& c :
         {Case{"before any request", {}, 1, {10, 10, 10, 10}, 0},
          Case{"a bomb reported twice", {kPayBomb}, 2, {10, 10, 11, 10}, 0},
          Case{"a pack reported three times", {kPayGiftLucky}, 3, {11, 11, 10, 10}, 1},
          Case{"two requests, the second replaces the first", {kPayBomb, kPayBoardMove}, 2, {10, 10, 10, 11}, 0}}) {
        SCOPED_TRACE(c.name);
        Pay::getInstance()->reset();
        own(10, 10, 10, 10);
        giftOk = 0;
        for (int code : c.requested) Pay::getInstance()->cPay(code);
        Log::startCapture();
        // With no request the report names code 1, a real product, so it is refused for the
        // missing request and not for an unknown code.
        for (int i = 0; i < c.reports; ++i) Pay::getInstance()->payOK(c.requested.empty() ? 1 : c.requested.back());
        const std::string logged = Log::stopCapture();
        EXPECT_EQ(props(), c.after);
        EXPECT_EQ(giftOk, c.giftOk);
        EXPECT_FALSE(Pay::getInstance()->hasOutstandingPay());
        // At most one report per row finds a request. Three reports of one pack therefore log five
        // lines: payOK alone, then twice payOK followed by the line about the ignored report.
        const int credited = c.requested.empty() ? 0 : 1;
        std::string expected;
        for (int i = 0; i < c.reports; ++i) {
            expected += "payOK\n";
            if (i >= credited) expected += "payOK: no purchase outstanding; report ignored\n";
        }
        EXPECT_EQ(logged, expected);
    }
    // A new request is credited again.
    Pay::getInstance()->cPay(kPayHourglass);
    Pay::getInstance()->payOK(kPayHourglass);
    // Carries on from the last row, which left 11 moves; the hourglass is the only new credit.
    EXPECT_EQ(props(), (std::vector<int>{10, 11, 10, 11}));
}

TEST_F(PayTest, FailureOnlyLogsAndKeepsTheRequest) {
    own(10, 10, 10, 10);
    Pay::getInstance()->payGift(kPayGiftLucky);
    Log::startCapture();
    Pay::getInstance()->payFail(kPayGiftLucky);
    EXPECT_EQ(Log::stopCapture(), "payFail\n");
    EXPECT_EQ(props(), (std::vector<int>{10, 10, 10, 10}));
    EXPECT_FALSE(Pay::getInstance()->isGetGiftLuckly());
    EXPECT_EQ(giftOk, 0);
    // A failure does not clear the code, which is what lets the success below credit one lightning
    // and one hourglass.
    EXPECT_EQ(Pay::getInstance()->getLastPayCode(), kPayGiftLucky);

    // A later success still refers to that request.
    Pay::getInstance()->payOK(kPayGiftLucky);
    EXPECT_EQ(props(), (std::vector<int>{11, 11, 10, 10}));
    EXPECT_TRUE(Pay::getInstance()->isGetGiftLuckly());
    EXPECT_EQ(giftOk, 1);
}

TEST_F(PayTest, MusicCallBackSetsBothFlagsAndBothVolumes) {
    // One platform setting switches music and effects together, and both the flags and the real
    // volumes must follow in either direction.
    Pay::getInstance()->setJniMusic(false);
    EXPECT_FALSE(Pay::getInstance()->getMusicFlag());
    EXPECT_FALSE(Pay::getInstance()->getSoundFlag());
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.0f);

    Pay::getInstance()->setJniMusic(true);
    EXPECT_TRUE(Pay::getInstance()->getMusicFlag());
    EXPECT_TRUE(Pay::getInstance()->getSoundFlag());
    EXPECT_FLOAT_EQ(audio().musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1.0f);
}

TEST_F(PayTest, ServiceRequestsReachThePlatformAndLogTheirNames) {
    Log::startCapture();
    // The logged name can differ from the platform's: moreGame is logged, platformRequest is
    // called.
    Pay::getInstance()->cMoreGame();
    Pay::getInstance()->cAbout();
    Pay::getInstance()->cExitGame();
    Pay::getInstance()->cPay(kPayHourglass);
    EXPECT_EQ(Log::stopCapture(), "moreGame\nabout\nexitGame\npay\n");
    EXPECT_EQ(calls,
              (std::vector<BridgeCall>{{"platformRequest", {}}, {"about", {}}, {"exitGame", {}}, {"payjni", {2}}}));
}

TEST_F(PayTest, AMissingPlatformClassMakesNoCallAndPayLogsNothing) {
    // Removes the methods registered in SetUp(), so each request fails at the lookup. Pay writes
    // its "pay" line only when the call could be made, which is why that line is absent below.
    PlatformBridge::shared().unregisterAll();
    Log::startCapture();
    Pay::getInstance()->cPay(kPayBomb);
    Pay::getInstance()->cMoreGame();
    Pay::getInstance()->cAbout();
    Pay::getInstance()->cExitGame();
    const std::string logged = Log::stopCapture();
    // Only the bridge's own lines.
    EXPECT_EQ(logged,
              "PlatformBridge: missing android/pay/PayQuillo.payjni(I)V\n"
              "PlatformBridge: missing android/pay/PayQuillo.platformRequest()V\n"
              "PlatformBridge: missing android/pay/PayQuillo.about()V\n"
              "PlatformBridge: missing android/pay/PayQuillo.exitGame()V\n");
    EXPECT_TRUE(calls.empty());
    // The request is still remembered.
    EXPECT_EQ(Pay::getInstance()->getLastPayCode(), kPayBomb);
}

}  // namespace
