// Every picture, atlas frame, font and sound the game can ask for exists in
// the generated assets, with the sizes its layout relies on, and the map
// layout keeps its level buttons apart and on the map.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Shapes.h"
#include "engine/base/Text.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/PropertyList.h"
#include "engine/render/Fonts.h"

namespace {

// The expected names come from expectedFrames, separateImages and the table of character maps, and
// the tests hold them against what loadAtlas and pngSize read from the asset files. The atlas
// tests share one static map, filled once before the first of them runs; an atlas that fails to
// load is left out of it, so lookups by name fail while tests that walk the map pass over it.
// Building the lists also records their number patterns in seriesPatterns, which the scan of the
// game's code consults, so that scan has to build the lists first. The map and font tests read
// their XML files directly.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Size {
    int w = 0, h = 0;
};

// Width and height from the PNG signature and IHDR chunk.
std::optional<Size> pngSize(const std::string& name) {
    auto bytes = eng::AssetFiles::read(name);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes are the 8 of the signature, 4 of chunk length, 4 of chunk type and 4 each of
    // width and height. A shorter file would be read past its end below.
    if (!bytes || bytes->size() < 24) {
        return std::nullopt;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes->data());
    for (int i = 0; i < 8; ++i) {
        if (b[i] != signature[i]) {
            return std::nullopt;
        }
    }
    // The first chunk's type stands at byte 12, after its length at byte 8. Only in an IHDR chunk
    // do bytes 16 and 20 hold the width and height.
    if (std::string(bytes->data() + 12, 4) != "IHDR") {
        return std::nullopt;
    }
    // PNG stores its numbers with the highest byte first, so the bytes are joined by hand whatever
    // the machine's own order: 00 00 02 80 gives 2 * 256 + 128 = 640.
    auto word = [&](int at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
    return Size{word(16), word(20)};
}

struct Atlas {
    std::string image;
    Size imageSize;
    std::map<std::string, Box> frames;
};

// An atlas comes back whole or not at all: a missing dict, a missing image key or a picture that
// pngSize rejects gives nullopt. A single faulty frame does not reject the atlas but is kept for
// the tests to report.
std::optional<Atlas> loadAtlas(const std::string& plist) {
    auto root = eng::loadPropertyList(plist);
    if (!root || !root->isDict()) {
        return std::nullopt;
    }
    Atlas atlas;
    const eng::PlistValue* image = root->find("image");
    const eng::PlistValue* frames = root->find("frames");
    if (!image || !frames || !frames->isDict()) {
        return std::nullopt;
    }
    atlas.image = image->asString();
    auto size = pngSize(atlas.image);
    if (!size) {
        return std::nullopt;
    }
    atlas.imageSize = *size;
    for (const auto& [name, frame] : frames->entries()) {
        // clang 14 cannot capture a structured binding in a lambda: capture a plain reference to it.
        auto field = [&entry = frame](const char* key) {
            const eng::PlistValue* v = entry.find(key);
            // A missing field becomes -1 rather than 0, because 0 is a proper x or y. The bounds
            // test then fails on any of the four fields, as it wants x and y from 0 up and w and h
            // above 0.
            return v ? static_cast<int>(v->asInteger()) : -1;
        };
        atlas.frames[name] = {field("x"), field("y"), field("w"), field("h")};
    }
    return atlas;
}

// Every pattern a series was made from: the names the code fills in.
std::set<std::string>& seriesPatterns() {
    // Made on first use and kept for the whole run. Since it is a set, calling expectedFrames from
    // several tests records each pattern just once.
    static std::set<std::string> patterns;
    return patterns;
}

// Fills in every number from `from` to `to`, both included, and records the pattern as a side
// effect. The pattern must take exactly one int, and the step must be above zero or the loop would
// not end. For example, "g_bomb_f%02d.png" with 2, 16, 2 gives g_bomb_f02.png, g_bomb_f04.png and
// so on to g_bomb_f16.png, eight names.
std::vector<std::string> series(const char* pattern, int from, int to, int step = 1) {
    seriesPatterns().insert(pattern);
    std::vector<std::string> names;
    for (int n = from; n <= to; n += step) {
        names.push_back(eng::stringf(pattern, n));
    }
    return names;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Every frame name the game asks for, by the atlas that must hold it.
std::map<std::string, std::vector<std::string>> expectedFrames() {
    std::map<std::string, std::vector<std::string>> atlases;
    atlases["mainmenu.plist"] = {"u_mm_play.png",   "u_mm_shop.png",   "u_mm_exit.png",      "u_mm_set01.png",
                                 "icon_help_0.png", "icon_help_1.png", "u_escboard.png",     "u_mm_esc.png",
                                 "u_mm_cancle.png", "set_bg.png",      "set_checkbox01.png", "set_checkbox02.png",
                                 "set_close01.png", "set_close02.png"};
    auto& com = atlases["com.plist"];
    com = {"com_bg_0.png", "com_bg_1.png", "com_back.png"};
    append(com, series("com_cloud_%d.png", 0, 4));
    auto& shop = atlases["shop.plist"];
    shop = {"u_s_board.png",  "u_s_prop_coins.png", "u_s_buy_listboard.png",
            "u_s_buybtn.png", "u_s_price_gold.png", "u_s_price_store.png"};
    append(shop, series("u_s_prop_%d.png", 0, 3));
    atlases["help.plist"] = {"help_btn_0.png", "help_btn_1.png"};
    atlases["map_num.plist"] = series("u_map_%d.png", 0, 9);
    auto& game = atlases["game.plist"];
    game = {"g_tips_top.png",  "g_u_top.png",   "g_u_bottom.png",    "g_u_top_1.png",     "g_u_pause.png",
            "g_time_top.png",  "g_u_gold.png",  "g_targetboard.png", "g_play.png",        "g_pass.png",
            "g_over.png",      "g_hint.png",    "g_limit_line.png",  "g_danger_glow.png", "g_star.png",
            "g_star_slot.png", "g_pointer.png", "g_coin.png"};
    append(game, series("g_%d_block.png", 1, 5));
    append(game, series("g_item_%d.png", 0, 4));
    // The upper bound is included, so the last shape is kShapeKinds - 1; a new kind of shape makes
    // the tests ask for its picture without a change here.
    append(game, series("g_els_%d.png", 0, kShapeKinds - 1));
    append(game, series("g_timeup_%d.png", 0, 2));
    append(game, series("g_prop_%d.png", 0, 3));
    append(game, series("g_prop_mark_f%02d.png", 1, 20));
    append(game, series("g_flash_%d.png", 0, 4));
    append(game, series("g_bomb_f%02d.png", 2, 16, 2));
    // This pattern takes two numbers, which series cannot fill in, so it is recorded by hand.
    // Without this line the scan of the game's code would report the pattern as unchecked.
    seriesPatterns().insert("g_%d_blockdis_f%d.png");
    for (int k = 0; k < 5; ++k) {
        auto& anim = atlases[eng::stringf("anim_%d.plist", k)];
        for (int f = 0; f <= 4; ++f) {
            // Atlases count from 0 but blocks from 1: anim_0.plist holds g_1_blockdis_f0.png to
            // g_1_blockdis_f4.png, and anim_4.plist those of block 5.
            anim.push_back(eng::stringf("g_%d_blockdis_f%d.png", k + 1, f));
        }
    }
    atlases["counting.plist"] = {"u_c_board.png", "u_c_next.png",    "u_c_replay.png",  "u_c_menu.png",
                                 "u_c_score.png", "u_c_chest_0.png", "u_c_chest_1.png", "u_c_chest_2.png"};
    atlases["pause.plist"] = {"u_p_board.png", "u_p_resume.png", "u_p_menu.png"};
    return atlases;
}

class AtlasesTest : public ::testing::Test {
protected:
    // GoogleTest calls this once for the suite, so the files are parsed once and not for each
    // test. A failed load says nothing here; the test of the named frames reports it.
    static void SetUpTestSuite() {
        for (const auto& [plist, names] : expectedFrames()) {
            if (auto atlas = loadAtlas(plist)) {
                loaded_[plist] = *atlas;
            }
        }
    }
    // The pointer leads into loaded_ and stays good because nothing changes the map after the
    // suite's set-up. Null means that the atlas did not load.
    static const Atlas* atlas(const std::string& plist) {
        auto it = loaded_.find(plist);
        return it == loaded_.end() ? nullptr : &it->second;
    }
    // A missing atlas or frame gives an all-zero box. Every size the callers ask for is above
    // zero, so the lookup ends in an ordinary failed expectation and not in an exception from
    // at().
    static Box frame(const std::string& plist, const std::string& name) {
        const Atlas* a = atlas(plist);
        if (!a || !a->frames.count(name)) {
            return {};
        }
        return a->frames.at(name);
    }
    static std::map<std::string, Atlas> loaded_;
};

std::map<std::string, Atlas> AtlasesTest::loaded_;

TEST_F(AtlasesTest, EveryNamedFrameIsInTheAtlasThatTheGameLoadsForIt) {
    for (const auto& [plist, names] : expectedFrames()) {
        const Atlas* a = atlas(plist);
        // Stops at the first atlas that did not load, since the pointer is used next; missing
        // frames are only noted, so one run lists all of them for the atlases it reaches.
        ASSERT_NE(a, nullptr) << plist << " is missing, unreadable or its image is not a PNG";
        for (const std::string& name : names) {
            EXPECT_TRUE(a->frames.count(name)) << name << " not in " << plist;
        }
    }
}

TEST_F(AtlasesTest, FramesLieInsideTheirImageWithoutOverlapping) {
    for (const auto& [plist, a] : loaded_) {
        // Copied to a vector so that frames can be reached by index: starting j after i compares
        // each pair once and no frame with itself.
        std::vector<std::pair<std::string, Box>> boxes(a.frames.begin(), a.frames.end());
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i].second;
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.w > 0 && b.h > 0 && b.x + b.w <= a.imageSize.w &&
                        b.y + b.h <= a.imageSize.h)
                << boxes[i].first << " outside " << a.image;
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& o = boxes[j].second;
                // Two boxes are apart if a gap or a shared edge divides them on either axis. A
                // frame at x 0 with width 80 and one at x 80 only touch, which is allowed.
                bool apart = b.x + b.w <= o.x || o.x + o.w <= b.x || b.y + b.h <= o.y || o.y + o.h <= b.y;
                EXPECT_TRUE(apart) << boxes[i].first << " overlaps " << boxes[j].first << " in " << a.image;
            }
        }
    }
}

