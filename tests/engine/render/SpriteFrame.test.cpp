/*
 * Writes small property list atlases and PNG images into a temporary asset root, loads them
 * through the shared SpriteFrameCache and checks which frames can then be found by name. An atlas
 * names one image and a set of rectangles in it; the image comes from the shared TextureCache, so
 * frames of one atlas point at the same texture. Both caches outlive a single test, which is why
 * the fixture clears them before and after each one. Tests of bad input also capture the log,
 * since a refused atlas or a skipped frame has to be reported by name.
 */
#include "engine/render/SpriteFrame.h"

#include <gtest/gtest.h>

#include "TempAssetRoot.h"
#include "engine/system/Log.h"

using namespace eng;
using testing_support::Rgba;
using testing_support::TempAssetRoot;

namespace {

// Builds one key and dict pair for the frames dict; several are joined by plain concatenation. The
// name goes in unescaped, so it must not hold characters that XML reserves, such as & or <.
std::string frameEntry(const std::string& name, int x, int y, int w, int h) {
    return "<key>" + name + "</key><dict><key>x</key><integer>" + std::to_string(x) +
           "</integer><key>y</key><integer>" + std::to_string(y) + "</integer><key>w</key><integer>" +
           std::to_string(w) + "</integer><key>h</key><integer>" + std::to_string(h) + "</integer></dict>";
}

// The frames text is inserted as it is, which lets a test pass hand-written entries that
// frameEntry cannot make, such as one without a size.
std::string atlas(const std::string& image, const std::string& frames) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>image</key><string>" + image +
           "</string><key>frames</key><dict>" + frames + "</dict></dict></plist>\n";
}

class SpriteFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpriteFrameCache::shared().clear();
        TextureCache::shared().clear();
        // 4 x 2 image: left half red, right half blue.
        const Rgba r{255, 0, 0, 255}, b{0, 0, 255, 255};
        // Pixels are listed row by row from the top, so each row of four reads red, red, blue,
        // blue, and the two 2 x 2 frames below each cover one colour.
        ASSERT_TRUE(root_.writePng("game.png", 4, 2, {r, r, b, b, r, r, b, b}));
        root_.writeText("game.plist",
                        atlas("game.png", frameEntry("red.png", 0, 0, 2, 2) + frameEntry("blue.png", 2, 0, 2, 2)));
    }
    void TearDown() override {
        SpriteFrameCache::shared().clear();
        TextureCache::shared().clear();
    }

    TempAssetRoot root_;
};

}  // namespace

TEST_F(SpriteFrameTest, AtlasFramesShareTheCachedImage) {
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    ASSERT_TRUE(cache.addAtlas("game.plist"));
    EXPECT_TRUE(cache.hasAtlas("game.plist"));

    SpriteFrame* red = cache.frame("red.png");
    SpriteFrame* blue = cache.frame("blue.png");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(red->name(), "red.png");
    EXPECT_EQ(red->pixelRect(), Rect(0, 0, 2, 2));
    EXPECT_EQ(blue->pixelRect(), Rect(2, 0, 2, 2));
    EXPECT_EQ(blue->size(), Size(2, 2));
    // Comparing pointers, not contents, shows that the atlas did not load a second copy of the
    // image.
    EXPECT_EQ(red->texture(), TextureCache::shared().get("game.png"));
    EXPECT_EQ(blue->texture(), red->texture());
    // The blue frame's first pixel really is blue.
    const uint8_t* p = blue->texture()->rgba().data() + 2 * 4;
    // The offset 2 * 4 skips the two red pixels of the top row at four bytes each. From there p[0]
    // is the red channel and p[2] the blue one.
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[0], 0);

    EXPECT_EQ(cache.frame("green.png"), nullptr);
}

TEST_F(SpriteFrameTest, LoadingAnAtlasTwiceIsANoOp) {
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    ASSERT_TRUE(cache.addAtlas("game.plist"));
    SpriteFrame* red = cache.frame("red.png");
    Log::startCapture();
    EXPECT_TRUE(cache.addAtlas("game.plist"));
    // Reading the atlas again would put its frames over their own names, and a replaced frame is
    // logged. An empty log and the unchanged pointer show that nothing was redone.
    EXPECT_EQ(Log::stopCapture(), "");
    EXPECT_EQ(cache.frame("red.png"), red);
}

TEST_F(SpriteFrameTest, ALaterAtlasReplacesAFrameOfTheSameName) {
    ASSERT_TRUE(root_.writePng("other.png", 3, 3, std::vector<Rgba>(9, {0, 255, 0, 255})));
    // The rectangle starts at (1, 1) and is 2 wide and high, so it ends exactly on the edge of the
    // 3 x 3 image and is still accepted.
    root_.writeText("other.plist", atlas("other.png", frameEntry("red.png", 1, 1, 2, 2)));
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    ASSERT_TRUE(cache.addAtlas("game.plist"));
    Log::startCapture();
    ASSERT_TRUE(cache.addAtlas("other.plist"));
    const std::string logged = Log::stopCapture();
    EXPECT_NE(logged.find("frame \"red.png\" of \"other.plist\" replaces"), std::string::npos) << logged;
    EXPECT_EQ(cache.frame("red.png")->texture(), TextureCache::shared().get("other.png"));
    EXPECT_EQ(cache.frame("red.png")->pixelRect(), Rect(1, 1, 2, 2));
    // Replacement goes frame by frame: names the later atlas does not mention keep their old
    // frame.
    EXPECT_NE(cache.frame("blue.png"), nullptr);
}

