#include "DesktopPlatform.h"

#include <gtest/gtest.h>

#include <string>

#include "GameData.h"
#include "Pay.h"
#include "AppEntry.h"
#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "engine/system/PlatformBridge.h"
#include "support/GameStage.h"

using namespace eng;

namespace {

class DesktopPlatformTest : public testing_support::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        PlatformBridge::shared().unregisterAll();
        Pay::getInstance()->reset();
        DesktopPlatform::install();
    }
    void TearDown() override {
        PlatformBridge::shared().unregisterAll();
        Pay::getInstance()->reset();
        GameStage::TearDown();
    }
};

TEST_F(DesktopPlatformTest, APurchaseIsReportedAsFailedAndCreditsNothing) {
    const int bombs = GameData::shareGameData()->getPropNum(kPropBomb);
    Log::startCapture();
    Pay::getInstance()->payGift(kPayGiftFavorable);
    EXPECT_EQ(Log::stopCapture(), "DesktopPlatform: payjni 6, no store on the desktop\npayFail\npay\n");
    EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropBomb), bombs);
    EXPECT_FALSE(Pay::getInstance()->isGetGiftFavorable());
    EXPECT_EQ(Pay::getInstance()->getLastPayCode(), kPayGiftFavorable);
}

TEST_F(DesktopPlatformTest, PagesAreLoggedAndExitEndsTheDirector) {
    Log::startCapture();
    Pay::getInstance()->cMoreGame();
    Pay::getInstance()->cAbout();
    EXPECT_EQ(Log::stopCapture(),
              "DesktopPlatform: platformRequest, no more-games page\nmoreGame\n"
              "DesktopPlatform: about, Blockrise for the desktop\nabout\n");
    EXPECT_FALSE(Director::instance().hasEnded());

    Pay::getInstance()->cExitGame();
    frames(1);
    EXPECT_TRUE(Director::instance().hasEnded());
}

TEST_F(DesktopPlatformTest, EntryPointsReachPay) {
    const int hourglasses = GameData::shareGameData()->getPropNum(kPropHourglass);
    Pay::getInstance()->cPay(kPayHourglass);
    app::payOk(99);
    EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropHourglass), hourglasses + 1);

    app::setMusic(false);
    EXPECT_FALSE(Pay::getInstance()->getMusicFlag());
    EXPECT_FALSE(Pay::getInstance()->getSoundFlag());
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.0f);
    app::setMusic(true);
    EXPECT_TRUE(Pay::getInstance()->getSoundFlag());
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1.0f);
}

}  // namespace
