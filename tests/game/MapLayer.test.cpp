/*
 * Checks the level map: how the map file becomes buttons, which levels are open, how the picture
 * scrolls and how the map answers touches. A test usually writes its own map file and the stored
 * progress, and only then creates the layer, which reads both while it is built. File positions
 * count y from the top of a 1361 x 1829 picture, whereas the layer counts from the bottom. The
 * screen shows 640 x 960 of it, so scrolling runs from 0 to -721 and -869. Tests that need level
 * scenes or offers use the whole level-play scene; the others put the map on a plain one.
 */
#include "MapLayer.h"
#include "MapProgressMarks.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppEntry.h"
#include "GameScene.h"
#include "GiftLayer.h"
#include "MainMenuScene.h"
#include "PersonalAudioEngine.h"
#include "engine/core/Sprite.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/SpriteFrame.h"
#include "engine/system/Log.h"
#include "support/GameStage.h"

using namespace eng;
using testing_support::centreOf;
using testing_support::findAll;
using testing_support::findPicture;
namespace fs = std::filesystem;

namespace {

// A map file with one level per point, in file coordinates (y from the top edge 1829).
std::string mapFile(const std::vector<Vec2>& points) {
    // Coordinates are cut to whole numbers. They are written as given, so the caller supplies file
    // coordinates: for a button at map height 129 it passes y 1700.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map>\n";
    for (Vec2 p : points) {
        xml += "  <level x=\"" + std::to_string(static_cast<int>(p.x)) + "\" y=\"" +
               std::to_string(static_cast<int>(p.y)) + "\"/>\n";
    }
    return xml + "</map>\n";
}

// `count` levels in rows of ten, well apart, all on the first screen.
std::string gridMap(int count) {
    // Counted from the bottom, row r stands at 40 + 80r, so level index 99 lies at (590, 760),
    // inside the 640 x 960 screen. The outermost points stay at least 36 units from the picture's
    // edges, so no button is moved in and the positions remain as written.
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) points.push_back({50.0f + 60 * (i % 10), 1789.0f - 80 * (i / 10)});
    return mapFile(points);
}

class MapLayerTest : public testing_support::GameStage {
protected:
    // The level-play scene's atlas, which the map's progress marks draw from
    // (in the game the map lives on that scene).
    void SetUp() override {
        GameStage::SetUp();
        SpriteFrameCache::shared().addAtlas("game.plist");
    }
    void TearDown() override {
        // The asset root is static, so it goes back to the real directory before the temporary one
        // is deleted. Otherwise later loads would look in a directory that no longer exists.
        AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
        GameStage::TearDown();
        std::error_code ignored;
        // The path stays empty in tests that used the shipped map. Deleting removes the links and
        // not the assets they point to, and a failure here is ignored so that it cannot fail the
        // test.
        if (!mapAssets_.empty()) fs::remove_all(mapAssets_, ignored);
    }

    // Every generated asset, seen through links, with this map file instead of the shipped one.
    void useMapFile(const std::string& xml) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two runs of the suite (two builds, two checkouts) apart.
        const fs::path dir = fs::temp_directory_path() / "blockrise-tests" / "map-assets" /
                             (std::string(info->name()) + "." + std::to_string(getpid()));
        mapAssets_ = dir;
        // A test that loops over several map files gets the same path each time, so the earlier
        // content has to go before the links are made again.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(BLOCKRISE_ASSET_DIR)) {
            // The shipped map is left out of the links. Linking it and then writing to that name
            // would write through the link into the real asset.
            if (entry.path().filename() == "map_data.xml") continue;
            fs::create_symlink(entry.path(), dir / entry.path().filename());
        }
        // An empty text writes nothing at all, which makes this the case of an absent file. The
        // stream is a temporary and closes at the end of the statement, so the content is on disk
        // before the root changes.
        if (!xml.empty()) std::ofstream(dir / "map_data.xml") << xml;
        AssetFiles::setRoot(dir.string());
    }

    fs::path mapAssets_;

    // A map on stage in a plain scene.
    MapLayer* showMap() {
        // The layer reads the map file and the stored progress here, so both must be in place
        // before the call.
        MapLayer* map = MapLayer::create();
        EXPECT_NE(map, nullptr);
        scene()->addChild(map);
        frames(1);
        return map;
    }

    // The index counts from 0, so button(map, 3) is the one numbered 4 on the map.
    static SpriteMenuItem* button(MapLayer* map, int i) {
        return dynamic_cast<SpriteMenuItem*>(map->getLevelItems()[i]);
    }

    // The digit sprites of the number layer as "frame@x,y/anchor" texts.
    static std::vector<std::string> digits(MapLayer* map) {
        // A text such as "u_map_1.png@50,40/0.5,0.5" carries picture, position and anchor, so one
        // comparison covers all three. Positions are cut to whole numbers and anchors to one
        // decimal. The order is that of the children, which the callers use to find a level's
        // digits.
        std::vector<std::string> out;
        for (Node* n : map->getNumberLayer()->getChildren()) {
            auto* s = dynamic_cast<Sprite*>(n);
            out.push_back(s->getPictureName() + "@" + std::to_string(static_cast<int>(s->getPosition().x)) + "," +
                          std::to_string(static_cast<int>(s->getPosition().y)) + "/" +
                          std::to_string(s->getAnchorPoint().x).substr(0, 3) + "," +
                          std::to_string(s->getAnchorPoint().y).substr(0, 3));
            EXPECT_EQ(s->getZOrder(), 1);
        }
        return out;
    }
};