TEST_F(AtlasesTest, NoFrameNameIsDefinedByTwoAtlases) {
    // All atlases share one frame cache: a second definition would replace the first.
    std::map<std::string, std::string> owner;
    for (const auto& [plist, a] : loaded_) {
        for (const auto& [name, box] : a.frames) {
            // emplace leaves an existing entry alone, so on a clash it->second still names the
            // atlas that was met first and the message can give both.
            auto [it, fresh] = owner.emplace(name, plist);
            EXPECT_TRUE(fresh) << name << " is in both " << it->second << " and " << plist;
        }
    }
}

TEST_F(AtlasesTest, FramesHaveTheSizesTheLayoutAssumes) {
    struct Expect {
        std::string plist, name;
        int w, h;
    };
    std::vector<Expect> exact;
    for (int i = 1; i <= 5; ++i) {
        exact.push_back({"game.plist", eng::stringf("g_%d_block.png", i), 80, 80});
        for (int f = 0; f <= 4; ++f) {
            // Block i lies in the atlas numbered i - 1, the same offset that expectedFrames uses.
            exact.push_back(
                {eng::stringf("anim_%d.plist", i - 1), eng::stringf("g_%d_blockdis_f%d.png", i, f), 170, 160});
        }
    }
    for (int i = 0; i <= 3; ++i) {
        exact.push_back({"game.plist", eng::stringf("g_prop_%d.png", i), 58, 80});
    }
    for (int i = 1; i <= 20; ++i) {
        exact.push_back({"game.plist", eng::stringf("g_prop_mark_f%02d.png", i), 120, 120});
    }
    for (int i = 0; i <= 4; ++i) {
        exact.push_back({"game.plist", eng::stringf("g_flash_%d.png", i), 640, 120});
    }
    exact.push_back({"game.plist", "g_tips_top.png", 80, 80});
    exact.push_back({"com.plist", "com_bg_0.png", 640, 960});
    exact.push_back({"com.plist", "com_bg_1.png", 640, 960});
    exact.push_back({"shop.plist", "u_s_board.png", 640, 960});
    for (const Expect& e : exact) {
        Box b = frame(e.plist, e.name);
        EXPECT_EQ(b.w, e.w) << e.name;
        EXPECT_EQ(b.h, e.h) << e.name;
    }
    Box top = frame("game.plist", "g_u_top.png");
    EXPECT_EQ(top.w, 640);
    // The bar's height has only a lower limit. It matches the 80 that the loop below allows as the
    // tallest target shape, so the two numbers belong together.
    EXPECT_GE(top.h, 80) << "the top bar frames the target shape drawn at y 900";
    EXPECT_EQ(frame("game.plist", "g_u_bottom.png").w, 640);
    for (int k = 0; k < kShapeKinds; ++k) {
        Box shape = frame("game.plist", eng::stringf("g_els_%d.png", k));
        EXPECT_TRUE(shape.w > 0 && shape.w <= 150 && shape.h > 0 && shape.h <= 80) << "target shape " << k;
    }
}

