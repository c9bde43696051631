// The phone's path: the first renderer initialisation (nativeInit, which
// forwards to app::start) installs the GL ES renderer and starts the game;
// the platform then loses its context and makes a new one, calls the entry
// point again, and the next frame is the frame from before. A context lost
// while a new screen's picture is being sent ahead, a strip a frame, and the
// view handed the last frame meanwhile: the new screen comes up whole.
#include <gtest/gtest.h>

#include "AppEntry.h"
#include "GameApp.h"
#include "MainMenuScene.h"
#include "engine/Engine.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/TempAssetRoot.h"
#include "gles/TwoRenderers.h"
#include "support/GameStage.h"

using namespace eng;
using namespace testing_support;

namespace {

class ContextRebuild : public GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        ASSERT_TRUE(gl_.ok()) << gl_.error();
        Director::shared().setView(nullptr);
        Director::shared().setRenderer(nullptr);
    }
    void TearDown() override {
        // GL objects go while their context is current.
        TextureCache::shared().dropBackendHandles();
        delete Application::shared();
        Director::shared().setRenderer(nullptr);
        AudioEngine::installBackend(nullptr);
        GameStage::TearDown();
    }

    // The running scene drawn once more, as the phone's renderer draws it.
    Frame redraw(GlesRenderer& renderer) {
        Director::shared().drawInto(renderer);
        return {640, 960, renderer.readPixels()};
    }

    HeadlessGl gl_{640, 960};
};

TEST_F(ContextRebuild, TheSecondInitRestoresEverythingAndTheFrameIsTheSame) {
    app::start(640, 960);
    auto* renderer = dynamic_cast<GlesRenderer*>(Director::shared().getRenderer());
    ASSERT_NE(renderer, nullptr) << "the first init installs the GL ES renderer";
    seconds(1);
    ASSERT_NE(dynamic_cast<MainMenuScene*>(Director::shared().getRunningScene()), nullptr);
    EXPECT_GT(renderer->drawCallsLastFrame(), 0);
    const Frame before = redraw(*renderer);
    const std::size_t textures = renderer->textureCount();
    ASSERT_GT(textures, 0u);

    ASSERT_TRUE(gl_.recreate()) << gl_.error();
    app::start(640, 960);
    EXPECT_EQ(Director::shared().getRenderer(), renderer);
    EXPECT_TRUE(renderer->ready());
    EXPECT_EQ(renderer->textureCount(), textures) << "every texture is made again before the next frame";
    const Frame after = redraw(*renderer);

    const FrameDiff diff = compareFrames(before, after, 0);
    if (diff.differing) writeDiffImage(before, after, 0, framesDir() + "/rebuild-diff.png");
    EXPECT_EQ(diff.differing, 0);
    // And the game goes on drawing in the new context.
    seconds(1);
    EXPECT_GT(renderer->drawCallsLastFrame(), 0);
}

TEST_F(ContextRebuild, ALauncherWithItsOwnRendererKeepsIt) {
    NullRenderer own;
    Director::shared().setRenderer(&own);
    app::start(640, 960);
    EXPECT_EQ(Director::shared().getRenderer(), &own);
    frames(1);
    EXPECT_GT(own.drawsLastFrame(), 0);
}

