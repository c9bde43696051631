/*
 * Checks how pictures go from PNG files to RGBA bytes, how the shared cache hands them out, and
 * when backend handles attached to a texture are freed. The fixture tests write files under a
 * temporary asset root, load them through Texture::loadAsset or TextureCache, and read pixels back
 * through one helper. Textures from loadAsset or new are released by the test; those from the
 * cache are not. Failures show as a null result, an empty pixel buffer or exact log text caught
 * between startCapture and stopCapture.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TempAssetRoot.h"
#include "engine/system/Log.h"

using namespace eng;
using testing_support::Rgba;
using testing_support::TempAssetRoot;

namespace {

class TextureTest : public ::testing::Test {
protected:
    // The cache is shared by the whole process and two tests write their own a.png, so a picture
    // left over from one could be handed to the other.
    void SetUp() override { TextureCache::shared().clear(); }
    void TearDown() override { TextureCache::shared().clear(); }

    TempAssetRoot root_;
};

// Rows are packed with four bytes a pixel: in a picture 3 wide, (2, 1) starts at byte (1 * 3 + 2)
// * 4 = 20. Nothing checks the range, so x and y must lie inside and the texture must not be
// blank. The rgba() call also decodes a picture whose pixels are not in memory.
Rgba pixel(const Texture& t, int x, int y) {
    const uint8_t* p = t.rgba().data() + (y * t.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

int freed = 0;
// The pointer is ignored, so tests can pass addresses of local ints as handles. The count is
// shared, so each test using it sets it to 0 first.
void countFree(void*) { ++freed; }

}  // namespace

TEST_F(TextureTest, DecodesAPngToRgbaRowsTopFirst) {
    // Blue has alpha 128 to show that colour is not multiplied by alpha, which would turn its 255
    // into about 128.
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 128}, clear{0, 0, 0, 0};
    ASSERT_TRUE(root_.writePng("pics/quad.png", 3, 2, {red, green, blue, clear, red, green}));

    Texture* t = Texture::loadAsset("pics/quad.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->size(), Size(3, 2));
    ASSERT_EQ(t->rgba().size(), 3u * 2u * 4u);
    EXPECT_EQ(pixel(*t, 0, 0), red);
    EXPECT_EQ(pixel(*t, 2, 0), blue);
    EXPECT_EQ(pixel(*t, 0, 1), clear);
    EXPECT_EQ(pixel(*t, 2, 1), green);
    t->release();

    EXPECT_EQ(Texture::loadAsset("pics/none.png"), nullptr);
    root_.writeText("pics/text.png", "not a picture");
    EXPECT_EQ(Texture::loadAsset("pics/text.png"), nullptr);
}

TEST_F(TextureTest, APictureIsMeasuredAtLoadAndDecodedOnlyWhenItsPixelsAreAskedFor) {
    const Rgba red{255, 0, 0, 255}, clear{0, 0, 0, 0};
    ASSERT_TRUE(root_.writePng("pics/pair.png", 2, 1, {red, clear}));
    Texture* t = Texture::loadAsset("pics/pair.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size(), Size(2, 1));
    // This must stand before the first pixel() call, since that call decodes; asking for the size
    // above must not.
    EXPECT_FALSE(t->pixelsInMemory());
    EXPECT_EQ(pixel(*t, 0, 0), red);
    EXPECT_TRUE(t->pixelsInMemory());

    t->releasePixels();
    EXPECT_FALSE(t->pixelsInMemory());
    EXPECT_EQ(pixel(*t, 0, 0), red) << "decoded again from the file";
    EXPECT_EQ(pixel(*t, 1, 0), clear);
    t->release();

    Texture made("made", 1, 1, {1, 2, 3, 4});
    made.releasePixels();
    EXPECT_TRUE(made.pixelsInMemory()) << "no file to decode from: the pixels stay";
    EXPECT_EQ(pixel(made, 0, 0), (Rgba{1, 2, 3, 4}));
}

TEST_F(TextureTest, APngWhoseBodyIsDamagedIsDrawnTransparentWithOneLogLine) {
    ASSERT_TRUE(root_.writePng("pics/good.png", 4, 3, std::vector<Rgba>(12, Rgba{9, 9, 9, 255})));
    std::string bytes;
    {
        std::ifstream in(root_.path("pics/good.png"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    root_.writeText("pics/cut.png", bytes.substr(0, 40));  // the header, then nothing: not loaded at all
    EXPECT_EQ(Texture::loadAsset("pics/cut.png"), nullptr);
    std::string scrambled = bytes;
    // Scrambling starts after the signature (8 bytes), the IHDR chunk (25) and the next chunk's
    // length and type (8), and leaves the last 12 bytes, the IEND chunk. Writing i + 12 < size()
    // avoids the wrap that size() - 12 would have on a shorter file.
    for (std::size_t i = 41; i + 12 < scrambled.size(); ++i) scrambled[i] = 'x';  // header and end kept
    root_.writeText("pics/scrambled.png", scrambled);
    Texture* t = Texture::loadAsset("pics/scrambled.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size(), Size(4, 3));
    Log::startCapture();
    EXPECT_TRUE(t->rgba().empty()) << "blank: no pixels kept for the size it claims";
    // The failure has to be remembered: three rgba() calls, one of them after releasePixels(), may
    // log only once.
    t->rgba();
    t->releasePixels();
    t->rgba();
    const std::string logged = Log::stopCapture();
    EXPECT_EQ(logged, "Texture: cannot decode \"pics/scrambled.png\"; drawn transparent\n");
    EXPECT_TRUE(t->isBlank());
    t->release();
}

// A PNG's signature, its IHDR chunk claiming width x height, then its end:
// a header and nothing to decode.
std::string headerOnlyPng(uint32_t width, uint32_t height) {
    // The explicit lengths here and below are needed because the literals hold zero bytes, at
    // which a plain conversion from a C string would stop.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height}) {
        // PNG stores numbers with the high byte first: 60000 is 0xea60 and is written as 00 00 ea
        // 60.
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((v >> shift) & 0xff));
    }
    // These nine bytes end the header at 16 + 8 + 9 = 33, the length that the cut short case
    // keeps.
    png += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    png += std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return png;
}

// A picture whose header claims more than the largest picture is refused
// before any decoding (it used to go to the decoder: gigabytes for 545
// bytes), whole or cut short; one that fits but cannot be decoded is blank,
// at no cost in proportion to what it claims (it used to be width x height
// transparent pixels).
TEST_F(TextureTest, RegressionAHugeHeaderIsRefusedBeforeDecodingAndABlankCostsNothing) {
    // 100000 x 100000 is 10,000,000,000 pixels, more than 32 bits hold, so a product that wrapped
    // could slip under a limit. 4097 x 1 has few pixels and so tests the limit on a side alone.
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"60000 x 20000", headerOnlyPng(60000, 20000)},
        {"100000 x 100000", headerOnlyPng(100000, 100000)},
        {"16384 x 16384", headerOnlyPng(16384, 16384)},
        {"4097 x 1, one side too long", headerOnlyPng(4097, 1)},
        {"4096 x 4096, too many pixels", headerOnlyPng(4096, 4096)},
        {"60000 x 20000 cut short", headerOnlyPng(60000, 20000).substr(0, 33)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        TextureCache::shared().clear();
        root_.writeText("pics/huge.png", c.bytes);
        Log::startCapture();
        EXPECT_EQ(TextureCache::shared().get("pics/huge.png"), nullptr);
        const std::string logged = Log::stopCapture();
        EXPECT_NE(logged.find("TextureCache: cannot load image \"pics/huge.png\" (its header claims "),
                  std::string::npos)
            << logged;
        // The first line break must also be the last character. For an empty log both sides would
        // be npos and agree, but the check above has already failed then.
        EXPECT_EQ(logged.find('\n'), logged.size() - 1) << "one line: " << logged;
    }

    root_.writeText("pics/empty.png", headerOnlyPng(2048, 2048));
    Texture* t = Texture::loadAsset("pics/empty.png");
    ASSERT_NE(t, nullptr) << "the largest picture's size is allowed";
    EXPECT_EQ(t->size(), Size(2048, 2048));
    EXPECT_TRUE(t->rgba().empty());
    EXPECT_TRUE(t->isBlank());
    t->release();
}

TEST_F(TextureTest, CacheDecodesOnceAndLogsMissingFiles) {
    ASSERT_TRUE(root_.writePng("a.png", 1, 1, {{1, 2, 3, 255}}));
    Texture* first = TextureCache::shared().get("a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TextureCache::shared().get("a.png"), first);

    Log::startCapture();
    EXPECT_EQ(TextureCache::shared().get("b.png"), nullptr);
    EXPECT_EQ(Log::stopCapture(), "TextureCache: missing image \"b.png\"\n");

    // A file that appears later is found on the next ask.
    ASSERT_TRUE(root_.writePng("b.png", 1, 1, {{0, 0, 0, 255}}));
    EXPECT_NE(TextureCache::shared().get("b.png"), nullptr);
}

TEST_F(TextureTest, PlaceholderIsAMagentaAndBlackChecker) {
    Texture* p = TextureCache::shared().placeholder();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TextureCache::shared().placeholder(), p);
    EXPECT_EQ(p->width(), 64);
    EXPECT_EQ(p->height(), 64);
    const Rgba magenta{255, 0, 255, 255}, black{0, 0, 0, 255};
    // Squares are 8 pixels wide, magenta where x / 8 + y / 8 is even: (8, 0) gives 1, black, and
    // (63, 63) gives 7 + 7 = 14, magenta.
    EXPECT_EQ(pixel(*p, 0, 0), magenta);
    EXPECT_EQ(pixel(*p, 8, 0), black);
    EXPECT_EQ(pixel(*p, 0, 8), black);
    EXPECT_EQ(pixel(*p, 8, 8), magenta);
    EXPECT_EQ(pixel(*p, 63, 63), magenta);
}

TEST_F(TextureTest, BackendHandlesAreFreedOnReplaceDropAndDestruction) {
    freed = 0;
    int a = 0, b = 0, c = 0;
    auto* t = new Texture("t", 1, 1, {0, 0, 0, 0});
    t->setBackendHandle(&a, countFree);
    t->setBackendHandle(&b, countFree);
    EXPECT_EQ(freed, 1) << "replacing a handle frees the old one";
    EXPECT_EQ(t->backendHandle(), &b);
    t->dropBackendHandle();
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(t->backendHandle(), nullptr);
    // A second drop finds no handle and must not call the free function again.
    t->dropBackendHandle();
    EXPECT_EQ(freed, 2);
    t->setBackendHandle(&c, countFree);
    // This gives up the only reference, so the texture is destroyed and frees &c on its way.
    t->release();
    EXPECT_EQ(freed, 3);
}

TEST_F(TextureTest, LostContextDropsHandlesOfCachedAndUncachedTextures) {
    freed = 0;
    int a = 0, b = 0;
    ASSERT_TRUE(root_.writePng("a.png", 1, 1, {{1, 2, 3, 255}}));
    Texture* cached = TextureCache::shared().get("a.png");
    auto* text = new Texture("label", 1, 1, {0, 0, 0, 0});
    cached->setBackendHandle(&a, countFree);
    text->setBackendHandle(&b, countFree);

    // The label texture was made without the cache, yet this call must reach it too, and must run
    // each handle's free function rather than just forget the pointer.
    TextureCache::shared().dropBackendHandles();
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(cached->backendHandle(), nullptr);
    EXPECT_EQ(text->backendHandle(), nullptr);
    text->release();
}

TEST(TextureWrap, BadPixelCountIsFixedUpNotTrusted) {
    Log::startCapture();
    // 2 x 2 pixels need 2 * 2 * 4 = 16 bytes and only 3 are given; the constructor logs this and
    // brings the buffer to 16.
    Texture t("short", 2, 2, {1, 2, 3});
    EXPECT_NE(Log::stopCapture().find("Texture: \"short\""), std::string::npos);
    EXPECT_EQ(t.rgba().size(), 16u);
}