TEST_F(SpriteFrameTest, ImageIsFoundBesideAnAtlasInASubfolder) {
    ASSERT_TRUE(root_.writePng("ui/menu.png", 2, 2, std::vector<Rgba>(4, {9, 9, 9, 255})));
    // The atlas says only "menu.png", which is looked up in the atlas's own folder and cached as
    // "ui/menu.png". The frame's name gets no folder in front.
    root_.writeText("ui/menu.plist", atlas("menu.png", frameEntry("play.png", 0, 0, 2, 2)));
    ASSERT_TRUE(SpriteFrameCache::shared().addAtlas("ui/menu.plist"));
    EXPECT_EQ(SpriteFrameCache::shared().frame("play.png")->texture(), TextureCache::shared().get("ui/menu.png"));
}

TEST_F(SpriteFrameTest, BrokenAtlasesFailWithALogLine) {
    root_.writeText("noimage.plist", atlas("gone.png", frameEntry("x.png", 0, 0, 1, 1)));
    root_.writeText("noframes.plist", "<plist><dict><key>image</key><string>game.png</string></dict></plist>");
    root_.writeText("broken.plist", "<plist><dict>");
    struct Case {
        const char* atlas;
        const char* logged;
    };
    // The cases fail at different stages: no file, a file that does not parse, a parsed one
    // without frames although its image exists, and a complete one whose image is missing.
    const Case cases[] = {
        {"absent.plist", "SpriteFrameCache: cannot load atlas \"absent.plist\""},
        {"broken.plist", "SpriteFrameCache: cannot load atlas \"broken.plist\""},
        {"noframes.plist", "SpriteFrameCache: atlas \"noframes.plist\" lacks"},
        {"noimage.plist", "SpriteFrameCache: atlas \"noimage.plist\" has no image \"gone.png\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atlas);
        Log::startCapture();
        EXPECT_FALSE(SpriteFrameCache::shared().addAtlas(c.atlas));
        const std::string logged = Log::stopCapture();
        EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        // A failed atlas must not be remembered as loaded, or a later attempt would be taken for a
        // repeat and succeed without any frames.
        EXPECT_FALSE(SpriteFrameCache::shared().hasAtlas(c.atlas));
    }
    EXPECT_EQ(SpriteFrameCache::shared().frame("x.png"), nullptr);
}

TEST_F(SpriteFrameTest, FramesOutsideTheImageOrWithoutSizeAreSkipped) {
    root_.writeText("odd.plist",
                    atlas("game.png", frameEntry("ok.png", 0, 0, 4, 2) + frameEntry("wide.png", 2, 0, 3, 2) +
                                          frameEntry("flat.png", 0, 0, 2, 0) +
                                          "<key>bare.png</key><dict><key>x</key><integer>0</integer></dict>"));
    // In the 4 x 2 image "ok.png" fills the whole area and is allowed, "wide.png" ends at 2 + 3 =
    // 5, past the width of 4, "flat.png" has no height and "bare.png" gives no size. One bad frame
    // does not fail the atlas, so addAtlas still returns true.
    Log::startCapture();
    EXPECT_TRUE(SpriteFrameCache::shared().addAtlas("odd.plist"));
    const std::string logged = Log::stopCapture();
    EXPECT_NE(SpriteFrameCache::shared().frame("ok.png"), nullptr);
    for (const char* name : {"wide.png", "flat.png", "bare.png"}) {
        EXPECT_EQ(SpriteFrameCache::shared().frame(name), nullptr) << name;
        EXPECT_NE(logged.find(std::string("frame \"") + name + "\""), std::string::npos) << logged;
    }
}

TEST_F(SpriteFrameTest, ClearForgetsFramesAndAtlases) {
    ASSERT_TRUE(SpriteFrameCache::shared().addAtlas("game.plist"));
    // The cache owns the frame it hands out, so the Ref adds a reference here and no release()
    // follows, unlike with an object made by new.
    Ref<SpriteFrame> kept = SpriteFrameCache::shared().frame("red.png");
    SpriteFrameCache::shared().clear();
    EXPECT_FALSE(SpriteFrameCache::shared().hasAtlas("game.plist"));
    EXPECT_EQ(SpriteFrameCache::shared().frame("red.png"), nullptr);
    EXPECT_EQ(kept->pixelRect(), Rect(0, 0, 2, 2)) << "a frame someone holds outlives the cache";
    EXPECT_TRUE(SpriteFrameCache::shared().addAtlas("game.plist"));
}
