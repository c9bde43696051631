// A scene of atlas sprites, TrueType text (Latin and Chinese) and
// character-map labels, drawn headless through the offscreen renderer.
// The picture is kept next to the assets (test-scene.png) for a look.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TempAssetRoot.h"
#include "support/Stage.h"

using namespace eng;
using testing_support::PngPixels;
using testing_support::Rgba;

namespace {

class TestSceneShot : public testing_support::Stage {};

// Plain average of the three channels, rounded down and ignoring alpha: white gives 255, and the
// scene's background of 20, 30, 60 gives 36.
int brightness(const Rgba& p) { return (p.r + p.g + p.b) / 3; }

// Pixels of the box (design units) that stand out from the flat background colour.
int inked(const PngPixels& png, Rect box, const Rgba& background) {
    // The box edges are cut to whole pixels and the upper edges are left out, so an 80 x 80 cell
    // looks at exactly 6400 pixels.
    int count = 0;
    for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y) {
        for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x) {
            // Design y grows upwards while picture rows count down from the top, so y 760 is read
            // from row 199 of the 960 rows.
            const Rgba p = png.at(x, 959 - y);
            // The differences of the three channels are added up, so faint blended edges do not
            // count, while white on this background differs by 655.
            if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 60)
                ++count;
        }
    }
    return count;
}

TEST_F(TestSceneShot, AtlasSpritesTextAndCharacterMapsAppearWhereTheyStand) {
    ASSERT_TRUE(SpriteFrameCache::shared().addAtlas("game.plist"));
    Scene* s = scene();
    s->addChild(ColorLayer::create(Color3(20, 30, 60), 255));
    for (int i = 0; i < 5; ++i) {
        Sprite* block = Sprite::createWithSpriteFrameName("g_" + std::to_string(i + 1) + "_block.png");
        block->setAnchorPoint({0, 0});
        // With the anchor at the lower-left corner, the blocks start at x 40, 152, 264, 376 and
        // 488, and the cells checked below reuse the same numbers.
        block->setPosition(40 + 112.0f * i, 760);
        s->addChild(block);
    }
    Sprite* shape = Sprite::createWithSpriteFrameName("g_els_6.png");
    shape->setPosition(320, 640);
    s->addChild(shape);
    TextLabel* english = TextLabel::create("Blockrise headless shot", "Arial", 32);
    english->setPosition(320, 520);
    s->addChild(english);
    TextLabel* chinese = TextLabel::create("是否退出游戏？", "Arial", 40);
    chinese->setPosition(320, 440);
    s->addChild(chinese);
    // In ASCII the colon comes right after '9', ten places past the '0' passed here, so it can
    // follow the digits in one strip.
    CharMapLabel* clock = CharMapLabel::create("12:34", "g_num.png", 24, 48, '0');
    clock->setPosition(260, 320);
    s->addChild(clock);
    CharMapLabel* points = CharMapLabel::create(":20", "g_num_c.png", 45, 75, '0');
    points->setPosition(250, 180);
    s->addChild(points);
    frames(1);

    auto renderer = SdlRenderer::offscreen(640, 960);
    ASSERT_TRUE(renderer);
    Director::shared().drawInto(*renderer);
    const std::string file = (std::filesystem::path(BLOCKRISE_ASSET_DIR).parent_path() / "test-scene.png").string();
    ASSERT_TRUE(renderer->writePng(file));
    // The checks read the file back instead of the renderer's memory, so they cover the PNG
    // writing too.
    PngPixels png(file);
    ASSERT_TRUE(png.loaded());
    ASSERT_EQ(png.width(), 640);
    ASSERT_EQ(png.height(), 960);

    // This point near the top left lies outside all the sprites and labels, so it shows the bare
    // colour layer.
    const Rgba background = png.at(5, 5);
    EXPECT_EQ(background.r, 20);
    // Each block fills its 80 x 80 cell, and the five colours differ.
    std::vector<Rgba> centres;
    for (int i = 0; i < 5; ++i) {
        const Rect cell(40 + 112.0f * i, 760, 80, 80);
        // At least nine tenths of the cell, more than 5760 of 6400 pixels, must differ from the
        // background.
        EXPECT_GT(inked(png, cell, background), 80 * 80 * 9 / 10) << "block " << i + 1;
        // Row 159 is design y 800, the middle of a cell that spans 760 to 840.
        centres.push_back(png.at(static_cast<int>(cell.minX()) + 40, 959 - 800));
    }
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b) {
            const int d = std::abs(centres[a].r - centres[b].r) + std::abs(centres[a].g - centres[b].g) +
                          std::abs(centres[a].b - centres[b].b);
            EXPECT_GT(d, 60) << "blocks " << a + 1 << " and " << b + 1 << " look alike";
        }
    EXPECT_GT(inked(png, shape->worldBox(), background), 500);
    // Text is white ink on the dark background; the Chinese line has real glyphs.
    EXPECT_GT(inked(png, english->worldBox(), background), 300);
    EXPECT_GT(inked(png, chinese->worldBox(), background), 600);
    // Seven full-width characters at size 40 would take about 280 units, so 200 leaves room for
    // narrower spacing.
    EXPECT_GT(chinese->getContentSize().width, 200.0f);
    int white = 0;
    const Rect c = chinese->worldBox();
    // Walks a single row through the middle of the label and counts only nearly white pixels, so
    // strokes must really cross it.
    for (int x = static_cast<int>(c.minX()); x < static_cast<int>(c.maxX()); ++x)
        white += brightness(png.at(x, 959 - static_cast<int>(c.minY() + c.size.height / 2))) > 200 ? 1 : 0;
    EXPECT_GT(white, 10);
    // Character maps: one cell per character, each with ink.
    EXPECT_EQ(clock->getContentSize(), Size(5 * 24, 48));
    // The label is given no anchor, so these boxes hold only while its position means its
    // lower-left corner; the last cell runs from x 356 to 380.
    for (int i = 0; i < 5; ++i) {
        EXPECT_GT(inked(png, Rect(260 + 24.0f * i, 320, 24, 48), background), 40) << "clock glyph " << i;
    }
    EXPECT_EQ(points->getContentSize(), Size(3 * 45, 75));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(inked(png, Rect(250 + 45.0f * i, 180, 45, 75), background), 100) << "score glyph " << i;
    }
}

}  // namespace
