// The GL ES renderer on its own: each kind of quad against the software
// renderer, the exact-fit view, batching by texture, a frame too big for one
// draw, an allocation-free steady frame, a rebuilt context, and the last
// frame drawn again.
#include "engine/render/GlesRenderer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>

#include "engine/render/Fonts.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TempAssetRoot.h"
#include "engine/render/Texture.h"
#include "gles/TwoRenderers.h"

using namespace eng;
using namespace testing_support;

// Counts allocations while `counting` is set (the steady-frame test). Every
// form of new and delete is replaced, so all of them meet in malloc and free.
namespace {
// Atomic because the replaced operators below serve every thread of the process, not just the one
// that runs the test. The flag stays off outside the measured frame, so set-up and the test
// framework's own strings are not counted.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

// Takes memory for all the forms of new below and returns null when there is none: the throwing
// forms turn that null into bad_alloc, the nothrow forms hand it on. An alignment of 0 means the
// caller asked for none and goes to malloc.
void* allocate(std::size_t size, std::size_t alignment = 0) {
    if (counting) ++allocations;
    // malloc(0) may return null, which the callers would take for a failure, while new of zero
    // bytes has to give a real pointer.
    if (size == 0) size = 1;
    void* p = nullptr;
    // malloc already aligns for max_align_t. Above that, an alignment is a power of two and a
    // multiple of the pointer size, as posix_memalign demands; a small one such as 2 would be
    // refused there.
    if (alignment > alignof(std::max_align_t)) {
        // Failure is told by the return value, and p can't be relied on then, so it is set to null
        // by hand.
        if (posix_memalign(&p, alignment, size) != 0) p = nullptr;
    } else {
        p = std::malloc(size);
    }
    return p;
}
}  // namespace

// GCC takes the free() of memory from these for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = allocate(n, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    if (void* p = allocate(n, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(n, static_cast<std::size_t>(a));
}
// Both malloc and posix_memalign memory may go to free, so the delete forms can ignore the size
// and alignment they are given.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using Draw = std::function<void(Renderer&)>;

// 8 x 8 in four quadrants: red green on the top, blue and half-transparent white below.
Texture* quadrants() {
    const uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Row half times two plus column half picks the colour: texel (5, 2) gives 0 * 2 + 1,
            // green, and (1, 6) gives 1 * 2 + 0, blue. Rows are stored from the top.
            const uint8_t* c = colours[(y / 4) * 2 + x / 4];
            pixels.insert(pixels.end(), c, c + 4);
        }
    }
    return new Texture("quadrants", 8, 8, std::move(pixels));
}

// With one opaque colour throughout, neither filtering nor the exact sampling point can change
// what is drawn, so the batching tests compare batches and not samplers.
Texture* solid(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16 * 16; ++i) pixels.insert(pixels.end(), {r, g, b, 255});
    return new Texture("solid", 16, 16, std::move(pixels));
}

// Colours that change a little from texel to texel.
Texture* gradient() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The largest value is 63 * 4 = 252, so neither channel wraps. Neighbouring texels
            // differ by 4, within the tolerance of framesAlike, so a sampler that lands one texel
            // off still passes.
            pixels.insert(pixels.end(), {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 160, 255});
        }
    }
    return new Texture("gradient", 64, 64, std::move(pixels));
}