TEST_F(MapLayerTest, MapFileChildrenBecomeLevelsWithYCountedFromTheTop) {
    useMapFile(R"(<?xml version="1.0" encoding="UTF-8"?>
<anything>
  <!-- a comment is no level -->
  <level x="320" y="1700"/>
  <spot name="two" y="29" x="10"><inner x="1" y="1"/></spot>
  <level x="77"/>
  <level y="1829" extra="5"/>
  <level/>
</anything>
)");
    Log::startCapture();
    MapLayer* map = showMap();
    const std::string logged = Log::stopCapture();
    // Five is the number of elements directly below the root: their names do not matter, and
    // neither the comment nor the nested element counts.
    EXPECT_NE(logged.find("mData count-5\n"), std::string::npos) << logged;

    // Map coordinates, y upwards. File y 1700 gives 1829 - 1700 = 129, and (10, 29) gives (10,
    // 1800), moved in to (36, 1793). A level without a y ends at the bottom edge with 36, not at
    // the top.
    struct Expected {
        int x, y;
    };
    // As read, then moved in where a 72 x 72 button would reach past the map's edge.
    const std::vector<Expected> expected = {{320, 129}, {36, 1793}, {77, 36}, {36, 36}, {36, 36}};
    ASSERT_EQ(map->getMapItems().size(), expected.size());
    ASSERT_EQ(map->getLevelItems().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(map->getMapItems()[i]->getX(), expected[i].x);
        EXPECT_EQ(map->getMapItems()[i]->getY(), expected[i].y);
        MenuItem* b = map->getLevelItems()[i];
        EXPECT_EQ(b->getPosition(), Vec2(static_cast<float>(expected[i].x), static_cast<float>(expected[i].y)));
        // The tag repeats the level's index, in the order of the file.
        EXPECT_EQ(b->getTag(), static_cast<int>(i));
        EXPECT_EQ(b->getParent(), map->getLevelMenu());
    }
}

TEST_F(MapLayerTest, AMapWithoutLevelsGetsABuiltInRoadForEveryLevel) {
    // The five ways to have no levels: an empty root, a self-closed one, no file, a file cut off
    // in the middle and bytes that are not XML. Each asks for a different number of levels, so the
    // road's length must follow the argument.
    const struct {
        std::string xml;
        int levels;
    } cases[] = {{"<map></map>", 100}, {"<map/>", 3}, {"", 12}, {"<map><level x=", 7}, {"\xff\xfe<map/>", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        useMapFile(c.xml);
        SettingsStore::shared().setInt("cur_lv", 1);
        Log::startCapture();
        MapLayer* map = MapLayer::create(c.levels);
        const std::string logged = Log::stopCapture();
        ASSERT_NE(map, nullptr);
        EXPECT_NE(logged.find("ERROR MapLayer::loadMapData: no level positions in \"map_data.xml\"; using a built-in "
                              "road for " +
                              std::to_string(c.levels) + " levels"),
                  std::string::npos)
            << logged;
        ASSERT_EQ(map->getLevelItems().size(), static_cast<std::size_t>(c.levels));
        // Stored progress is limited to the last level: the one-level map gives min(1, 0) = 0, the
        // others keep 1.
        EXPECT_EQ(MapLayer::curLevel, std::min(1, c.levels - 1));
        EXPECT_TRUE(button(map, 0)->isEnabled());
        // Every button inside the map and apart from the others.
        for (int i = 0; i < c.levels; ++i) {
            const Vec2 p = map->getLevelItems()[i]->getPosition();
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, 1361);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, 1829);
            // Comparing with the earlier buttons is enough, since each pair is met once.
            for (int j = 0; j < i; ++j) EXPECT_NE(map->getLevelItems()[j]->getPosition(), p) << i << " " << j;
        }
    }
}

TEST_F(MapLayerTest, OddPositionsAndProgressAreKeptOnTheMap) {
    // The extremes of a 32-bit integer, and one number beyond them, in both directions. They must
    // end at the nearest edge of the picture without wrapping round.
    useMapFile(R"(<map><level x="-2147483648" y="-2147483648"/><level x="99999999999" y="2147483647"/></map>)");
    SettingsStore::shared().setInt("cur_lv", -5);
    Log::startCapture();
    MapLayer* map = MapLayer::create();
    const std::string logged = Log::stopCapture();
    ASSERT_EQ(map->getMapItems().size(), 2u);
    // Read into the map picture, then moved in until the whole button fits (72 x 72).
    EXPECT_EQ(map->getMapItems()[0]->getX(), 36);
    // File y -2147483648 is read as 0, the top edge, which is 1829 in map coordinates. The 72-unit
    // button needs 36 units of room, hence 1793.
    EXPECT_EQ(map->getMapItems()[0]->getY(), 1793);
    EXPECT_EQ(map->getMapItems()[1]->getX(), 1325);
    EXPECT_EQ(map->getMapItems()[1]->getY(), 36);
    EXPECT_NE(logged.find("map_data.xml y=-2147483648 is outside 0..1829; read as 0"), std::string::npos) << logged;
    EXPECT_NE(logged.find("MapLayer: level 1 at (1361, 0) does not fit on the map; moved to (1325, 36)"),
              std::string::npos)
        << logged;
    // With two levels the valid progress runs from 0 to 1, so -5 becomes 0 and just the first
    // button is open.
    EXPECT_NE(logged.find("cur_lv=-5 is outside 0..1; read as 0"), std::string::npos) << logged;
    EXPECT_EQ(MapLayer::curLevel, 0);
    EXPECT_TRUE(button(map, 0)->isEnabled());
    EXPECT_FALSE(button(map, 1)->isEnabled());
}

