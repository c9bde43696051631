/*
 * Lays the blocking layer over counting probe layers and sends touches through the stage, to show
 * that nothing underneath is reached while a menu above still is. The order in which layers join
 * the scene matters, since at equal priority the one added later gets the touch first.
 */
#include "UnTouchLayer.h"

#include <gtest/gtest.h>

#include "MenuItemFactory.h"
#include "engine/core/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Menu.h"
#include "support/Stage.h"

using namespace eng;

namespace {

// A layer that counts the touches it is offered, at a priority of its own.
class Probe : public Layer {
public:
    static Probe* create(int priority) {
        auto* p = new Probe();
        p->init();
        // Set before touches are enabled, because registerWithTouchDispatcher reads it when it
        // adds the handler.
        p->priority_ = priority;
        p->setTouchEnabled(true);
        return autoreleased(p);
    }
    void registerWithTouchDispatcher() override {
        Director::shared().touchDispatcher().addHandler(this, this, priority_, true);
    }
    bool onTouchBegan(Touch*) override {
        ++began;
        // Claims the touch, so a probe that is reached counts it once.
        return true;
    }
    int began = 0;

private:
    int priority_ = 0;
};

class UnTouchLayerTest : public testing_support::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        SpriteFrameCache::shared().addAtlas("pause.plist");
    }
};

TEST_F(UnTouchLayerTest, IsAHalfDarkWindowSizedLayer) {
    UnTouchLayer* blocker = UnTouchLayer::create();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getColor(), Color3(0, 0, 0));
    EXPECT_EQ(blocker->getOpacity(), 128);
    EXPECT_EQ(blocker->getContentSize(), Director::shared().getWinSize());
}

TEST_F(UnTouchLayerTest, SwallowsEveryTouchBeforeTheHandlersUnderItAndLowerOnes) {
    Probe* samePriority = Probe::create(0);
    // A larger number means a later turn, so this probe comes after the blocker by priority, while
    // the other one shares its priority and differs only by its place in the scene.
    Probe* lower = Probe::create(10);
    scene()->addChild(samePriority);
    scene()->addChild(lower);
    scene()->addChild(UnTouchLayer::create());

    for (Vec2 p : {Vec2(5, 5), Vec2(320, 480), Vec2(635, 955)}) {
        down(p.x, p.y);
        move(p.x + 30, p.y - 20);
        up(p.x + 30, p.y - 20);
    }
    EXPECT_EQ(samePriority->began, 0);
    EXPECT_EQ(lower->began, 0);
}

TEST_F(UnTouchLayerTest, MenusAboveItStillWork) {
    int activated = 0;
    SpriteMenuItem* button = MenuItemFactory::createMenuItemSprite("u_p_resume.png", "u_p_resume.png");
    button->setPosition(320, 480);
    button->setCallback([&](MenuItem*) { ++activated; });
    Probe* behind = Probe::create(0);
    scene()->addChild(behind);
    scene()->addChild(UnTouchLayer::create());
    // The menu is added after the blocker and so gets its touches first. The second tap misses the
    // button and has to end at the blocker, not at the probe.
    scene()->addChild(Menu::create({button}));

    tap(320, 480);
    tap(20, 20);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(behind->began, 0);
}

TEST_F(UnTouchLayerTest, StopsBlockingOnceRemoved) {
    Probe* behind = Probe::create(0);
    scene()->addChild(behind);
    UnTouchLayer* blocker = UnTouchLayer::create();
    scene()->addChild(blocker);
    tap(100, 100);
    blocker->removeFromParent(true);
    tap(100, 100);
    // Exactly one of the two taps arrives: the first was swallowed, the second came after the
    // removal.
    EXPECT_EQ(behind->began, 1);
}

}  // namespace