// One picture with `cells` characters side by side, each cellW by cellH. The picture must measure
// exactly that: g_num.png is 24 * 11 = 264 wide and 48 high.
struct CharacterMap {
    const char* name;
    int cellW, cellH, cells;
};
const CharacterMap kCharacterMaps[] = {{"g_num.png", 24, 48, 11},
                                       {"g_prop_num.png", 17, 28, 10},
                                       {"g_num_c.png", 45, 75, 11},
                                       {"u_c_num.png", 40, 65, 12}};

// Pictures the game loads as images of their own, not atlas frames.
std::vector<std::string> separateImages() {
    std::vector<std::string> any = {
        "logo.png",           "u_about.png",        "u_mm_more.png",     "help_bg.png",       "u_map_blue.png",
        "u_map_gray.png",     "u_map_orange.png",   "u_map_purple.png",  "u_map_black.png",   "gift_luckly.png",
        "gift_favorable.png", "gift_bg.png",        "gift_img_tip0.png", "gift_img_tip1.png", "gift_btn_get0.png",
        "gift_btn_get1.png",  "gift_btn_close.png", "u_map_bg.png",      "u_map_rode.png",    "g_goal_num.png"};
    append(any, series("help_%d.png", 1, 6));
    return any;
}

TEST(ImageFiles, CharacterMapsHoldOneRowOfCellsOfTheReadSize) {
    for (const CharacterMap& e : kCharacterMaps) {
        auto size = pngSize(e.name);
        ASSERT_TRUE(size) << e.name;
        EXPECT_EQ(size->w, e.cellW * e.cells) << e.name;
        EXPECT_EQ(size->h, e.cellH) << e.name;
    }
}

