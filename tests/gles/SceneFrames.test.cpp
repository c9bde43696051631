// The game's screens drawn by the GL ES renderer in a headless context and
// by the software renderer: the same frame, pixel for pixel within a small
// tolerance.
#include <gtest/gtest.h>

#include "CountingLayer.h"
#include "GameScene.h"
#include "MainMenuScene.h"
#include "engine/Engine.h"
#include "gles/TwoRenderers.h"
#include "support/GameStage.h"
#include "support/MissingPictures.h"

using namespace eng;
using namespace testing_support;

namespace {

class SceneFrames : public GameStage {
protected:
    // A fatal assertion here makes gtest skip the test body, so a machine without a working GL or
    // SDL renderer fails with that renderer's own message and not with a bad picture.
    void SetUp() override {
        GameStage::SetUp();
        ASSERT_TRUE(renderers_.ok()) << renderers_.error();
    }

    // Both calls draw whatever scene the director is running, one after the other. No frame may be
    // stepped between them, or an animation would move on and the pictures would differ.
    void expectSameFrame(const std::string& name) {
        const Frame gles = renderers_.glesFrame();
        const Frame soft = renderers_.softFrame();
        // Checked before the comparison, so a read-back that gave nothing is reported as such and
        // not as a pixel difference.
        ASSERT_FALSE(gles.empty());
        ASSERT_FALSE(soft.empty());
        EXPECT_TRUE(framesAlike(name, gles, soft));
        // Kept for a look (the docs' screenshots come from here).
        saveFrame(gles, framesDir() + "/" + name + "-gles.png");
        saveFrame(soft, framesDir() + "/" + name + "-sdl.png");
    }

    TwoRenderers renderers_;
};

TEST_F(SceneFrames, TheEngineTestScene) {
    ASSERT_TRUE(SpriteFrameCache::shared().addAtlas("game.plist"));
    Scene* s = Scene::create();
    s->addChild(ColorLayer::create(Color3(20, 30, 60), 255));
    for (int i = 0; i < 5; ++i) {
        // i runs from 0 to 4 while the picture names count from 1, so this loads g_1_block.png to
        // g_5_block.png.
        Sprite* block = Sprite::createWithSpriteFrameName("g_" + std::to_string(i + 1) + "_block.png");
        block->setAnchorPoint({0, 0});
        // With the anchor in the corner, the left edges fall at x = 40, 152, 264, 376 and 488.
        block->setPosition(40 + 112.0f * i, 760);
        s->addChild(block);
    }
    Sprite* turned = Sprite::createWithSpriteFrameName("g_els_6.png");
    turned->setPosition(320, 640);
    turned->setScale(1.5f);
    s->addChild(turned);
    Sprite* faded = Sprite::createWithSpriteFrameName("g_3_block.png");
    faded->setPosition(120, 620);
    // Half opacity together with a tint makes both renderers multiply colour and alpha in the same
    // sprite.
    faded->setOpacity(128);
    faded->setColor(Color3(255, 128, 64));
    s->addChild(faded);
    testing_support::expectMissingPictures();
    s->addChild(Sprite::create("no-such-picture.png"));  // the placeholder, at the origin
    TextLabel* english = TextLabel::create("Blockrise headless shot", "Arial", 32);
    english->setPosition(320, 520);
    s->addChild(english);
    TextLabel* chinese = TextLabel::create("是否退出游戏？", "Arial", 40);
    chinese->setPosition(320, 440);
    s->addChild(chinese);
    CharMapLabel* clock = CharMapLabel::create("12:34", "g_num.png", 24, 48, '0');
    clock->setPosition(260, 320);
    s->addChild(clock);
    // Alpha 60 of 255 is about 24 % white, so this strip tests blending over what was drawn before
    // it.
    ColorLayer* veil = ColorLayer::create(Color3(255, 255, 255), 60);
    veil->setContentSize({640, 120});
    s->addChild(veil);
    show(s);
    expectSameFrame("test-scene");
}

TEST_F(SceneFrames, TheMainMenu) {
    show(MainMenuScene::create());
    seconds(1);
    expectSameFrame("main-menu");
}

TEST_F(SceneFrames, ALevelInPlay) {
    startLevel(0);
    seconds(4);
    expectSameFrame("level");
}

TEST_F(SceneFrames, TheResultScreen) {
    GameScene* game = startLevel(0);
    seconds(1);
    game->addScore(120);
    game->gameWin();
    seconds(4);  // the banner, then the result screen's pop-in
    // Two renderers can agree on the wrong screen as well, so this proves that the result screen
    // is really up before the frames are compared.
    ASSERT_NE(findNode(game, [](Node* n) { return dynamic_cast<CountingLayer*>(n) != nullptr; }), nullptr);
    expectSameFrame("result");
}

}  // namespace
