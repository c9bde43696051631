/*
 * Builds menu items from two picture names and checks that the pressed picture gets opacity 128,
 * and that a full-form item reports itself to its target when pressed and released. An item comes
 * back without a parent and is put in a Menu on the stage before it is touched. SetUp loads the
 * atlas after the base stage is ready.
 */
#include "MenuItemFactory.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Menu.h"
#include "support/Stage.h"

using namespace eng;

namespace {

class Target : public Layer {
public:
    void clicked(Node* sender) { last = sender; }
    Node* last = nullptr;
};

class MenuItemFactoryTest : public testing_support::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        SpriteFrameCache::shared().addAtlas("pause.plist");
    }
};

TEST_F(MenuItemFactoryTest, PressedPictureIsHalfTransparentAndShownWhilePressed) {
    // The Ref keeps the target alive until the last check reads it.
    Ref<Target> target(autoreleased(new Target()));
    SpriteMenuItem* item = MenuItemFactory::createMenuItemSprite("u_p_menu.png", "u_p_resume.png", target.get(),
                                                                 &Target::clicked, Vec2(320, 480));
    EXPECT_EQ(item->getPosition(), Vec2(320, 480));
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(item->getNormalImage()->getPictureName(), "u_p_menu.png");
    EXPECT_EQ(item->getNormalImage()->getOpacity(), 255);
    EXPECT_EQ(item->getSelectedImage()->getPictureName(), "u_p_resume.png");
    EXPECT_EQ(item->getSelectedImage()->getOpacity(), 128);

    scene()->addChild(Menu::create({item}));
    // The press and the release are separate steps so that visibility can be read while the finger
    // is still down.
    down(320, 480);
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    up(320, 480);
    EXPECT_EQ(target->last, item);
}

TEST_F(MenuItemFactoryTest, PicturesOnlyFormHasNoTarget) {
    SpriteMenuItem* item = MenuItemFactory::createMenuItemSprite("u_p_menu.png", "u_p_menu.png");
    EXPECT_EQ(item->getSelectedImage()->getOpacity(), 128);
    scene()->addChild(Menu::create({item}));
    // This form takes no position, so the item is moved to the spot that is tapped.
    item->setPosition(100, 100);
    tap(100, 100);  // nothing to call: must not crash
    EXPECT_EQ(item->getPosition(), Vec2(100, 100));
}

}  // namespace