// The goal line reads its cells from the picture: eleven of one digit's width, one line tall.
TEST(ImageFiles, TheGoalLinesDigitsAreElevenEqualCellsOfTheWordsLineHeight) {
    auto size = pngSize("g_goal_num.png");
    ASSERT_TRUE(size);
    // A width that 11 does not divide would leave the cells unequal. Together with the next check
    // the narrowest picture that passes is 110 wide, with cells of 10.
    EXPECT_EQ(size->w % 11, 0);
    EXPECT_GE(size->w / 11, 10);
    EXPECT_GE(size->h, 25) << "a line of the 25-unit words";
    EXPECT_LE(size->h, 40);
}

TEST(ImageFiles, SeparateImagesExistWithTheirLayoutSizes) {
    for (const std::string& name : separateImages()) {
        EXPECT_TRUE(pngSize(name)) << name;
    }
    struct Expect {
        std::string name;
        int w, h;
    } exact[] = {{"u_map_bg.png", 1000, 1024}, {"u_map_rode.png", 1361, 1829}, {"help_bg.png", 640, 960}};
    for (const Expect& e : exact) {
        auto size = pngSize(e.name);
        ASSERT_TRUE(size) << e.name;
        EXPECT_EQ(size->w, e.w) << e.name;
        EXPECT_EQ(size->h, e.h) << e.name;
    }
    for (int i = 1; i <= 6; ++i) {
        auto page = pngSize(eng::stringf("help_%d.png", i));
        // The size is read through the optional next, so a missing page has to end the test here.
        ASSERT_TRUE(page);
        EXPECT_EQ(page->w, 640) << "help page " << i << " spans the screen width";
        // Only the width of a page is fixed; its height may be anything up to that of the 640 by
        // 960 background.
        EXPECT_LE(page->h, 960);
    }
    auto locked = pngSize("u_map_black.png"), open = pngSize("u_map_blue.png");
    ASSERT_TRUE(locked && open);
    EXPECT_EQ(locked->w, open->w) << "a locked button takes the place of an open one";
    EXPECT_EQ(locked->h, open->h);
}

