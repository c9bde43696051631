// The phone's path: the first renderer initialisation (nativeInit, which
// forwards to app::start) installs the GL ES renderer and starts the game;
// the platform then loses its context and makes a new one, calls the entry
// point again, and the next frame is the frame from before.
#include <gtest/gtest.h>

#include "GameApp.h"
#include "MainMenuScene.h"
#include "AppEntry.h"
#include "engine/Engine.h"
#include "engine/render/GlesRenderer.h"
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

}  // namespace