// The map scrolls over its picture and no further: a button at the picture's
// edge was cut by the screen wherever the map stood. Every button, the
// shipped map's included, can be scrolled to where it shows whole.
TEST_F(MapLayerTest, EveryButtonCanBeScrolledFullyOnScreen) {
    // File coordinates on or near the edges and in three corners, where a button centred on the
    // point would reach past the picture.
    const std::vector<Vec2> edges = {{1361, 900}, {1340, 1829}, {0, 0}, {700, 1829}, {1361, 0}};
    for (const bool shipped : {false, true}) {
        SCOPED_TRACE(shipped ? "shipped map" : "map at the edges");
        if (!shipped) useMapFile(mapFile(edges));
        MapLayer* map = MapLayer::create();
        ASSERT_NE(map, nullptr);
        for (std::size_t i = 0; i < map->getLevelItems().size(); ++i) {
            SCOPED_TRACE(i);
            const Rect box = map->getLevelItems()[i]->boundingBox();  // in map coordinates
            // The scroll that brings the button nearest the screen's middle, within the clamps.
            const float sx = std::clamp(320 - (box.minX() + box.maxX()) / 2, -721.0f, 0.0f);
            // For a button moved in to y 1793 the wish is 480 - 1793 = -1313, which the clamp cuts
            // to -869. Its upper edge at 1829 then shows at 960, just on the screen.
            const float sy = std::clamp(480 - (box.minY() + box.maxY()) / 2, -869.0f, 0.0f);
            EXPECT_GE(box.minX() + sx, 0);
            EXPECT_LE(box.maxX() + sx, 640);
            EXPECT_GE(box.minY() + sy, 0);
            EXPECT_LE(box.maxY() + sy, 960);
        }
        // The second round reads the shipped map, so the temporary root set by the first has to be
        // undone here.
        AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
    }
}

TEST_F(MapLayerTest, LayoutOfTheFixedParts) {
    MapLayer* map = showMap();
    // The order of the children is also the drawing order among equals, so a new child in the
    // wrong place shows up as a failure here.
    const std::vector<Node*> children = map->getChildren();
    ASSERT_EQ(children.size(), 6u);
    EXPECT_EQ(children[0], map->getBackground());
    EXPECT_EQ(children[1], map->getRoad());
    EXPECT_EQ(children[2], map->getLevelMenu());
    EXPECT_EQ(children[3], map->getNumberLayer()) << "numbers draw above the buttons";
    EXPECT_EQ(children[4], map->getProgressMarks()) << "stars and marker above the numbers";
    Node* fixedMenu = children[5];  // the back and gift buttons draw above the scrolling parts
    EXPECT_EQ(map->getBackground()->getPictureName(), "u_map_bg.png");
    EXPECT_EQ(map->getRoad()->getPictureName(), "u_map_rode.png");
    // Both pictures hang by their lower left corner from the origin, so a road position of (-50,
    // -100) means that the map is scrolled by just that much.
    for (Node* n : {static_cast<Node*>(map->getBackground()), static_cast<Node*>(map->getRoad())}) {
        EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 0));
        EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    }
    EXPECT_EQ(map->getNumberLayer()->getZOrder(), 1);

    Node* back = findPicture(map, "com_back.png");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPosition(), Vec2(40, 920));
    EXPECT_EQ(back->getParent(), fixedMenu);

    struct Gift {
        int kind;
        const char* picture;
        float y;
    };
    // The gift kinds that have a button on the map, one below the other and 70 units apart.
    for (const Gift& g : {Gift{5, "gift_luckly.png", 830}, Gift{6, "gift_favorable.png", 760}}) {
        MenuItem* item = map->getNowItem(g.kind);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item, findPicture(map, g.picture));
        EXPECT_EQ(item->getPosition(), Vec2(40, g.y));
        EXPECT_FLOAT_EQ(item->getScale(), 0.8f);
        EXPECT_EQ(item->getTag(), g.kind);
        EXPECT_EQ(item->getZOrder(), 50);
        EXPECT_EQ(item->getParent(), fixedMenu);
    }
    // The kinds next to 5 and 6 have no button, and asking for them gives null.
    EXPECT_EQ(map->getNowItem(4), nullptr);
    EXPECT_EQ(map->getNowItem(7), nullptr);
}