// Every picture name written in the game's code, and every pattern it fills
// in, is one the lists above look for, so no name the code can ask for
// goes unchecked.
TEST(GameCode, EveryPictureNameInTheCodeIsInTheListsChecked) {
    std::set<std::string> known;
    // Calling expectedFrames and separateImages here does more than collect names: it fills
    // seriesPatterns. The check of patterns below therefore works even when this test is run
    // alone.
    for (const auto& [plist, names] : expectedFrames()) known.insert(names.begin(), names.end());
    for (const std::string& name : separateImages()) known.insert(name);
    for (const CharacterMap& map : kCharacterMaps) known.insert(map.name);
    // Matches a whole string literal of letters, digits, underscores and percent signs that ends
    // in .png; the group leaves out the quotes. A name with a slash or a hyphen would not be
    // matched and so not be checked.
    const std::regex picture("\"([A-Za-z0-9_%]+\\.png)\"");
    int seen = 0;
    // Looks at the entries directly in Classes and does not go down into subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BLOCKRISE_SOURCE_DIR) + "/Classes")) {
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The matches point into text and use picture, so both must outlive the loop. A
        // default-made iterator marks the end.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), picture); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1];
            ++seen;
            // A name with a percent sign is compared as written, not by what it expands to: the
            // code's pattern must equal the recorded one character for character, so "%d" does not
            // stand for "%02d".
            if (name.find('%') != std::string::npos) {
                EXPECT_TRUE(seriesPatterns().count(name)) << name << " (" << entry.path().filename().string()
                                                          << ") is filled in by the code but no series checks it";
            } else {
                EXPECT_TRUE(known.count(name))
                    << name << " (" << entry.path().filename().string() << ") is asked for by the code but not checked";
            }
        }
    }
    // With no names found the loop above would pass without checking anything, so a least count is
    // asked for. Repeated names count each time.
    EXPECT_GT(seen, 50) << "the game's code was read";
}

