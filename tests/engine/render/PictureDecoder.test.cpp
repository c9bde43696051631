// Pictures decoded ahead: on the worker or in slices on the engine thread,
// the pixels that reach a texture are those its file gives; a screen built
// with new pictures is drawn only once they are in memory and uploaded (the
// frames wait, and never for long), and a draw that cannot wait still gets
// them.
#include "engine/render/PictureDecoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TempAssetRoot.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/Renderer.h"

using namespace eng;
using testing_support::Rgba;
using testing_support::TempAssetRoot;

namespace {

// Each picture its own colour, so a mix-up shows.
Rgba colourOf(int i) { return {static_cast<uint8_t>(40 * i), static_cast<uint8_t>(255 - 30 * i), 7, 255}; }

// Counts what it is asked: which textures it prepared, and whether each
// texture it drew had its copy made (prepared) before it was drawn.
class CountingRenderer : public NullRenderer {
public:
    void beginFrame() override {
        NullRenderer::beginFrame();
        ++frames;
    }
    void drawTexture(Texture& t, const Rect& r, const Affine& a, Size s, Color3 c, uint8_t o) override {
        NullRenderer::drawTexture(t, r, a, s, c, o);
        if (!wasPrepared(t)) ++drawnUnprepared;
    }
    bool prepare(Texture& t) override {
        EXPECT_TRUE(t.pixelsInMemory()) << t.name();
        prepared.push_back(&t);
        return true;
    }
    bool wasPrepared(const Texture& t) const {
        for (const Texture* p : prepared) {
            if (p == &t) return true;
        }
        return false;
    }
    int frames = 0;
    int drawnUnprepared = 0;
    std::vector<const Texture*> prepared;
};

class PictureDecoderTest : public ::testing::TestWithParam<PictureDecoder::Mode> {
protected:
    void SetUp() override {
        TextureCache::shared().clear();
        for (int i = 0; i < kPictures; ++i) {
            std::vector<Rgba> pixels(static_cast<std::size_t>(kSide * kSide), colourOf(i));
            ASSERT_TRUE(root_.writePng(name(i), kSide, kSide, pixels));
        }
        Director::shared().reset();
        Director::shared().setRenderer(&renderer_);
        PictureDecoder::shared().setMode(GetParam());
    }
    void TearDown() override {
        PictureDecoder::shared().setMode(PictureDecoder::Mode::Off);
        Director::shared().holdFramesForPictures(false);
        Director::shared().setRenderer(nullptr);
        Director::shared().reset();
        ReleasePool::shared().drain();
        TextureCache::shared().clear();
    }