TEST_F(MapLayerTest, BoughtPacksHaveNoButton) {
    SettingsStore::shared().setBool("gift_favorable", true);
    MapLayer* map = showMap();
    EXPECT_EQ(map->getNowItem(6), nullptr);
    EXPECT_EQ(findPicture(map, "gift_favorable.png"), nullptr);
    ASSERT_NE(map->getNowItem(5), nullptr);
    EXPECT_EQ(map->getNowItem(5)->getPosition(), Vec2(40, 830));

    // Without the lucky pack the favourable one takes the top place: no gap.
    SettingsStore::shared().setBool("gift_favorable", false);
    // Each change of the purchase flags is followed by a new map, so the check does not depend on
    // an existing one updating itself.
    SettingsStore::shared().setBool("gift_luckly", true);
    MapLayer* withoutLucky = MapLayer::create();
    ASSERT_NE(withoutLucky->getNowItem(6), nullptr);
    EXPECT_EQ(withoutLucky->getNowItem(6)->getPosition(), Vec2(40, 830));

    // With both packs bought, the back button has to remain.
    SettingsStore::shared().setBool("gift_favorable", true);
    MapLayer* later = MapLayer::create();
    EXPECT_EQ(later->getNowItem(5), nullptr);
    EXPECT_EQ(findPicture(later, "gift_luckly.png"), nullptr);
    EXPECT_NE(findPicture(later, "com_back.png"), nullptr);
}

TEST_F(MapLayerTest, OnlyLevelsUpToCurLvAreOpen) {
    // The stored value is the index of the highest open level, so the number of open levels is one
    // more: 30 stored means 31 open. Nothing stored counts as 0.
    struct Case {
        int stored;  // -1: never written
        int open;
    };
    for (const Case& c : {Case{-1, 1}, Case{30, 31}}) {
        SCOPED_TRACE(c.stored);
        if (c.stored >= 0) SettingsStore::shared().setInt("cur_lv", c.stored);
        MapLayer* map = MapLayer::create();
        ASSERT_GE(map->getLevelItems().size(), 100u);
        EXPECT_EQ(MapLayer::curLevel, c.open - 1);
        for (int i = 0; i < static_cast<int>(map->getLevelItems().size()); ++i) {
            SpriteMenuItem* b = button(map, i);
            // The picture changes every 25 levels, and a locked level shows the black one whatever
            // its group.
            const char* group = i < 25   ? "u_map_blue.png"
                                : i < 50 ? "u_map_gray.png"
                                : i < 75 ? "u_map_orange.png"
                                         : "u_map_purple.png";
            EXPECT_EQ(b->getNormalImage()->getPictureName(), group) << i;
            EXPECT_EQ(b->getSelectedImage()->getPictureName(), group) << i;
            EXPECT_EQ(b->getDisabledImage()->getPictureName(), "u_map_black.png") << i;
            const bool open = i < c.open;
            EXPECT_EQ(b->isEnabled(), open) << i;
            // The item keeps its normal and disabled pictures together and shows one of them, so
            // both are checked against the open state.
            EXPECT_EQ(b->getNormalImage()->isVisible(), open) << i;
            EXPECT_EQ(b->getDisabledImage()->isVisible(), !open) << i;
        }
        // One digit for levels 1 to 9, two for 10 to 31.
        const std::size_t expectedDigits = c.open <= 9 ? c.open : 9 + 2 * (c.open - 9);
        // Only open levels have digits in this layer. For 31 open levels that is 9 + 2 * 22 = 53.
        EXPECT_EQ(map->getNumberLayer()->getChildren().size(), expectedDigits);
    }
}

TEST_F(MapLayerTest, NumbersOfOneTwoAndThreeDigitsSitAroundTheLevelPoint) {
    useMapFile(gridMap(100));
    // Index 99 is the last of the hundred levels, so all are open and all their digits are in the
    // number layer.
    SettingsStore::shared().setInt("cur_lv", 99);
    MapLayer* map = MapLayer::create();
    ASSERT_EQ(map->getLevelItems().size(), 100u);
    const std::vector<std::string> all = digits(map);
    // Nine single digits, ninety levels with two and one with three: 9 + 180 + 3 = 192 sprites.
    ASSERT_EQ(all.size(), 9u + 2 * 90 + 3);

    auto at = [&](int level) { return map->getMapItems()[level]; };
    const std::string one = "@" + std::to_string(at(0)->getX()) + "," + std::to_string(at(0)->getY());
    EXPECT_EQ(all[0], "u_map_1.png" + one + "/0.5,0.5");

    // Level 10 (index 9): the 1 ends at x, the 0 starts there.
    const std::string ten = "@" + std::to_string(at(9)->getX()) + "," + std::to_string(at(9)->getY());
    // Levels 1 to 9 take the first nine places, so level 10 starts at index 9. Anchor x 1.0 puts
    // the right edge of the 1 on the level's point, and 0.0 puts the left edge of the 0 there.
    EXPECT_EQ(all[9], "u_map_1.png" + ten + "/1.0,0.5");
    EXPECT_EQ(all[10], "u_map_0.png" + ten + "/0.0,0.5");

    // Level 100 (index 99): the middle 0 centred, the last 0 to its right, the 1 to its left.
    Sprite* middle = dynamic_cast<Sprite*>(map->getNumberLayer()->getChildren()[all.size() - 3]);
    // Half the width is cut to a whole number because digits() cuts the positions in the same way.
    const int half = static_cast<int>(middle->getContentSize().width / 2);
    ASSERT_GT(half, 0);
    const int x = at(99)->getX();
    const std::string y = "," + std::to_string(at(99)->getY());
    // The three digits of level 100 come last in the list, in the order in which they are added:
    // middle, last, first.
    EXPECT_EQ(all[all.size() - 3], "u_map_0.png@" + std::to_string(x) + y + "/0.5,0.5");
    EXPECT_EQ(all[all.size() - 2], "u_map_0.png@" + std::to_string(x + half) + y + "/0.0,0.5");
    EXPECT_EQ(all[all.size() - 1], "u_map_1.png@" + std::to_string(x - half) + y + "/1.0,0.5");
}