TEST(ContextRebuildWhileHeld, TheNewScreenComesUpWholeInTheNewContext) {
    TwoRenderers two;
    ASSERT_TRUE(two.ok()) << two.error();
    TempAssetRoot root;
    // Three strips of GlesRenderer::kUploadStripBytes.
    constexpr int kWide = 512;
    constexpr int kTall = 1300;
    std::vector<Rgba> pixels;
    for (int y = 0; y < kTall; ++y) {
        for (int x = 0; x < kWide; ++x) {
            pixels.push_back({static_cast<uint8_t>(y * 3), static_cast<uint8_t>(x / 2), 90, 255});
        }
    }
    ASSERT_TRUE(root.writePng("tall.png", kWide, kTall, pixels));
    ASSERT_TRUE(root.writePng("old.png", 2, 2, std::vector<Rgba>(4, Rgba{200, 0, 0, 255})));
    ASSERT_TRUE(root.writePng("badge.png", 64, 64, std::vector<Rgba>(64 * 64, Rgba{0, 220, 40, 255})));

    Director& director = Director::shared();
    director.reset();
    TextureCache::shared().clear();
    director.setRenderer(&two.gles());
    PictureDecoder::shared().setMode(PictureDecoder::Mode::Slices);
    director.holdFramesForPictures(Director::PictureHold::DrawLastAgain);
    Scene* old = Scene::create();
    Sprite* red = Sprite::create("old.png");
    red->setScale(100);
    old->addChild(red);
    director.runWithScene(old);
    for (int i = 0; i < 10 && (PictureDecoder::shared().busy() || !director.drewLastFrame()); ++i) director.mainLoop();
    ASSERT_TRUE(director.drewLastFrame());
    ASSERT_FALSE(director.heldLastFrame());

    Scene* next = Scene::create();
    Sprite* tall = Sprite::create("tall.png");
    tall->setAnchorPoint({0, 0});
    tall->setScaleX(640.0f / kWide);
    tall->setScaleY(960.0f / kTall);
    next->addChild(tall);
    Sprite* badge = Sprite::create("badge.png");
    badge->setPosition({320, 480});
    next->addChild(badge);
    director.replaceScene(next);
    director.mainLoop();  // decoded, and the big one's first strip sent; the badge waits its turn
    ASSERT_TRUE(director.heldLastFrame()) << "the view is handed the old screen while the picture is sent";

    ASSERT_TRUE(two.gl().recreate()) << two.gl().error();
    two.gles().graphicsContextRebuilt();
    director.mainLoop();
    // The big one was sent whole with the context; the badge is still on its
    // way, but the kept frame went with the old context.
    EXPECT_FALSE(director.heldLastFrame()) << "the kept frame went with the old context";
    EXPECT_TRUE(director.drewLastFrame());
    const Frame shown{640, 960, two.gles().readPixels()};
    EXPECT_TRUE(framesAlike("rebuilt-while-held", shown, two.softFrame()));

    PictureDecoder::shared().setMode(PictureDecoder::Mode::Off);
    director.holdFramesForPictures(Director::PictureHold::Off);
    director.setRenderer(nullptr);
    director.reset();
    TextureCache::shared().dropBackendHandles();
    TextureCache::shared().clear();
}

}  // namespace

namespace {

// Where the shell keeps its last picture (the desktop window, the web page),
// a frame with nothing moved is not drawn, so the shell does not show it;
// where every frame is shown (the phone), each is drawn.
TEST(UnchangedFrames, AreLeftUndrawnOnlyWhereTheShellKeepsItsLastPicture) {
    struct Case {
        Director::PictureHold hold;
        const char* drawn;  // a frame each: first, nothing moved, moved by a pixel, nothing moved
    };
    const Case cases[] = {
        {Director::PictureHold::LeaveUndrawn, "ynyn"},
        {Director::PictureHold::DrawLastAgain, "yyyy"},
        {Director::PictureHold::Off, "yyyy"},
    };
    for (const Case& c : cases) {
        TwoRenderers two;
        ASSERT_TRUE(two.ok()) << two.error();
        TempAssetRoot root;
        ASSERT_TRUE(root.writePng("still.png", 8, 8, std::vector<Rgba>(64, Rgba{0, 120, 200, 255})));
        Director& director = Director::shared();
        director.reset();
        TextureCache::shared().clear();
        two.gles().setOutputSize(640, 960);
        director.setRenderer(&two.gles());
        director.holdFramesForPictures(c.hold);
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::create("still.png");
        sprite->setPosition({100, 100});
        scene->addChild(sprite);
        director.runWithScene(scene);
        std::string drawn;
        const auto frame = [&] {
            director.mainLoop();
            drawn += director.drewLastFrame() ? 'y' : 'n';
        };
        frame();
        frame();
        sprite->setPosition({101, 100});
        frame();
        frame();
        EXPECT_EQ(drawn, c.drawn) << static_cast<int>(c.hold);
        director.holdFramesForPictures(Director::PictureHold::Off);
        director.setRenderer(nullptr);
        director.reset();
        TextureCache::shared().clear();
    }
}

}  // namespace
