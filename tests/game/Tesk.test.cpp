/*
 * Checks a single block on its own, without a scene or a board: the picture and cell it is created
 * with, the rectangle it covers and the removal of its item picture.
 */
#include "Tesk.h"

#include <gtest/gtest.h>

#include "engine/base/RefCounted.h"
#include "engine/render/SpriteFrame.h"

using namespace eng;

namespace {

class TeskTest : public ::testing::Test {
protected:
    // Blocks find their picture by frame name, so the atlas has to be loaded before the first one
    // is created.
    void SetUp() override { SpriteFrameCache::shared().addAtlas("game.plist"); }
    // No stage runs here to empty the pool, so it is drained by hand once the test is done with
    // its raw pointers.
    void TearDown() override { ReleasePool::shared().drain(); }
};

TEST_F(TeskTest, CreateShowsTheFrameOfItsColourAndKeepsItsCell) {
    Tesk* block = Tesk::create(3, kTeskTypeNormal, Cell{5, 2});
    // Picture numbers start at 1 and colour ids at 0, so id 3 shows picture 4.
    EXPECT_EQ(block->getPictureName(), "g_4_block.png");
    EXPECT_TRUE(block->showsFrame());
    EXPECT_EQ(block->getId(), 3);
    EXPECT_EQ(block->getMapPos(), (Cell{5, 2}));
    // A new block has item id 0 and yet no item, so only the null picture tells that it carries
    // none.
    EXPECT_EQ(block->getItemID(), 0);
    EXPECT_EQ(block->getItem(), nullptr);
    EXPECT_EQ(block->getBottom(), nullptr);
    EXPECT_EQ(block->getGrass(), nullptr);
    EXPECT_EQ(block->getContentSize(), Size(80, 80));
}

TEST_F(TeskTest, RectStartsAtPositionLessAnchorAndIgnoresScale) {
    Tesk* block = Tesk::create(0, kTeskTypeNormal, Cell{2, 5});
    block->setAnchorPoint(Vec2(0, 0));
    block->setPosition(160, 400);
    EXPECT_EQ(block->rect(), Rect(160, 400, 80, 80));

    block->setAnchorPoint(Vec2(0.5f, 0.5f));
    block->setScale(2.0f);
    // The centre anchor takes off half of 80 on each axis: 160 - 40 = 120 and 400 - 40 = 360. The
    // size stays 80 despite the scale of 2.
    EXPECT_EQ(block->rect(), Rect(120, 360, 80, 80));
}

TEST_F(TeskTest, RemoveItemDropsThePictureButNotTheItemId) {
    Tesk* block = Tesk::create(1, kTeskTypeNormal, Cell{0, 3});
    Sprite* picture = Sprite::createWithSpriteFrameName("g_item_2.png");
    block->addChild(picture, 1);
    // Adding the child and naming it as the item are separate steps; removeItem needs to know
    // which child to take off.
    block->setItem(picture);
    block->setItemID(2);

    block->removeItem();
    EXPECT_TRUE(block->getChildren().empty());
    // The id outlives the picture, so it can still be read after the picture has gone.
    EXPECT_EQ(block->getItemID(), 2);
    block->removeItem();  // a second call finds nothing to remove
    EXPECT_TRUE(block->getChildren().empty());
}

}  // namespace