// Turns anticlockwise with y up, about the origin. Multiplied on the right of a translation it
// acts first, so a quad turns about its own corner and is then moved.
Affine rotation(float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

// Makes a case name fit for a file name and a recorded property: "turned a quarter" becomes
// "turned-a-quarter". The cast matters because isalnum is undefined for a negative char.
std::string dashed(std::string name) {
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return name;
}

// Runs one whole frame and reads it back. The size is written out because the fixture makes its
// software renderer at 640 x 960.
Frame frameOf(SdlRenderer& r, const Draw& draw) {
    r.beginFrame();
    draw(r);
    r.endFrame();
    return {640, 960, r.readPixels()};
}

// The size is asked of the renderer here, since a test may have changed the output; the pixel
// vector must match it for the comparison and the indexing to hold.
Frame frameOf(GlesRenderer& r, const Draw& draw) {
    r.beginFrame();
    draw(r);
    r.endFrame();
    return {r.outputWidth(), r.outputHeight(), r.readPixels()};
}

// Gives each test a fresh GL context, both renderers at 640 x 960 and four small textures. A test
// draws through frameOf and compares, or reads the GL renderer's counters after the frame.
class GlesRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test draws without a context or a
        // software renderer.
        ASSERT_TRUE(gl_.ok()) << gl_.error();
        ASSERT_NE(soft_, nullptr);
        tex_ = quadrants();
        // The Ref holds a reference of its own, so the one that came with creation is given up
        // here. Without this the texture would outlive the Ref that TearDown clears.
        tex_->release();
        red_ = solid(255, 0, 0);
        red_->release();
        green_ = solid(0, 255, 0);
        green_->release();
        smooth_ = gradient();
        smooth_->release();
    }
    // Frees the textures' GL objects while the context is still current.
    void TearDown() override {
        tex_ = Ref<Texture>();
        red_ = Ref<Texture>();
        green_ = Ref<Texture>();
        smooth_ = Ref<Texture>();
    }

    // The order of these members matters: the context is made before the renderer that uses it
    // and, as members are destroyed in reverse, goes after it.
    HeadlessGl gl_{640, 960};
    GlesRenderer gles_;
    std::unique_ptr<SdlRenderer> soft_ = SdlRenderer::offscreen(640, 960);
    Ref<Texture> tex_;
    Ref<Texture> red_;
    Ref<Texture> green_;
    Ref<Texture> smooth_;
};

// One picture to draw. The function runs once on each renderer, so it must draw the same thing
// both times and keep no state between calls.
struct QuadCase {
    const char* name;
    std::function<void(Renderer&, Texture& quadrants, Texture& smooth)> draw;
};

TEST_F(GlesRendererTest, EveryKindOfQuadLooksAsTheSoftwareRendererDrawsIt) {
    const Rect all(0, 0, 8, 8);
    const QuadCase cases[] = {
        {"fill",
         [](Renderer& r, Texture&, Texture&) {
             r.fillRect(Affine::translation(100, 200), {300, 400}, {10, 200, 90}, 255);
         }},
        {"faded fill over a fill",
         [](Renderer& r, Texture&, Texture&) {
             r.fillRect(Affine::identity(), {640, 960}, {0, 0, 255}, 255);
             r.fillRect(Affine::translation(40, 40), {500, 700}, {255, 255, 0}, 100);
         }},
        {"picture at one to one",
         [all](Renderer& r, Texture& t, Texture&) {
             r.drawTexture(t, all, Affine::translation(64, 64), {8, 8}, kWhite, 255);
         }},
        {"picture stretched over a fill",
         [all](Renderer& r, Texture& t, Texture&) {
             r.fillRect(Affine::identity(), {640, 960}, {40, 40, 40}, 255);
             r.drawTexture(t, all, Affine::translation(80, 160), {480, 640}, kWhite, 255);
         }},
        {"one quadrant, tinted and faded",
         [](Renderer& r, Texture& t, Texture&) {
             r.fillRect(Affine::identity(), {640, 960}, {200, 200, 200}, 255);
             r.drawTexture(t, Rect(4, 4, 4, 4), Affine::translation(100, 100), {400, 400}, {255, 128, 0}, 160);
         }},
        {"flipped",
         [all](Renderer& r, Texture& t, Texture&) {
             r.drawTexture(t, all, Affine::translation(560, 800) * Affine::scaling(-1, -1), {480, 640}, kWhite, 255);
         }},
        // The software renderer samples turned quads at the nearest texel, so
        // these show a picture whose texels differ little.
        {"turned a twelfth",
         [](Renderer& r, Texture&, Texture& s) {
             r.drawTexture(s, Rect(0, 0, 64, 64), Affine::translation(320, 200) * rotation(30), {240, 320}, kWhite,
                           255);
         }},
        {"turned a quarter",
         [](Renderer& r, Texture&, Texture& s) {
             r.drawTexture(s, Rect(0, 0, 64, 64), Affine::translation(560, 160) * rotation(90), {480, 320},
                           {255, 200, 100}, 200);
         }},
        {"placeholder",
         [](Renderer& r, Texture&, Texture&) {
             Texture* p = TextureCache::shared().placeholder();
             r.drawTexture(*p, Rect({0, 0}, p->size()), Affine::translation(200, 300), p->size(), kWhite, 255);
         }},
    };
    for (const QuadCase& c : cases) {
        const Draw draw = [&](Renderer& r) { c.draw(r, *tex_, *smooth_); };
        EXPECT_TRUE(framesAlike(std::string("quad-") + dashed(c.name), frameOf(gles_, draw), frameOf(*soft_, draw)))
            << c.name;
    }
}

