/*
 * Checks which glyphs a font lacks, how text is measured and drawn, and what happens when the
 * named font is not there. The tests link system fonts into a temporary asset root under names of
 * their choosing and then ask the shared Fonts object for them by name without extension. Because
 * that object outlives each test, the fixture closes its fonts on both sides.
 */
#include "engine/render/Fonts.h"

#include <gtest/gtest.h>

#include "TempAssetRoot.h"
#include "engine/system/Log.h"

using namespace eng;
using testing_support::TempAssetRoot;

namespace {

const char* const kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* const kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontsTest : public ::testing::Test {
protected:
    // Closing before as well as after keeps a font opened by earlier code from answering for a
    // name this test links to another file. TearDown runs before root_ is destroyed, so the fonts
    // close while their directory is still there.
    void SetUp() override { Fonts::shared().closeAll(); }
    void TearDown() override { Fonts::shared().closeAll(); }

    TempAssetRoot root_;
};

// Pixels with any coverage.
int inkedPixels(const Texture& t) {
    // Alpha is the fourth byte of each RGBA pixel, so the walk visits bytes 3, 7, 11 and so on,
    // and each comparison adds 0 or 1.
    int n = 0;
    for (std::size_t i = 3; i < t.rgba().size(); i += 4) n += t.rgba()[i] > 0;
    return n;
}

}  // namespace

TEST_F(FontsTest, MissingGlyphsNamesEachCharacterTheFontLacksOnce) {
    root_.link("fonts/Basic.ttf", kLatinFont);
    struct Case {
        const char* text;
        std::u32string missing;
    };
    // The second text has eight characters but seven are expected, because the repeated first one
    // is reported once, at its first place. In the third, a and b exist in the font and only the
    // repeated character is left.
    const Case cases[] = {
        {"Hello, 120 s!", U""},
        {"是否退出游戏？是", U"是否退出游戏？"},
        {"a\U00020000b\U00020000", U"\U00020000"},  // four-byte UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Fonts::shared().missingGlyphs("Basic", c.text), c.missing);
    }
    Fonts::shared().closeAll();
    // Basic.ttf is still linked, so an empty result also shows that the name picked the right
    // file: the Latin font would have reported these characters.
    root_.link("fonts/Arial.ttc", kCjkFont);
    EXPECT_EQ(Fonts::shared().missingGlyphs("Arial", "是否退出游戏？"), U"");
}

TEST_F(FontsTest, MeasuresLatinAndChineseText) {
    root_.link("fonts/Arial.ttc", kCjkFont);
    Log::startCapture();
    const Size hello = Fonts::shared().measure("Arial", 30, "Hello");
    // At size 30, seven glyphs of one em come to about 210, well above the 144 demanded below.
    const Size chinese = Fonts::shared().measure("Arial", 30, "是否退出游戏？");
    const Size empty = Fonts::shared().measure("Arial", 30, "");
    const Size bigger = Fonts::shared().measure("Arial", 60, "Hello");
    EXPECT_EQ(Log::stopCapture(), "") << "the named font exists: no fallback";

    EXPECT_GT(hello.width, 0);
    EXPECT_GT(hello.height, 0);
    // Seven full-width glyphs are each about one em wide.
    EXPECT_GT(chinese.width, 6 * 30 * 0.8f);
    EXPECT_EQ(empty.width, 0);
    // Empty text has no width but keeps the line height.
    EXPECT_EQ(empty.height, hello.height);
    // Doubling the size should about double the width; 1.8 leaves room for rounding.
    EXPECT_GT(bigger.width, hello.width * 1.8f);
}

TEST_F(FontsTest, RendersWhiteTextOnTransparentPixels) {
    root_.link("fonts/Arial.ttc", kCjkFont);
    Texture* t = Fonts::shared().render("Arial", 30, "是否退出游戏？");
    ASSERT_NE(t, nullptr);
    const Size measured = Fonts::shared().measure("Arial", 30, "是否退出游戏？");
    EXPECT_EQ(t->size(), measured);
    EXPECT_GT(inkedPixels(*t), 200) << "the CJK glyphs drew";
    for (std::size_t i = 0; i < t->rgba().size(); i += 4) {
        // Colour is checked only where something was drawn. Partly covered edge pixels must be
        // full white too, so coverage lives in alpha alone and is not multiplied into the colour.
        if (t->rgba()[i + 3] == 0) continue;
        ASSERT_EQ(t->rgba()[i], 255);
        ASSERT_EQ(t->rgba()[i + 1], 255);
        ASSERT_EQ(t->rgba()[i + 2], 255);
    }
    EXPECT_EQ(t->refCount(), 1u) << "the caller owns the one reference";
    t->release();

    Texture* blank = Fonts::shared().render("Arial", 30, "");
    ASSERT_NE(blank, nullptr);
    // The texture is one pixel wide although measure gives width 0 for the same text.
    EXPECT_EQ(blank->width(), 1);
    EXPECT_EQ(static_cast<float>(blank->height()), measured.height);
    EXPECT_EQ(inkedPixels(*blank), 0);
    blank->release();
}

TEST_F(FontsTest, FallsBackToTheFirstFontFileLoggingOnce) {
    root_.link("fonts/Zed.ttc", kCjkFont);
    // Zed.ttc is linked first, yet the expected log names Basic.ttf, which comes first by name.
    root_.link("fonts/Basic.ttf", kLatinFont);
    root_.writeText("fonts/readme.txt", "not a font");
    Log::startCapture();
    const Size first = Fonts::shared().measure("Arial", 24, "abc");
    const Size again = Fonts::shared().measure("Arial", 24, "abc");
    Texture* t = Fonts::shared().render("Arial", 24, "abc");
    const std::string logged = Log::stopCapture();
    // Three calls fall back, but the exact comparison allows one line in total.
    EXPECT_EQ(logged, "Fonts: no font \"Arial\", using \"fonts/Basic.ttf\"\n");
    EXPECT_GT(first.width, 0);
    EXPECT_EQ(first, again);
    ASSERT_NE(t, nullptr);
    t->release();
}

TEST_F(FontsTest, NoFontAtAllGivesNullAndALogLine) {
    // Nothing is linked here, so there is no file to fall back to; render answers with null and
    // measure with zero width.
    Log::startCapture();
    EXPECT_EQ(Fonts::shared().render("Arial", 24, "abc"), nullptr);
    EXPECT_EQ(Fonts::shared().measure("Arial", 24, "abc").width, 0);
    const std::string logged = Log::stopCapture();
    EXPECT_NE(logged.find("Fonts: no font file in"), std::string::npos) << logged;
}