TEST_F(MapLayerTest, DraggingScrollsWithinTheClampsAndTheBackgroundFollowsSlower) {
    useMapFile(mapFile({{600, 1700}}));  // one button at (600, 129), out of the way
    MapLayer* map = showMap();
    // Buttons, road, numbers and marks must share one offset, or the numbers would slide off their
    // buttons. The background covers 360 while they cover 721, and 64 while they cover 869, so
    // both reach their ends together: at full scroll it stands at (-360, -64).
    auto expectAt = [&](float x, float y) {
        EXPECT_EQ(map->getLevelMenu()->getPosition(), Vec2(x, y));
        EXPECT_EQ(map->getRoad()->getPosition(), Vec2(x, y));
        EXPECT_EQ(map->getNumberLayer()->getPosition(), Vec2(x, y));
        EXPECT_EQ(map->getProgressMarks()->getPosition(), Vec2(x, y));
        EXPECT_EQ(map->getBackground()->getPosition(), Vec2(x * 360 / 721, y * 64 / 869));
    };

    // Right and up from the start: clamped at 0.
    down(300, 500);
    move(400, 600);
    up(400, 600);
    expectAt(0, 0);

    // A drag moves by the finger's steps; moving back the other way works at once.
    down(300, 500);
    // Two steps of (-50, -100) add up to (-100, -200), and a step of (20, 10) back gives (-80,
    // -190).
    move(250, 400);
    expectAt(-50, -100);
    move(200, 300);
    expectAt(-100, -200);
    move(220, 310);
    expectAt(-80, -190);
    up(220, 310);

    // Far left and far down stop at the edges of the map.
    down(600, 900);
    // One step of (-1600, -1400) goes far past both limits, and the next goes further still
    // without moving the map.
    move(-1000, -500);
    move(-1200, -900);
    up(-1200, -900);
    expectAt(-721, -869);
    EXPECT_EQ(map->getBackground()->getPosition(), Vec2(-360, -64));

    // Past the clamp, a drag back starts from the edge, not from the finger's overshoot.
    down(100, 100);
    move(150, 150);
    // 50 units back from the edge: -721 + 50 = -671 and -869 + 50 = -819.
    expectAt(-671, -819);
    up(150, 150);
}

TEST_F(MapLayerTest, ATouchOnAButtonDoesNotScroll) {
    useMapFile(mapFile({{300, 1329}}));  // a button at (300, 500)
    MapLayer* map = showMap();
    // With nothing stored this one level is open, and its button keeps the touch although the
    // finger moves 200 units. A locked button behaves differently: a drag that starts on it
    // scrolls.
    down(300, 500);
    move(100, 300);
    up(100, 300);
    EXPECT_EQ(map->getLevelMenu()->getPosition(), Vec2(0, 0));
}

