#include "engine/ui/Menu.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "support/MissingPictures.h"
#include "support/Stage.h"

using namespace eng;

namespace {

class MenuTest : public testing_support::Stage {
protected:
    // An 80 x 80 item centred at (x, y) (the placeholder picture is 64 x 64, scaled up).
    SpriteMenuItem* item(float x, float y, int* taps) {
        testing_support::expectMissingPictures();
        SpriteMenuItem* i = SpriteMenuItem::create(Sprite::create("no-such.png"), nullptr);
        i->setContentSize({80, 80});
        i->setPosition(x, y);
        i->setCallback([taps](MenuItem*) { ++*taps; });
        return i;
    }
};

struct Catcher : Layer {
    int began = 0;
    static Catcher* make() {
        auto* c = new Catcher();
        c->init();
        c->setTouchEnabled(true);
        return autoreleased(c);
    }
    bool onTouchBegan(Touch*) override {
        ++began;
        return true;
    }
};

TEST_F(MenuTest, MenuTakesTheTouchBeforeOrdinaryHandlers) {
    Catcher* behind = Catcher::make();
    scene()->addChild(behind);
    int taps = 0;
    scene()->addChild(Menu::create({item(100, 100, &taps)}));
    tap(100, 100);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(behind->began, 0);
    tap(300, 300);  // no item there: the touch goes on
    EXPECT_EQ(behind->began, 1);
}

TEST_F(MenuTest, ActivatesOnlyWhenTheTouchEndsOnTheItem) {
    int taps = 0;
    scene()->addChild(Menu::create({item(100, 100, &taps)}));
    down(100, 100);
    move(400, 400);
    up(400, 400);
    EXPECT_EQ(taps, 0);
    down(100, 100);
    move(400, 400);
    move(110, 90);
    up(110, 90);
    EXPECT_EQ(taps, 1);
}

TEST_F(MenuTest, DisabledItemsHiddenMenusAndMenusWithTouchOffDoNothing) {
    int taps = 0;
    SpriteMenuItem* disabled = item(100, 100, &taps);
    disabled->setEnabled(false);
    Menu* menu = Menu::create({disabled, item(300, 100, &taps)});
    Node* holder = Node::create();
    holder->addChild(menu);
    scene()->addChild(holder);
    tap(100, 100);
    EXPECT_EQ(taps, 0);
    holder->setVisible(false);
    tap(300, 100);
    EXPECT_EQ(taps, 0);
    holder->setVisible(true);
    menu->setTouchEnabled(false);
    tap(300, 100);
    EXPECT_EQ(taps, 0);
    menu->setTouchEnabled(true);
    tap(300, 100);
    EXPECT_EQ(taps, 1);
}

TEST_F(MenuTest, ItemRectFollowsItsScale) {
    int taps = 0;
    SpriteMenuItem* small = item(100, 100, &taps);
    small->setScale(0.5f);  // covers 80..120
    scene()->addChild(Menu::create({small}));
    tap(135, 100);
    EXPECT_EQ(taps, 0);
    tap(119, 100);
    EXPECT_EQ(taps, 1);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    int taps = 0;
    Layer* dialog = Layer::create();
    SpriteMenuItem* close = item(100, 100, &taps);
    close->setCallback([dialog](MenuItem*) { dialog->removeFromParent(true); });
    dialog->addChild(Menu::create({close}));
    scene()->addChild(dialog);
    tap(100, 100);
    frames(1);
    EXPECT_TRUE(scene()->getChildren().empty());
}

TEST_F(MenuTest, ToggleStepsBeforeItsCallbackRuns) {
    int taps = 0;
    SpriteMenuItem* on = item(0, 0, &taps);
    SpriteMenuItem* off = item(0, 0, &taps);
    ToggleMenuItem* toggle = ToggleMenuItem::create({on, off});
    toggle->setPosition(200, 200);
    std::vector<std::size_t> seen;
    toggle->setCallback(
        [&seen](MenuItem* sender) { seen.push_back(static_cast<ToggleMenuItem*>(sender)->getSelectedIndex()); });
    scene()->addChild(Menu::create({toggle}));
    tap(200, 200);
    tap(200, 200);
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(taps, 0);  // the inner items' own call-backs are not used
}

// A menu that leaves the stage in the middle of a touch (removed, or taken
// off stage as a dialog does to the layer under it) works again once back.
TEST_F(MenuTest, MenuThatLeavesMidTouchStartsCleanWhenBack) {
    for (bool removed : {true, false}) {
        SCOPED_TRACE(removed ? "removed and added back" : "off stage and back");
        int taps = 0;
        SpriteMenuItem* button = item(100, 100, &taps);
        Ref<Menu> menu(Menu::create({button}));
        scene()->addChild(menu.get());
        down(100, 100);
        if (removed) {
            menu->removeFromParent(true);
            scene()->addChild(menu.get());
        } else {
            menu->onExit();
            menu->onEnter();
        }
        EXPECT_FALSE(button->isSelected());
        up(100, 100);
        EXPECT_EQ(taps, 0);  // the touch began before the menu came back
        tap(100, 100);
        EXPECT_EQ(taps, 1);
        scene()->removeAllChildren(true);
    }
}

// A disabled item with no disabled picture of its own shows its normal
// picture dimmed, and as it was once enabled again; one with a disabled
// picture shows that picture instead.
TEST_F(MenuTest, DisabledItemWithoutItsOwnPictureIsDimmed) {
    int taps = 0;
    SpriteMenuItem* plain = item(100, 100, &taps);
    plain->getNormalImage()->setColor(Color3(200, 100, 50));
    plain->setEnabled(false);
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
    EXPECT_EQ(plain->getNormalImage()->getColor(), Color3(100, 50, 25));
    EXPECT_LT(plain->getNormalImage()->getOpacity(), 255);
    plain->setEnabled(false);  // a second time changes nothing
    EXPECT_EQ(plain->getNormalImage()->getColor(), Color3(100, 50, 25));
    plain->setEnabled(true);
    EXPECT_EQ(plain->getNormalImage()->getColor(), Color3(200, 100, 50));
    EXPECT_EQ(plain->getNormalImage()->getOpacity(), 255);

    testing_support::expectMissingPictures();
    SpriteMenuItem* own = SpriteMenuItem::create(Sprite::create("no-such.png"), nullptr, Sprite::create("no-such.png"));
    own->setEnabled(false);
    EXPECT_FALSE(own->getNormalImage()->isVisible());
    EXPECT_TRUE(own->getDisabledImage()->isVisible());
    EXPECT_EQ(own->getDisabledImage()->getColor(), kWhite);
    EXPECT_EQ(own->getNormalImage()->getColor(), kWhite);
}

}  // namespace