    static std::string name(int i) { return "pics/p" + std::to_string(i) + ".png"; }
    static Rgba firstPixel(const Texture& t) {
        const uint8_t* p = t.rgba().data();
        return {p[0], p[1], p[2], p[3]};
    }
    // Collects until nothing is on its way (a worker needs real time).
    static void collectAll() {
        for (int i = 0; i < 2000 && PictureDecoder::shared().busy(); ++i) {
            PictureDecoder::shared().collect(4.0);
            while (PictureDecoder::shared().nextArrived()) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static constexpr int kPictures = 6;
    static constexpr int kSide = 64;
    TempAssetRoot root_;
    CountingRenderer renderer_;
};

TEST_P(PictureDecoderTest, EveryLoadedPictureArrivesWithItsOwnPixels) {
    std::vector<Texture*> textures;
    for (int i = 0; i < kPictures; ++i) textures.push_back(TextureCache::shared().get(name(i)));
    EXPECT_TRUE(PictureDecoder::shared().busy());
    std::vector<Texture*> arrived;
    for (int round = 0; round < 2000 && PictureDecoder::shared().busy(); ++round) {
        PictureDecoder::shared().collect(4.0);
        while (Texture* t = PictureDecoder::shared().nextArrived()) arrived.push_back(t);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(PictureDecoder::shared().busy());
    EXPECT_EQ(arrived.size(), textures.size());  // each once
    for (int i = 0; i < kPictures; ++i) {
        ASSERT_TRUE(textures[i]->pixelsInMemory()) << i;
        EXPECT_EQ(firstPixel(*textures[i]), colourOf(i)) << i;
    }
}

TEST_P(PictureDecoderTest, ADrawThatCannotWaitGetsThePixelsAtOnce) {
    std::vector<Texture*> textures;
    for (int i = 0; i < kPictures; ++i) textures.push_back(TextureCache::shared().get(name(i)));
    // The last one asked for is the furthest from done: asked for now, it is decoded now.
    EXPECT_EQ(firstPixel(*textures.back()), colourOf(kPictures - 1));
    collectAll();
    for (int i = 0; i < kPictures; ++i) EXPECT_EQ(firstPixel(*textures[i]), colourOf(i)) << i;
}

TEST_P(PictureDecoderTest, ANewScreenIsDrawnOnlyOnceItsPicturesAreUploaded) {
    Director& director = Director::shared();
    director.holdFramesForPictures(true);
    Scene* screen = Scene::create();
    for (int i = 0; i < kPictures; ++i) screen->addChild(Sprite::create(name(i)));
    director.runWithScene(screen);
    int held = 0;
    for (int frame = 0; frame < 600 && !director.drewLastFrame(); ++frame) {
        director.mainLoop();
        if (!director.drewLastFrame()) ++held;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(director.drewLastFrame());
    // One upload a frame: at least as many frames waited as there are pictures.
    EXPECT_GE(held, kPictures - 1);
    EXPECT_LE(held, Director::kMostHeldFrames);
    EXPECT_EQ(renderer_.prepared.size(), static_cast<std::size_t>(kPictures));
    EXPECT_EQ(renderer_.drawnUnprepared, 0);
    EXPECT_EQ(renderer_.frames, 1);
}

TEST_P(PictureDecoderTest, FramesWaitNoLongerThanTheirLimit) {
    Director& director = Director::shared();
    director.holdFramesForPictures(true);
    // More pictures than frames may wait: the screen shows when the limit is up.
    Scene* screen = Scene::create();
    for (int i = 0; i < kPictures; ++i) screen->addChild(Sprite::create(name(i)));
    for (int i = 0; i < Director::kMostHeldFrames; ++i) {
        const std::string more = "pics/more" + std::to_string(i) + ".png";
        ASSERT_TRUE(root_.writePng(more, 2, 2, std::vector<Rgba>(4, colourOf(1))));
        screen->addChild(Sprite::create(more));
    }
    director.runWithScene(screen);
    for (int i = 0; i < Director::kMostHeldFrames; ++i) {
        director.mainLoop();
        EXPECT_FALSE(director.drewLastFrame()) << i;
    }
    director.mainLoop();
    EXPECT_TRUE(director.drewLastFrame());
}

INSTANTIATE_TEST_SUITE_P(Modes, PictureDecoderTest,
                         ::testing::Values(PictureDecoder::Mode::Worker, PictureDecoder::Mode::Slices),
                         [](const auto& info) {
                             return info.param == PictureDecoder::Mode::Worker ? std::string("Worker")
                                                                               : std::string("Slices");
                         });

// Off (headless runs, tests): nothing is decoded ahead, no frame waits.
TEST(PictureDecoderOff, PicturesAreDecodedOnFirstUseAndFramesNeverWait) {
    TempAssetRoot root;
    TextureCache::shared().clear();
    ASSERT_TRUE(root.writePng("pics/one.png", 2, 2, std::vector<Rgba>(4, colourOf(2))));
    NullRenderer renderer;
    Director& director = Director::shared();
    director.reset();
    director.setRenderer(&renderer);
    director.holdFramesForPictures(true);
    Texture* t = TextureCache::shared().get("pics/one.png");
    EXPECT_FALSE(PictureDecoder::shared().busy());
    EXPECT_FALSE(t->pixelsInMemory());
    director.runWithScene(Scene::create());
    director.mainLoop();
    EXPECT_TRUE(director.drewLastFrame());
    EXPECT_EQ(t->rgba()[0], colourOf(2).r);
    director.holdFramesForPictures(false);
    director.setRenderer(nullptr);
    director.reset();
    TextureCache::shared().clear();
}

}  // namespace