TEST_F(MapLayerTest, OpenNextLevel) {
    // The cases are the highest open level won, an earlier level won again, the last of ten levels
    // won with nothing left to open, and the very first win.
    struct Case {
        int stored;
        int won;
        int curAfter;
        int selectedAfter;  // mSelectLevel starts at `won`
    };
    for (const Case& c : {Case{3, 3, 4, 4}, Case{5, 3, 5, 3}, Case{9, 9, 9, 9}, Case{0, 0, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " won " + std::to_string(c.won));
        useMapFile(gridMap(10));
        SettingsStore::shared().setInt("cur_lv", c.stored);
        MapLayer* map = MapLayer::create();
        // Set by hand because no level is tapped here. openNextLv() must move it on only when a
        // level opens, so a repeated win leaves the selection on the level just won.
        MapLayer::mSelectLevel = c.won;
        const std::size_t digitsBefore = map->getNumberLayer()->getChildren().size();

        map->openNextLv(c.won);

        EXPECT_EQ(MapLayer::curLevel, c.curAfter);
        EXPECT_EQ(SettingsStore::shared().getInt("cur_lv", -1), c.curAfter);
        EXPECT_EQ(MapLayer::mSelectLevel, c.selectedAfter);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(button(map, i)->isEnabled(), i <= c.curAfter) << i;
        const bool opened = c.curAfter != c.stored;
        // The opened levels are numbered 2 and 5, so each adds a single digit sprite.
        EXPECT_EQ(map->getNumberLayer()->getChildren().size(), digitsBefore + (opened ? 1 : 0));
        if (opened) {
            auto* last = dynamic_cast<Sprite*>(map->getNumberLayer()->getChildren().back());
            // The picture carries the number on show, one more than the index: index 4 adds
            // "u_map_5.png".
            EXPECT_EQ(last->getPictureName(), "u_map_" + std::to_string(c.curAfter + 1) + ".png");
        }
    }
}

TEST_F(MapLayerTest, TappingAnOpenLevelShowsItsReadyBoardAndRemovesTheMap) {
    SettingsStore::shared().setInt("cur_lv", 1);
    GameScene* s = showGameScene();
    MapLayer* map = s->getMapLayer();
    ASSERT_NE(map, nullptr);
    // The scene lets go of the map when the level opens. This extra hold allows its parent to be
    // read afterwards and is given back at the end.
    map->retain();

    // With progress 1 the indexes 0 and 1 are open, so index 2 is the first locked one and its tap
    // must change nothing.
    tapOn(map->getLevelItems()[2]);  // locked
    frames(1);
    EXPECT_EQ(s->getMapLayer(), map);
    EXPECT_EQ(s->getReadyLayer(), nullptr);

    tapOn(map->getLevelItems()[1]);
    frames(1);
    EXPECT_EQ(MapLayer::mSelectLevel, 1);
    EXPECT_EQ(s->getCurStage(), 1);
    EXPECT_NE(s->getReadyLayer(), nullptr);
    EXPECT_EQ(s->getMapLayer(), nullptr);
    EXPECT_EQ(map->getParent(), nullptr);
    map->release();
}

TEST_F(MapLayerTest, BackGoesToANewMainMenu) {
    GameScene* s = showGameScene();
    Log::startCapture();
    // The centre of the back button. It is a fixed part, so this point holds wherever the map is
    // scrolled.
    tap(40, 920);
    frames(1);
    const std::string logged = Log::stopCapture();
    EXPECT_NE(logged.find("MapLayer::clickBack\n"), std::string::npos) << logged;
    EXPECT_NE(dynamic_cast<MainMenuScene*>(scene()), nullptr);
    EXPECT_NE(scene(), s);
}

TEST_F(MapLayerTest, AGiftButtonOpensItsOffer) {
    GameScene* s = showGameScene();
    // Kind 6 is the favourable pack, whose button is there because the purchase flag is not set.
    tapOn(s->getMapLayer()->getNowItem(6));
    frames(1);
    ASSERT_NE(s->getGiftLayer(), nullptr);
    EXPECT_NE(findPicture(s->getGiftLayer(), "gift_img_tip1.png"), nullptr);
    EXPECT_NE(s->getMapLayer(), nullptr) << "the map stays behind the offer";
}

// With every level open, the map is dragged so that a level button lies
// right under a fixed button; the fixed button still draws above it and
// takes the tap.
TEST_F(MapLayerTest, FixedButtonsStayOnTopOfTheScrolledMap) {
    // Kinds 5 and 6 are the gift buttons; 0 stands for the back button, which has no kind.
    for (int kind : {5, 6, 0}) {
        SCOPED_TRACE(kind ? "gift " + std::to_string(kind) : std::string("back"));
        SettingsStore::shared().setInt("cur_lv", 199);
        // The Ref keeps the scene alive after the back button has replaced it, because its layers
        // are still read below.
        Ref<GameScene> s(showGameScene());  // back replaces it
        MapLayer* map = s->getMapLayer();
        Node* fixed = kind ? static_cast<Node*>(map->getNowItem(kind)) : findPicture(map, "com_back.png");
        ASSERT_NE(fixed, nullptr);
        const Vec2 at = centreOf(fixed);
        // The first level that a drag within the map's clamps brings under it.
        Vec2 drag;
        bool found = false;
        for (MenuItem* level : map->getLevelItems()) {
            // The scroll that would bring this level's point onto the fixed button. A level
            // qualifies if it lies right of and above that button, by at most 721 and 869, since
            // the map scrolls no further.
            drag = at - level->getPosition();
            if (drag.x <= 0 && drag.x >= -721 && drag.y <= 0 && drag.y >= -869) {
                found = true;
                break;
            }
        }
        ASSERT_TRUE(found);
        // The map opens scrolled to the highest open level; the wheel takes it back to its corner first.
        map->onWheel(-100, -100);
        ASSERT_EQ(map->getLevelMenu()->getPosition(), Vec2(0, 0));
        // A drag moves the map by the finger's steps, so with the map at (0, 0) the end position
        // is the wanted scroll itself. Starting from any other scroll would miss the button.
        down(600, 900);
        move(600 + drag.x, 900 + drag.y);
        up(600 + drag.x, 900 + drag.y);
        ASSERT_EQ(map->getLevelMenu()->getPosition(), drag);
        // The fixed button and the level buttons sit in two different menus, so it is the order of
        // the menus that decides which one is on top.
        EXPECT_GT(fixed->getParent()->getZOrder(), map->getLevelMenu()->getZOrder()) << "drawn above";

        tap(at.x, at.y);
        frames(1);
        // Without this check a tap that reached both buttons would go unnoticed.
        EXPECT_EQ(s->getReadyLayer(), nullptr) << "no level opened";
        if (kind) {
            EXPECT_NE(s->getGiftLayer(), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<MainMenuScene*>(scene()), nullptr);
        }
    }
}

}  // namespace