TEST_F(GlesRendererTest, TheDesignAreaFillsAnOutputOfAnyShapeWithYUp) {
    gles_.setOutputSize(400, 300);  // not 2:3: stretched, no borders
    const Frame f = frameOf(gles_, [](Renderer& r) {
        r.fillRect(Affine::identity(), {640, 480}, {255, 0, 0}, 255);           // the bottom half
        r.fillRect(Affine::translation(600, 920), {40, 40}, {0, 255, 0}, 255);  // the top-right corner
    });
    ASSERT_EQ(f.rgba.size(), 400u * 300u * 4u);
    auto at = [&](int x, int y) {
        return Rgba{f.rgba[(y * 400 + x) * 4], f.rgba[(y * 400 + x) * 4 + 1], f.rgba[(y * 400 + x) * 4 + 2],
                    f.rgba[(y * 400 + x) * 4 + 3]};
    };
    EXPECT_EQ(at(0, 299), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(399, 151), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(200, 148), (Rgba{0, 0, 0, 255})) << "the clear colour is black";
    EXPECT_EQ(at(399, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(376, 11), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(370, 20), (Rgba{0, 0, 0, 255}));
}

TEST_F(GlesRendererTest, OneDrawCallPerRunOfQuadsThatShareATexture) {
    const Rect all(0, 0, 16, 16);
    auto draw = [&](Renderer& r) {
        for (int i = 0; i < 20; ++i)
            r.drawTexture(*red_, all, Affine::translation(i * 16.0f, 0), {16, 16}, kWhite, 255);
        for (int i = 0; i < 5; ++i)
            r.drawTexture(*green_, all, Affine::translation(i * 16.0f, 40), {16, 16}, kWhite, 255);
        r.fillRect(Affine::translation(0, 80), {10, 10}, kWhite, 255);
        r.fillRect(Affine::translation(0, 100), {10, 10}, kWhite, 128);
        r.drawTexture(*red_, all, Affine::translation(0, 120), {16, 16}, kWhite, 0);  // invisible: not drawn
        r.drawTexture(*red_, all, Affine::translation(0, 140), {16, 16}, kWhite, 255);
    };
    const Frame f = frameOf(gles_, draw);
    EXPECT_EQ(gles_.quadsLastFrame(), 28);
    EXPECT_EQ(gles_.drawCallsLastFrame(), 4) << "red, green, the fills, red again";
    EXPECT_TRUE(framesAlike("batches", f, frameOf(*soft_, draw)));
}

// A 16-bit index reaches 65536 vertices, which is 16384 quads of four. 40000 quads thus need three
// draws: 16384, 16384 and the remaining 7232, though they share one texture.
TEST_F(GlesRendererTest, AFrameOfMoreQuadsThanOneDrawCanIndexIsDrawnWhole) {
    constexpr int kQuads = 40000;
    const Frame f = frameOf(gles_, [&](Renderer& r) {
        for (int i = 0; i < kQuads; ++i) {
            const float x = static_cast<float>(i % 320) * 2;
            const float y = static_cast<float>(i / 320) * 2;
            // The last quad alone is green, so finding it shows that the tail of the frame was
            // drawn and kept its place.
            r.fillRect(Affine::translation(x, y), {2, 2}, i + 1 == kQuads ? Color3(0, 255, 0) : Color3(255, 0, 0), 255);
        }
    });
    EXPECT_EQ(gles_.drawCallsLastFrame(), 3);
    // The last quad (column 319, row 124) is at design (638, 248), at the right edge.
    const std::size_t last = (static_cast<std::size_t>(959 - 249) * 640 + 639) * 4;
    // The quad covers heights 248 to 250, so its upper pixel row is 249 from the bottom, or 959 -
    // 249 = 710 from the top; column 639 is its right half.
    EXPECT_EQ(f.rgba[last + 1], 255);
    EXPECT_EQ(f.rgba[last], 0);
    const std::size_t first = (static_cast<std::size_t>(959) * 640) * 4;
    EXPECT_EQ(f.rgba[first], 255);
}

// Frames are drawn here without frameOf, whose read-back returns a vector and would itself
// allocate.
TEST_F(GlesRendererTest, ASteadyFrameAllocatesNothing) {
    const Rect all(0, 0, 16, 16);
    auto draw = [&] {
        gles_.beginFrame();
        for (int i = 0; i < 600; ++i) {
            // The textures go green, red, red over and over: 200 groups with two runs each make
            // 400 draws, and the fill after them makes the 401 expected below. So many runs also
            // put the list of batches to the test, not just the vertices.
            gles_.drawTexture(i % 3 ? *red_ : *green_, all, Affine::translation(i % 40 * 16.0f, i / 40 * 16.0f),
                              {16, 16}, kWhite, 255);
        }
        gles_.fillRect(Affine::identity(), {640, 100}, kBlack, 128);
        gles_.endFrame();
    };
    draw();  // the first frame makes the buffers
    allocations = 0;
    // Nothing but the frame runs while counting is on. The checks come after it is off again,
    // since they may allocate.
    counting = true;
    draw();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(gles_.drawCallsLastFrame(), 401);
}

TEST_F(GlesRendererTest, ARebuiltContextGetsItsShaderBuffersAndTexturesAgain) {
    const Rect all(0, 0, 8, 8);
    Ref<Texture> text = Fonts::shared().render("Arial", 40, "Blockrise");
    if (text) text->release();
    auto draw = [&](Renderer& r) {
        r.fillRect(Affine::identity(), {640, 960}, {30, 60, 90}, 255);
        r.drawTexture(*tex_, all, Affine::translation(100, 300), {400, 400}, kWhite, 255);
        r.drawTexture(*red_, Rect(0, 0, 16, 16), Affine::translation(20, 20), {64, 64}, kWhite, 200);
        if (text)
            r.drawTexture(*text, Rect({0, 0}, text->size()), Affine::translation(200, 800), text->size(), kWhite, 255);
    };
    const Frame before = frameOf(gles_, draw);
    const std::size_t textures = gles_.textureCount();
    ASSERT_TRUE(gl_.recreate()) << gl_.error();
    gles_.graphicsContextRebuilt();
    EXPECT_TRUE(gles_.ready());
    EXPECT_EQ(gles_.textureCount(), textures);
    const Frame after = frameOf(gles_, draw);
    EXPECT_EQ(compareFrames(before, after, 0).differing, 0);
    EXPECT_TRUE(framesAlike("rebuilt", after, frameOf(*soft_, draw)));
}

// A big picture goes to GL a strip of rows at a time (prepare), ahead of its
// first draw: it is drawn exactly as one sent whole, its pixels are let go
// only once GL has all of it, and one drawn before the last strip still
// shows whole.
TEST_F(GlesRendererTest, APictureSentInStripsIsDrawnAsOneSentWhole) {
    constexpr int kWide = 512;
    constexpr int kTall = 1300;  // three strips of GlesRenderer::kUploadStripBytes
    static_assert(static_cast<std::size_t>(kWide) * 4 * kTall > 2 * GlesRenderer::kUploadStripBytes);
    testing_support::TempAssetRoot root;
    std::vector<testing_support::Rgba> pixels;
    for (int y = 0; y < kTall; ++y) {
        for (int x = 0; x < kWide; ++x) {
            pixels.push_back(
                {static_cast<uint8_t>(y * 7), static_cast<uint8_t>(x / 2), static_cast<uint8_t>(y / 6), 255});
        }
    }
    ASSERT_TRUE(root.writePng("tall.png", kWide, kTall, pixels));
    auto drawOf = [](Texture& t) {
        return [&t](Renderer& r) {
            r.drawTexture(t, Rect(0, 0, kWide, kTall), Affine::identity(), {640, 960}, kWhite, 255);
        };
    };
    Ref<Texture> whole = Texture::loadAsset("tall.png");
    whole->release();
    const Frame expected = frameOf(gles_, drawOf(*whole));

    Ref<Texture> strips = Texture::loadAsset("tall.png");
    strips->release();
    EXPECT_FALSE(gles_.prepare(*strips));
    EXPECT_TRUE(strips->pixelsInMemory());
    EXPECT_FALSE(gles_.prepare(*strips));
    EXPECT_TRUE(gles_.prepare(*strips));
    EXPECT_FALSE(strips->pixelsInMemory());
    EXPECT_EQ(compareFrames(expected, frameOf(gles_, drawOf(*strips)), 0).differing, 0);

    Ref<Texture> early = Texture::loadAsset("tall.png");
    early->release();
    EXPECT_FALSE(gles_.prepare(*early));
    EXPECT_EQ(compareFrames(expected, frameOf(gles_, drawOf(*early)), 0).differing, 0);
    EXPECT_FALSE(early->pixelsInMemory());
}

// The last frame drawn again (while a new screen's pictures arrive, on a
// view that shows every frame) is that frame to the pixel, whatever the
// buffer held since and whatever was uploaded meanwhile, even once the only
// other owner of one of its pictures has let it go; the picture goes with
// the next frame.
TEST_F(GlesRendererTest, TheLastFrameDrawnAgainIsThatFrameToThePixel) {
    Ref<Texture> text = Fonts::shared().render("Arial", 40, "Blockrise");
    ASSERT_TRUE(text);
    text->release();
    // A plain pointer, to read the count after the test's own Ref is gone. It is valid just as
    // long as the renderer keeps its reference, so it is not used after the next frame.
    Texture* textSeen = text.get();
    const Frame shown = frameOf(gles_, [&](Renderer& r) {
        r.fillRect(Affine::identity(), {640, 960}, {30, 60, 90}, 255);
        r.drawTexture(*tex_, Rect(0, 0, 8, 8), Affine::translation(100, 300), {400, 400}, kWhite, 255);
        r.drawTexture(*text, Rect({0, 0}, text->size()), Affine::translation(200, 800), text->size(), kWhite, 255);
    });
    const int drawCalls = gles_.drawCallsLastFrame();
    EXPECT_TRUE(gles_.keepsLastFrame());

    // The screen that drew the text goes; a picture of the next one is sent ahead.
    const int refsBefore = textSeen->refCount();
    text = Ref<Texture>();
    EXPECT_EQ(textSeen->refCount(), refsBefore - 1) << "the renderer keeps it";
    // At 64 x 64 this picture fits in one strip, so a single call finishes it. The upload changes
    // GL's texture state between the two drawings of the frame.
    EXPECT_TRUE(gles_.prepare(*smooth_));
    // Fills the buffer with magenta, a colour the frame doesn't use, so a second drawing that did
    // nothing or left gaps would show.
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // Twice, because drawing the frame again must not use up what was kept of it.
    for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(gles_.drawLastFrameAgain()) << again;
        EXPECT_EQ(gles_.drawCallsLastFrame(), drawCalls);
        EXPECT_EQ(compareFrames(shown, {640, 960, gles_.readPixels()}, 0).differing, 0) << again;
    }
    const std::size_t textures = gles_.textureCount();
    // Beginning another frame ends the renderer's hold on the text. That was the last reference,
    // so its GL copy goes too and the count falls by one.
    frameOf(gles_, [&](Renderer& r) { r.fillRect(Affine::identity(), {640, 960}, kBlack, 255); });
    EXPECT_EQ(gles_.textureCount(), textures - 1) << "the text's picture went with the next frame";
}

