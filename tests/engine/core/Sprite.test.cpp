/*
 * Checks what a sprite shows when its picture is missing, and the size and anchor it takes from an
 * atlas frame.
 */
#include "engine/core/Sprite.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteFrame.h"
#include "engine/system/Log.h"
#include "support/Stage.h"

using namespace eng;

namespace {

class SpriteTest : public testing_support::Stage {};

TEST_F(SpriteTest, AMissingPictureIsLoggedAndShownAsAPlaceholder) {
    // Capture covers both creations, so one text holds the message for the missing frame and the
    // one for the missing image.
    Log::startCapture();
    Sprite* frame = Sprite::createWithSpriteFrameName("no_such_frame.png");
    Sprite* image = Sprite::create("no_such_image.png");
    const std::string logged = Log::stopCapture();
    for (Sprite* s : {frame, image}) {
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->getDisplayFrame(), nullptr);
        EXPECT_EQ(s->getDisplayFrame()->texture(), TextureCache::shared().placeholder());
        EXPECT_GT(s->getContentSize().width, 0.0f);
    }
    EXPECT_NE(logged.find("missing frame \"no_such_frame.png\""), std::string::npos) << logged;
    EXPECT_NE(logged.find("missing image \"no_such_image.png\""), std::string::npos) << logged;
    EXPECT_EQ(frame->getPictureName(), "no_such_frame.png");
    // Both sprites show the same placeholder texture; this flag still tells which of them was
    // asked for by frame name.
    EXPECT_TRUE(frame->showsFrame());
    EXPECT_FALSE(image->showsFrame());
}

TEST_F(SpriteTest, SpritesDefaultToTheirCentreAndTakeTheFramesSize) {
    ASSERT_TRUE(SpriteFrameCache::shared().addAtlas("game.plist"));
    Sprite* block = Sprite::createWithSpriteFrameName("g_1_block.png");
    EXPECT_EQ(block->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(block->getContentSize(), Size(80, 80));
    block->setPosition(100, 100);
    // The box starts half a size below the position, as the anchor is the centre: 100 - 0.5 * 80 =
    // 60 on both axes.
    EXPECT_EQ(block->boundingBox(), Rect(60, 60, 80, 80));
}

}  // namespace