// --- what the map answers ---

namespace {

// Builds on the map fixture for its map files and button access, and adds the recorded sounds and
// the dimmed numbers.
class MapFeedbackTest : public MapLayerTest {
protected:
    // The count covers the calls recorded so far, so a later check that expects the same number
    // shows that no new sound was played.
    int played(const char* file) const { return audio().count("playEffect", file); }
    // Joins the picture names in child order, each followed by a space: level 12 reads
    // "u_map_1.png u_map_2.png " with the space at the end.
    static std::string digitFrames(Node* number) {
        std::string out;
        for (Node* n : number->getChildren()) out += dynamic_cast<Sprite*>(n)->getPictureName() + " ";
        return out;
    }
};

TEST_F(MapFeedbackTest, LockedLevelsShowTheirNumbersDimmedAndOpeningOneBrightensIt) {
    useMapFile(gridMap(12));
    SettingsStore::shared().setInt("cur_lv", 2);
    MapLayer* map = showMap();
    for (int i = 0; i < 12; ++i) {
        Node* dimmed = map->getLockedNumber(i);
        // Progress 2 opens the indexes 0 to 2, so the dimmed numbers start at index 3.
        EXPECT_EQ(dimmed != nullptr, i > 2) << i;
        if (!dimmed) continue;
        EXPECT_EQ(dimmed->getParent(), button(map, i)) << "it scrolls and shakes with its button";
        // The map has twelve levels, so the tens digit is 1 wherever there is one. For index 9 the
        // ones digit is 9 - 9 = 0, which gives level 10.
        const std::string expected = i + 1 < 10 ? "u_map_" + std::to_string(i + 1) + ".png "
                                                : "u_map_1.png u_map_" + std::to_string(i - 9) + ".png ";
        EXPECT_EQ(digitFrames(dimmed), expected) << i;
        for (Node* digit : dimmed->getChildren()) EXPECT_LT(digit->getOpacity(), 255) << i;
    }

    map->openNextLv(2);
    // Checked in two ways: the map no longer knows a dimmed number for this level, and the search
    // below finds no digit left under its button.
    EXPECT_EQ(map->getLockedNumber(3), nullptr);
    EXPECT_EQ(findAll(button(map, 3),
                      [](Node* n) {
                          auto* s = dynamic_cast<Sprite*>(n);
                          // The button's own pictures share the digits' prefix, so the black and
                          // the blue one are excluded by name. Index 3 belongs to the blue group.
                          return s && s->getPictureName().rfind("u_map_", 0) == 0 &&
                                 s->getPictureName() != "u_map_black.png" && s->getPictureName() != "u_map_blue.png";
                      })
                  .size(),
              0u)
        << "no dimmed digit is left on the opened button";
}

TEST_F(MapFeedbackTest, ALevelThatOpensPopsUpWithASparkle) {
    useMapFile(gridMap(10));
    SettingsStore::shared().setInt("cur_lv", 3);
    MapLayer* map = showMap();
    map->openNextLv(3);
    EXPECT_EQ(played(kSoundLevelOpen), 1);
    auto* digit = dynamic_cast<Sprite*>(map->getNumberLayer()->getChildren().back());
    // Read straight after the opening, before any time has passed, so button and number must
    // already start out small. A second later both are back at full size.
    EXPECT_LT(button(map, 4)->getScale(), 1.0f);
    EXPECT_LT(digit->getScale(), 1.0f);
    seconds(1.0);
    EXPECT_EQ(button(map, 4)->getScale(), 1.0f);
    EXPECT_EQ(digit->getScale(), 1.0f);
    map->openNextLv(1);
    EXPECT_EQ(played(kSoundLevelOpen), 1) << "winning an earlier level opens nothing";
}

TEST_F(MapFeedbackTest, ATapOnALockedLevelShakesItWithAKnockAndADragScrollsInstead) {
    useMapFile(gridMap(10));
    MapLayer* map = showMap();
    // With nothing stored only index 0 is open, so index 4 is locked.
    SpriteMenuItem* locked = button(map, 4);
    const Vec2 home = locked->getPosition();
    tapOn(locked);
    EXPECT_EQ(played(kSoundLocked), 1);
    // The position is read in the middle of the shake, and again after it has ended. The button
    // must return to exactly its point, or repeated taps would move it along the map.
    frames(4);
    EXPECT_NE(locked->getPosition(), home) << "it shakes";
    seconds(0.5);
    EXPECT_EQ(locked->getPosition(), home) << "and comes back to its point";

    const Vec2 at = centreOf(locked);
    down(at.x, at.y);
    // The movement turns the touch into a drag: the map follows by (-60, -60) and the knock is not
    // heard again.
    move(at.x - 60, at.y - 60);
    up(at.x - 60, at.y - 60);
    EXPECT_EQ(played(kSoundLocked), 1) << "a drag is no tap";
    EXPECT_EQ(map->getLevelMenu()->getPosition(), Vec2(-60, -60));

    tapOn(button(map, 0));
    EXPECT_EQ(played(kSoundLocked), 1) << "an open level is no locked one";
}

TEST_F(MapFeedbackTest, TheMapOpensScrolledToTheHighestOpenLevel) {
    // Level i at file y 1700 - 150 i: from the bottom of the map upwards.
    std::vector<Vec2> road;
    // In map coordinates level i stands at height 129 + 150i. Index 4 at 729 still fits the
    // 960-unit screen, while index 11 at 1779 needs the map scrolled.
    for (int i = 0; i < 12; ++i) road.push_back({200.0f + 80 * (i % 2), 1700.0f - 150 * i});
    const struct {
        int stored;
        bool scrolled;
    } cases[] = {{0, false}, {4, false}, {11, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        useMapFile(mapFile(road));
        SettingsStore::shared().setInt("cur_lv", c.stored);
        MapLayer* map = showMap();
        const Rect box = button(map, c.stored)->worldBox();
        EXPECT_GE(box.origin.y, 0.0f);
        EXPECT_LE(box.origin.y + box.size.height, 960.0f);
        EXPECT_EQ(map->getLevelMenu()->getPosition() != Vec2(0, 0), c.scrolled) << "only as far as needed";
        // Road and numbers must take over the opening scroll too, not just the later drags.
        EXPECT_EQ(map->getRoad()->getPosition(), map->getLevelMenu()->getPosition());
        EXPECT_EQ(map->getNumberLayer()->getPosition(), map->getLevelMenu()->getPosition());
        // The next round adds its map to the same scene, so this one has to leave first.
        map->removeFromParent(true);
    }
}

TEST_F(MapFeedbackTest, TheWheelScrollsTheMapOnTopWithinItsClamps) {
    // The single level stands at height 129, visible without scrolling, so the map opens at (0, 0)
    // and the steps below can be counted from there.
    useMapFile(mapFile({{500, 1700}}));
    GameScene* s = showGameScene();
    MapLayer* map = s->getMapLayer();
    ASSERT_EQ(map->getLevelMenu()->getPosition(), Vec2(0, 0));
    // One wheel step is worth 60 units, so two steps up move the map down by 120.
    app::wheel(0, 2);  // two steps up the map
    EXPECT_EQ(map->getLevelMenu()->getPosition(), Vec2(0, -120));
    EXPECT_EQ(map->getBackground()->getPosition(), Vec2(0, -120.0f * 64 / 869));
    app::wheel(0, -1);
    EXPECT_EQ(map->getLevelMenu()->getPosition(), Vec2(0, -60));
    // The sideways steps run against the limit at 0, and the hundred upward ones stop at -869.
    app::wheel(-3, 100);
    EXPECT_EQ(map->getLevelMenu()->getPosition(), Vec2(0, -869)) << "clamped";

    // The map is at its upper limit here, so five steps down would visibly move it if the wheel
    // still reached it.
    s->showGiftLayer(5);
    app::wheel(0, -5);
    EXPECT_EQ(map->getLevelMenu()->getPosition(), Vec2(0, -869)) << "the offer on top hears the wheel, not the map";
}

}  // namespace

// The "You are here" marker, on whichever level it stands (bobbing at its
// highest), covers no other level's button and stays on its level's screen
// (the road's rows each fit one 640-unit screen).
TEST_F(MapLayerTest, TheMarkerCoversNoOtherLevelsButton) {
    MapLayer* map = showMap();
    MapProgressMarks* marks = map->getProgressMarks();
    const auto& items = map->getLevelItems();
    constexpr float kBob = 8.0f;
    for (int level = 0; level < static_cast<int>(items.size()); ++level) {
        // Moves the marker to this level without opening any or building a new map, so one layer
        // serves for the whole loop.
        marks->openedUpTo(level);
        Node* marker = marks->getMarker();
        for (Node* part : marker->getChildren()) {
            Rect box = part->boundingBox();
            // A part's box is relative to the marker. Adding the marker's position brings it into
            // the coordinates of the level buttons, which scroll by the same offset.
            box.origin = box.origin + marker->getPosition();
            // The box grows upwards by the height of the bob, so it covers the marker at rest and
            // at its highest in one check.
            box.size.height += kBob;
            // No further out than its own button reaches.
            const Rect own = items[level]->boundingBox();
            // The left edge of the 640-unit column in which the marker stands: x 700 gives 640,
            // and the column ends at 1280. Where the level's own button already crosses that edge,
            // the marker may reach as far as the button does.
            const float screenLeft = std::floor(marker->getPosition().x / 640) * 640;
            EXPECT_GE(box.minX(), std::min(screenLeft, own.minX())) << "level " << level + 1;
            EXPECT_LE(box.maxX(), std::max(screenLeft + 640, own.maxX())) << "level " << level + 1;
            for (int other = 0; other < static_cast<int>(items.size()); ++other) {
                if (other == level) continue;
                const Rect button = items[other]->boundingBox();
                // Two boxes are apart if one ends before the other begins, across or upwards.
                // Boxes that merely touch count as apart.
                const bool apart = box.maxX() <= button.minX() || button.maxX() <= box.minX() ||
                                   box.maxY() <= button.minY() || button.maxY() <= box.minY();
                EXPECT_TRUE(apart) << "the marker on level " << level + 1 << " covers level " << other + 1;
            }
        }
    }
}
