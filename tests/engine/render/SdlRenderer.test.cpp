/*
 * Draws small scenes through SdlRenderer, offscreen or into a dummy window, and checks them by
 * reading a frame back from a PNG and probing single pixels. Scenes are placed in design units
 * with y pointing up, while the PNG counts its rows from the top, so the expected positions are
 * flipped in y and scaled to the output size. Other tests follow the backend handle a texture
 * carries, from its first draw through a change of renderer, a dropped handle and the end of
 * either side. A frame must run from beginFrame to endFrame before it is written out.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "TempAssetRoot.h"
#include "engine/render/Texture.h"

using namespace eng;
using testing_support::PngPixels;
using testing_support::Rgba;
using testing_support::TempAssetRoot;

namespace {

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite4{255, 255, 255, 255};
const Rgba kBlack4{0, 0, 0, 255};

// 8 x 8 in four quadrants: red green on the top, blue white below.
Texture* quadTexture() {
    // The index (y / 4) * 2 + x / 4 picks the quadrant: pixel (5, 2) gives 0 * 2 + 1 = 1, green,
    // and pixel (5, 6) gives 1 * 2 + 1 = 3, white.
    const uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint8_t* c = colours[(y / 4) * 2 + x / 4];
            pixels.insert(pixels.end(), c, c + 4);
        }
    }
    // The caller owns the reference that new starts with. The tests put the texture in a Ref and
    // then call release(), which leaves the Ref as its only owner.
    return new Texture("quad", 8, 8, std::move(pixels));
}

class SdlRendererTest : public ::testing::Test {
protected:
    // Draws one frame with `draw` and reads back what was written.
    template <class Draw>
    PngPixels shoot(SdlRenderer& r, Draw draw) {
        r.beginFrame();
        draw(r);
        r.endFrame();
        // Every shot of a test goes to this one file, so a later shot overwrites an earlier one.
        // The check below is an EXPECT because gtest's ASSERT macros need a function that returns
        // void.
        const std::string file = root_.path("shot.png");
        EXPECT_TRUE(r.writePng(file));
        return PngPixels(file);
    }

    TempAssetRoot root_;
};

// Compares channel by channel, alpha included, for colours that went through blending or texture
// sampling and may be off by a rounding step. Plain fills are compared exactly instead.
bool near(const Rgba& a, const Rgba& b, int tolerance = 2) {
    auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

}  // namespace

TEST_F(SdlRendererTest, DesignAreaFillsTheOutputWithYUp) {
    auto r = SdlRenderer::offscreen(640, 960);
    ASSERT_NE(r, nullptr);
    const PngPixels shot = shoot(*r, [](SdlRenderer& s) {
        // Bottom half red, a green square at the design's top-right corner.
        s.fillRect(Affine::identity(), {640, 480}, {255, 0, 0}, 255);
        // The square spans design x 600 to 640 and y 920 to 960, which is columns 600 to 639 and
        // rows 0 to 39 of the shot.
        s.fillRect(Affine::translation(600, 920), {40, 40}, {0, 255, 0}, 255);
    });
    ASSERT_TRUE(shot.loaded());
    ASSERT_EQ(shot.width(), 640);
    ASSERT_EQ(shot.height(), 960);
    EXPECT_EQ(shot.at(0, 959), kRed);
    EXPECT_EQ(shot.at(639, 959), kRed);
    // The red half reaches up to design y 480, so its top edge lies at row 960 - 480 = 480. Rows
    // 481 and 478 probe the two sides of it without resting on the edge itself.
    EXPECT_EQ(shot.at(320, 481), kRed);
    EXPECT_EQ(shot.at(320, 478), kBlack4) << "the clear colour is black";
    EXPECT_EQ(shot.at(0, 0), kBlack4);
    EXPECT_EQ(shot.at(639, 0), kGreen);
    EXPECT_EQ(shot.at(601, 38), kGreen);
    EXPECT_EQ(shot.at(598, 20), kBlack4);
}

TEST_F(SdlRendererTest, ExactFitStretchesEachAxisOnItsOwn) {
    struct Case {
        int w, h;
    };
    // The three sizes squeeze x alone, squeeze y alone, and enlarge both by different factors
    // (1080 / 640 = 1.6875 and 1920 / 960 = 2). A renderer that kept the aspect ratio would leave
    // bars and miss the probes.
    for (const Case c : {Case{320, 960}, Case{640, 480}, Case{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto r = SdlRenderer::offscreen(c.w, c.h, {640, 960});
        ASSERT_NE(r, nullptr);
        // The right half of the design, bottom quarter.
        const PngPixels shot = shoot(*r, [](SdlRenderer& s) {
            s.fillRect(Affine::translation(320, 0), {320, 240}, {0, 0, 255}, 255);
        });
        ASSERT_EQ(shot.width(), c.w);
        ASSERT_EQ(shot.height(), c.h);
        // Half the width and a quarter of the height hold at every output size: for 1080 x 1920
        // the blue starts at column 540 and at row 1920 - 480 = 1440.
        const int midX = c.w / 2;
        const int quarterY = c.h - c.h / 4;
        EXPECT_EQ(shot.at(midX + 1, c.h - 1), kBlue);
        EXPECT_EQ(shot.at(c.w - 1, quarterY + 1), kBlue);
        EXPECT_EQ(shot.at(midX - 2, c.h - 1), kBlack4);
        EXPECT_EQ(shot.at(c.w - 1, quarterY - 2), kBlack4);
        EXPECT_EQ(shot.at(0, 0), kBlack4);
    }
}

TEST_F(SdlRendererTest, TexturedQuadFollowsTheTransform) {
    auto r = SdlRenderer::offscreen(640, 960);
    ASSERT_NE(r, nullptr);
    Ref<Texture> tex = quadTexture();
    tex->release();
    const Rect all(0, 0, 8, 8);
    // Sample each quadrant's centre: pixel row = 960 - design y.
    auto quadrants = [](const PngPixels& p, int x, int y, int side) {
        // Colours come back in the order top left, top right, bottom left, bottom right. With x =
        // y = 100 and side = 200, q is 50, so the top left sample is column 150, row 960 - 250 =
        // 710.
        const int q = side / 4;
        return std::vector<Rgba>{p.at(x + q, 960 - (y + 3 * q)), p.at(x + 3 * q, 960 - (y + 3 * q)),
                                 p.at(x + q, 960 - (y + q)), p.at(x + 3 * q, 960 - (y + q))};
    };

    PngPixels plain = shoot(*r, [&](SdlRenderer& s) {
        s.drawTexture(*tex, all, Affine::translation(100, 100), {200, 200}, {255, 255, 255}, 255);
    });
    EXPECT_EQ(quadrants(plain, 100, 100, 200), (std::vector<Rgba>{kRed, kGreen, kBlue, kWhite4}))
        << "the texture's top row is drawn at the top";

    // Mirrored in x about the quad's own left edge: it now spans 100..300 backwards.
    PngPixels mirrored = shoot(*r, [&](SdlRenderer& s) {
        s.drawTexture(*tex, all, Affine::translation(300, 100) * Affine::scaling(-1, 1), {200, 200}, {255, 255, 255},
                      255);
    });
    EXPECT_EQ(quadrants(mirrored, 100, 100, 200), (std::vector<Rgba>{kGreen, kRed, kWhite4, kBlue}));

    // Flipped in y about its bottom edge: it now hangs from design y 300 down to 100.
    PngPixels upsideDown = shoot(*r, [&](SdlRenderer& s) {
        s.drawTexture(*tex, all, Affine::translation(100, 300) * Affine::scaling(1, -1), {200, 200}, {255, 255, 255},
                      255);
    });
    EXPECT_EQ(quadrants(upsideDown, 100, 100, 200), (std::vector<Rgba>{kBlue, kWhite4, kRed, kGreen}));

    // A quarter turn anticlockwise about the quad's origin, placed back at 100..300.
    const Affine quarter{0, 1, -1, 0, 300, 100};
    // The matrix sends a local point (x, y) to (300 - y, 100 + x). The quad's red top left corner
    // (0, 200) lands on (100, 100), the bottom left, and its green top right corner (200, 200) on
    // (100, 300), the top left.
    PngPixels turned = shoot(*r, [&](SdlRenderer& s) {
        s.drawTexture(*tex, all, quarter, {200, 200}, {255, 255, 255}, 255);
    });
    EXPECT_EQ(quadrants(turned, 100, 100, 200), (std::vector<Rgba>{kGreen, kWhite4, kRed, kBlue}));

    // The bottom-right quadrant of the source stretched over the whole quad.
    PngPixels cut = shoot(*r, [&](SdlRenderer& s) {
        s.drawTexture(*tex, Rect(4, 4, 4, 4), Affine::translation(0, 0), {100, 100}, {255, 255, 255}, 255);
    });
    // White shows that the source rectangle counts y down from the image's top; counted from the
    // bottom, the same numbers would cut out green. The quad ends at design x 100, so column 150
    // stays clear.
    EXPECT_EQ(cut.at(50, 910), kWhite4);
    EXPECT_EQ(cut.at(150, 910), kBlack4);
}

TEST_F(SdlRendererTest, TintAndOpacityBlendOverWhatIsBelow) {
    auto r = SdlRenderer::offscreen(64, 96, {640, 960});
    ASSERT_NE(r, nullptr);
    Ref<Texture> white = new Texture("white", 1, 1, {255, 255, 255, 255});
    white->release();
    // The output is a tenth of the design, so the blue covers columns 0 to 31 and the tinted quad
    // rows 48 to 95. The last fill lies over the upper half, where only its zero opacity keeps the
    // blue visible.
    const PngPixels shot = shoot(*r, [&](SdlRenderer& s) {
        s.fillRect(Affine::identity(), {320, 960}, {0, 0, 255}, 255);
        s.drawTexture(*white, Rect(0, 0, 1, 1), Affine::identity(), {640, 480}, {0, 255, 0}, 128);
        s.fillRect(Affine::translation(0, 480), {640, 480}, {255, 0, 0}, 0);
    });
    // White tinted green at opacity 128 adds 255 * 128 / 255 = 128 of green and leaves 127 / 255
    // of what is below: blue 127 over the blue half, nothing over black.
    EXPECT_TRUE(near(shot.at(10, 90), {0, 128, 127, 255})) << shot.at(10, 90);
    EXPECT_TRUE(near(shot.at(50, 90), {0, 128, 0, 255})) << shot.at(50, 90);
    EXPECT_EQ(shot.at(10, 10), kBlue) << "opacity 0 draws nothing";
}

TEST_F(SdlRendererTest, DesignSizeIsConfigurable) {
    auto r = SdlRenderer::offscreen(800, 480);
    ASSERT_NE(r, nullptr);
    r->setDesignSize({400, 240});
    r->setDesignSize({0, 10});  // ignored
    EXPECT_EQ(r->designSize(), Size(400, 240));
    const PngPixels shot = shoot(*r, [](SdlRenderer& s) {
        s.fillRect(Affine::identity(), {200, 120}, {255, 0, 0}, 255);
    });
    // Each design unit is now two pixels, so the red covers columns 0 to 399 and rows 240 to 479.
    EXPECT_EQ(shot.at(398, 478), kRed);
    EXPECT_EQ(shot.at(402, 478), kBlack4);
    EXPECT_EQ(shot.at(100, 238), kBlack4);
}

// A texture carries one backend handle at a time, and textureCount() tells how many live handles a
// renderer has made. Both sides must agree after each step, whichever of them lets go first.
TEST_F(SdlRendererTest, TextureHandlesLiveNoLongerThanTheirRenderer) {
    Ref<Texture> tex = quadTexture();
    tex->release();
    auto draw = [&](SdlRenderer& s) {
        s.beginFrame();
        s.drawTexture(*tex, Rect(0, 0, 8, 8), Affine::identity(), {10, 10}, {255, 255, 255}, 255);
        s.endFrame();
    };
    auto first = SdlRenderer::offscreen(64, 96, {640, 960});
    auto second = SdlRenderer::offscreen(64, 96, {640, 960});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    draw(*first);
    void* handle = tex->backendHandle();
    EXPECT_NE(handle, nullptr);
    draw(*first);
    EXPECT_EQ(tex->backendHandle(), handle) << "made once, then reused";
    EXPECT_EQ(first->textureCount(), 1u);

    draw(*second);  // takes the texture over
    EXPECT_EQ(first->textureCount(), 0u);
    EXPECT_EQ(second->textureCount(), 1u);
    second.reset();
    // Destroying a renderer has to clear the handles it made, or the texture would keep a pointer
    // into a renderer that is gone and the next draw would use it.
    EXPECT_EQ(tex->backendHandle(), nullptr);

    draw(*first);
    // The texture was made with new and not fetched through the cache, yet the cache's call is
    // expected to reach it too.
    TextureCache::shared().dropBackendHandles();
    EXPECT_EQ(first->textureCount(), 0u);
    EXPECT_EQ(tex->backendHandle(), nullptr);

    // A texture that dies first takes its handle with it.
    {
        Ref<Texture> brief = quadTexture();
        brief->release();
        first->beginFrame();
        first->drawTexture(*brief, Rect(0, 0, 8, 8), Affine::identity(), {10, 10}, {255, 255, 255}, 255);
        first->endFrame();
        EXPECT_EQ(first->textureCount(), 1u);
    }
    // The count falls only if the renderer holds no reference of its own to the texture, since the
    // Ref was its last owner.
    EXPECT_EQ(first->textureCount(), 0u);
}

TEST_F(SdlRendererTest, APictureFromAFileLetsItsPixelsGoOnceUploadedAndIsUploadedAgainAfterALostContext) {
    ASSERT_TRUE(root_.writePng("red.png", 8, 8, std::vector<Rgba>(64, kRed)));
    Ref<Texture> tex = Texture::loadAsset("red.png");
    tex->release();
    auto r = SdlRenderer::offscreen(64, 96);
    ASSERT_NE(r, nullptr);
    auto draw = [&](SdlRenderer& s) {
        s.drawTexture(*tex, Rect(0, 0, 8, 8), Affine::identity(), {640, 960}, {255, 255, 255}, 255);
    };
    EXPECT_TRUE(near(shoot(*r, draw).at(10, 10), kRed));
    EXPECT_FALSE(tex->pixelsInMemory()) << "SDL holds the copy";

    // The pixels were let go after the first upload, so the next draw has to read them from the
    // file again. The asset must therefore still be there.
    TextureCache::shared().dropBackendHandles();
    EXPECT_TRUE(near(shoot(*r, draw).at(10, 10), kRed));
    EXPECT_FALSE(tex->pixelsInMemory());
}

TEST_F(SdlRendererTest, NullRendererCountsAndKeepsNoPixels) {
    NullRenderer r;
    Ref<Texture> tex = quadTexture();
    tex->release();
    r.beginFrame();
    r.fillRect(Affine::identity(), {1, 1}, {0, 0, 0}, 255);
    r.drawTexture(*tex, Rect(0, 0, 8, 8), Affine::identity(), {1, 1}, {0, 0, 0}, 255);
    r.endFrame();
    // Fills and textured draws count alike. The count stays readable after endFrame and starts
    // again from zero at the next beginFrame.
    EXPECT_EQ(r.drawsLastFrame(), 2);
    r.beginFrame();
    EXPECT_EQ(r.drawsLastFrame(), 0);
    EXPECT_FALSE(r.writePng(root_.path("none.png")));
}

TEST_F(SdlRendererTest, WindowShotsAreKeptFramesScaledToTheDesignSize) {
    // The dummy video driver gives a real window surface with no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // SDL chooses its video driver during this call, so the hint has to be set before it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 320, 480, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto r = SdlRenderer::forWindow(window, {640, 960});
        ASSERT_NE(r, nullptr);
        auto frame = [&] {
            r->beginFrame();
            r->fillRect(Affine::translation(320, 0), {320, 960}, {255, 0, 0}, 255);
            r->endFrame();
        };
        frame();
        EXPECT_FALSE(r->writePng(root_.path("none.png"))) << "nothing kept unless asked";

        // Keeping has to be switched on before the frame is drawn: the frame above is already lost
        // to writePng.
        r->setKeepFrames(true);
        frame();
        const std::string file = root_.path("window.png");
        ASSERT_TRUE(r->writePng(file));
        const PngPixels shot(file);
        ASSERT_EQ(shot.width(), 640);
        ASSERT_EQ(shot.height(), 960);
        // The window is half the design size, so the red starts at window column 160 and, scaled
        // back up, at column 320 of the shot. Probing 10 pixels to either side leaves room for
        // blur from the scaling.
        EXPECT_EQ(shot.at(330, 10), kRed);
        EXPECT_EQ(shot.at(639, 959), kRed);
        EXPECT_EQ(shot.at(310, 500), kBlack4);
    }
    // The block above ends the renderer's life first, because it draws into this window.
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}