TEST(MapLayout, HundredLevelsOnTheMapAndApart) {
    auto text = eng::AssetFiles::readText("map_data.xml");
    ASSERT_TRUE(text);
    TiXmlDocument doc;
    doc.Parse(text->c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    ASSERT_NE(doc.RootElement(), nullptr);
    struct Point {
        int x, y;
    };
    std::vector<Point> levels;
    // A level's number is not read from the file: it is the place of the element under the root,
    // so the order of the elements matters.
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        int x = 0, y = 0;
        // The query fails both for a missing attribute and for one that is not a number, so
        // neither can pass as a 0.
        ASSERT_EQ(e->QueryIntAttribute("x", &x), TIXML_SUCCESS) << "level " << levels.size() + 1;
        ASSERT_EQ(e->QueryIntAttribute("y", &y), TIXML_SUCCESS) << "level " << levels.size() + 1;
        // 1829 and 1361 below are the height and width that the image test requires of
        // u_map_rode.png. A y of 1700 in the file becomes 129 here, near the bottom.
        levels.push_back({x, 1829 - y});  // the game counts y up from the bottom
    }
    ASSERT_EQ(levels.size(), 100u) << "the level table has 100 rows";
    for (size_t i = 0; i < levels.size(); ++i) {
        const Point& p = levels[i];
        // The margin of 50 leaves x from 50 to 1311 and y from 50 to 1779. It is half the least
        // distance asked for below, so circles of radius 50 around the points stay on the map and
        // do not overlap.
        EXPECT_TRUE(p.x >= 50 && p.x <= 1361 - 50 && p.y >= 50 && p.y <= 1829 - 50) << "level " << i + 1;
        // The back and gift buttons stay fixed at the left of the first screen.
        EXPECT_FALSE(p.x < 100 && p.y > 700 && p.y < 960) << "level " << i + 1 << " under the fixed buttons";
        for (size_t j = i + 1; j < levels.size(); ++j) {
            // Measured from point to point in a straight line: 60 across and 80 up is exactly 100
            // and still passes.
            double d = std::hypot(p.x - levels[j].x, p.y - levels[j].y);
            EXPECT_GE(d, 100.0) << "levels " << i + 1 << " and " << j + 1;
        }
    }
    EXPECT_LT(levels[0].x, 640) << "level 1 shows on the first screen";
    EXPECT_LT(levels[0].y, 960);
}

// The font is cut down to the glyphs the game draws: the exit question,
// every level tip and plain ASCII must all still be there.
TEST(OtherAssets, TheFontHasAGlyphForEveryTextTheGameDraws) {
    std::vector<std::string> texts = {"是否退出游戏？"};
    std::string ascii;
    // Runs from the space to the tilde, 95 characters; 0x7f is a control character and is left
    // out.
    for (char c = 0x20; c < 0x7f; ++c) ascii.push_back(c);
    texts.push_back(ascii);
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(eng::AssetFiles::fullPath("tesk_data.xml").c_str()));
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        // An element without a tip is passed over here, as it gives the font nothing to draw.
        if (const char* tip = e->Attribute("tip")) texts.push_back(tip);
    }
    // Two texts are put in by hand above, so more than two shows that at least one tip was read
    // from the level table.
    ASSERT_GT(texts.size(), 2u);
    for (const std::string& text : texts) {
        // Expects an empty list of missing glyphs, so a failure prints how many are lacking along
        // with the text that needs them.
        EXPECT_EQ(eng::Fonts::shared().missingGlyphs("Arial", text).size(), 0u) << text;
    }
}

TEST(OtherAssets, FontAndSoundsArePresent) {
    EXPECT_TRUE(eng::AssetFiles::exists("fonts/Arial.ttf"));
    // Only the presence of each sound is tested here; the files are not opened or decoded.
    for (const char* sound : {"menu.mp3", "ingame.mp3", "line.ogg", "score.mp3", "lightning.mp3", "bomb.ogg"}) {
        EXPECT_TRUE(eng::AssetFiles::exists(sound)) << sound;
    }
}

}  // namespace