// Where the last frame is not whole in GL any more, it is not drawn again:
// the caller draws the new screen instead.
TEST_F(GlesRendererTest, TheLastFrameIsNotDrawnAgainWhereItIsNoLongerWhole) {
    using Step = std::function<void(GlesRenderer&)>;
    const Step picture = [&](GlesRenderer& r) {
        frameOf(r, [&](Renderer& to) {
            to.drawTexture(*red_, Rect(0, 0, 16, 16), Affine::identity(), {64, 64}, kWhite, 255);
        });
    };
    const Step nothing = [](GlesRenderer&) {};
    struct Case {
        const char* name;
        Step last;   // the last frame
        Step after;  // what happens before it would be drawn again
    };
    const Case cases[] = {
        {"nothing drawn yet", nothing, nothing},
        {"a frame begun since", picture, [](GlesRenderer& r) { r.beginFrame(); }},
        {"a new output size", picture, [](GlesRenderer& r) { r.setOutputSize(320, 480); }},
        {"the output moved", picture, [](GlesRenderer& r) { r.setOutputArea(0, 10, 640, 950); }},
        {"a new design size", picture,
         [](GlesRenderer& r) {
             r.setDesignSize({480, 960});
         }},
        {"a rebuilt context", picture,
         [&](GlesRenderer& r) {
             ASSERT_TRUE(gl_.recreate()) << gl_.error();
             r.graphicsContextRebuilt();
         }},
        {"its picture's GL copy dropped", picture, [&](GlesRenderer&) { red_->dropBackendHandle(); }},
        {"a frame too big for one vertex upload",
         [](GlesRenderer& r) {
             frameOf(r, [](Renderer& to) {
                 for (int i = 0; i < 20000; ++i) to.fillRect(Affine::translation(i % 640, 0), {1, 1}, kWhite, 255);
             });
         },
         nothing},
    };
    for (const Case& c : cases) {
        GlesRenderer renderer;
        renderer.setOutputSize(640, 960);
        c.last(renderer);
        c.after(renderer);
        EXPECT_FALSE(renderer.keepsLastFrame()) << c.name;
        EXPECT_FALSE(renderer.drawLastFrameAgain()) << c.name;
    }
    // The same sizes given again change nothing.
    GlesRenderer renderer;
    renderer.setOutputSize(640, 960);
    picture(renderer);
    renderer.setOutputSize(640, 960);
    renderer.setDesignSize({640, 960});
    EXPECT_TRUE(renderer.drawLastFrameAgain());
}

}  // namespace

namespace {

// A frame the same as the last one drawn is, when asked, not drawn at all:
// the framebuffer keeps what it had (here painted magenta in between). Any
// change a player could see draws it: a move by a whole pixel, a quad
// coming onto the output (one moving off it is not seen), another
// colour or opacity, another picture, a new output, a deleted texture whose
// name may come back, the shell having lost its picture; a move of a
// fraction of a pixel that lands on the same pixels does not.
TEST_F(GlesRendererTest, AFrameTheSameAsTheLastOneDrawnIsNotDrawnAtAll) {
    struct Quad {
        float x = 100.0f;
        float offX = -300.0f;  // a second quad, off the output's left edge
        Color3 tint = kWhite;
        uint8_t opacity = 255;
        Texture* texture = nullptr;
    };
    using Change = std::function<void(Quad&, GlesRenderer&)>;
    struct Case {
        const char* name;
        Change change;
        bool drawn;
    };
    const Case cases[] = {
        {"nothing", [](Quad&, GlesRenderer&) {}, false},
        {"a tenth of a design unit, the same pixels", [](Quad& q, GlesRenderer&) { q.x += 0.1f; }, false},
        {"a whole pixel", [](Quad& q, GlesRenderer&) { q.x += 1.0f; }, true},
        {"a quad off the output moved", [](Quad& q, GlesRenderer&) { q.offX += 30.0f; }, false},
        {"a quad off the output came on", [](Quad& q, GlesRenderer&) { q.offX = 600.0f; }, true},
        {"another tint",
         [](Quad& q, GlesRenderer&) {
             q.tint = {200, 255, 255};
         },
         true},
        {"another opacity", [](Quad& q, GlesRenderer&) { q.opacity = 254; }, true},
        {"another picture", [&](Quad& q, GlesRenderer&) { q.texture = green_.get(); }, true},
        {"a new output size", [](Quad&, GlesRenderer& r) { r.setOutputSize(320, 480); }, true},
        {"the shell lost its picture", [](Quad&, GlesRenderer& r) { r.forgetShownFrame(); }, true},
        {"its texture deleted", [&](Quad& q, GlesRenderer&) { q.texture->dropBackendHandle(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlesRenderer renderer;
        renderer.setOutputSize(640, 960);
        renderer.leaveUnchangedFramesUndrawn(true);
        Quad quad;
        quad.texture = red_.get();
        const auto draw = [&] {
            renderer.beginFrame();
            renderer.fillRect(Affine::translation(quad.x, 200), {50, 50}, quad.tint, quad.opacity);
            renderer.fillRect(Affine::translation(quad.offX, 600), {50, 50}, kWhite, 255);
            renderer.drawTexture(*quad.texture, Rect(0, 0, 16, 16), Affine::translation(quad.x, 400), {64, 64},
                                 quad.tint, quad.opacity);
            renderer.endFrame();
        };
        draw();
        ASSERT_FALSE(renderer.leftLastFrameUndrawn()) << "the first frame is drawn";
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        c.change(quad, renderer);
        draw();
        EXPECT_EQ(renderer.leftLastFrameUndrawn(), !c.drawn);
        const std::vector<uint8_t> pixels = renderer.readPixels();
        ASSERT_GE(pixels.size(), 4u);
        const bool magenta = pixels[0] == 255 && pixels[1] == 0 && pixels[2] == 255;
        EXPECT_EQ(magenta, !c.drawn) << "the top-left pixel: drawn frames are cleared to black";
    }
}

TEST_F(GlesRendererTest, EveryFrameIsDrawnUnlessAsked) {
    const auto draw = [&] {
        frameOf(gles_, [&](Renderer& r) {
            r.drawTexture(*red_, Rect(0, 0, 16, 16), Affine::identity(), {64, 64}, kWhite, 255);
        });
    };
    gles_.setOutputSize(640, 960);
    draw();
    draw();
    EXPECT_FALSE(gles_.leftLastFrameUndrawn());
    EXPECT_EQ(gles_.drawCallsLastFrame(), 1);
    gles_.leaveUnchangedFramesUndrawn(true);
    draw();
    EXPECT_TRUE(gles_.leftLastFrameUndrawn());
    EXPECT_EQ(gles_.drawCallsLastFrame(), 0);
    EXPECT_TRUE(gles_.drawLastFrameAgain()) << "the frame left undrawn is still the last one, whole";
}

}  // namespace
