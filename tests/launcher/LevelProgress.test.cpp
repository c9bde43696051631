// What a player sees of their progress, through the real launcher: a won
// level's stars on the banner, the result board and the map, the best rating
// kept, the "you are here" marker, and the level's name on the ready board
// and the top bar.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/DumpNodes.h"
#include "support/FileText.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder that lives as long as the test's local variable. The test name and process id
// in the path keep tests running side by side apart.
struct WorkDir {
    fs::path path;
    WorkDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::temp_directory_path() / "blockrise-tests" / "progress" /
               (std::string(info->name()) + "." + std::to_string(getpid()));
        // A process id can come round again, so leftovers under the same name are cleared before
        // the folder is made.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~WorkDir() {
        // The overload with an error code does not throw for a file system error, which would end
        // the program if it escaped a destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// The temporary stream closes at the end of the statement, so the text is on disk before a
// launcher run reads it.
void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// The game's assets with a level table of the test's own.
fs::path assetsWithLevels(const fs::path& dir, const std::string& name, const std::string& levels) {
    // Linking fails on a name that already exists, so each call within one test needs a folder
    // name of its own.
    const fs::path assets = dir / name;
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(BLOCKRISE_ASSET_DIR)) {
        // The shipped level table must not be linked: the write below would follow the link and
        // overwrite the shipped file.
        if (entry.path().filename() != "tesk_data.xml")
            fs::create_symlink(entry.path(), assets / entry.path().filename());
    }
    write(assets / "tesk_data.xml", levels);
    return assets;
}

int run(const std::string& args) {
    const std::string command = std::string(BLOCKRISE_BINARY) + " --headless --quiet " + args + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // Exit statuses run from 0 to 255, so -1 marks a command that did not exit normally and can
    // never pass a check for 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each level made here has id 1, even when a table holds several, so the tests tell levels apart
// by position, counted from 0. The speed is text and lands in the table exactly as written.
std::string survive(int seconds, const char* speed) {
    return "<level id=\"1\" start=\"0\" time=\"" + std::to_string(seconds) + "\" score=\"0\" speed=\"" + speed +
           "\" tip=\"Survive!\"/>";
}

// Gives the index of the first match at or after the start index, or -1 when there is none.
// Callers check for -1 before using the result as a root.
int firstOf(const std::vector<DumpNode>& nodes, const std::string& cls, int from = 0) {
    for (int i = from; i < static_cast<int>(nodes.size()); ++i) {
        if (nodes[i].cls == cls) return i;
    }
    return -1;
}

// Lit and dim star places under a node, counting only lit stars that show.
struct Stars {
    int lit = 0;
    // Counts places, whether or not a lit star covers them: three stars won on the result board
    // read as 3 lit and 3 dim.
    int dim = 0;
};

Stars starsUnder(const std::vector<DumpNode>& nodes, int root) {
    Stars s;
    for (int i : dumpDescendants(nodes, root)) {
        if (nodes[i].frame == "g_star.png" && nodes[i].visible) ++s.lit;
        if (nodes[i].frame == "g_star_slot.png") ++s.dim;
    }
    return s;
}

// The map's star strips by the level button each stands under (nearest in x, just below).
struct MapView {
    // The button list and the marks index below refer to positions in this vector, so it must stay
    // unchanged once they are filled.
    std::vector<DumpNode> nodes;
    std::vector<int> buttons;  // node index of each level button, by level index
    int marks = -1;

    explicit MapView(const std::string& json) : nodes(readDump(json)) {
        const int menu = firstOf(nodes, "MapLayer");
        for (int i : dumpDescendants(nodes, menu)) {
            if (nodes[i].cls != "ImageMenuItem") continue;
            // Tags may come in any order. With two entries and tag 4 the list grows to five, and
            // positions 2 and 3 hold -1 until their buttons turn up.
            if (nodes[i].tag >= static_cast<int>(buttons.size())) buttons.resize(nodes[i].tag + 1, -1);
            buttons[nodes[i].tag] = i;
        }
        marks = firstOf(nodes, "MapProgressMarks");
    }
    // Valid only for a level whose button was found, since the stored index is used unchecked.
    float centreX(int level) const { return nodes[buttons[level]].boxX + nodes[buttons[level]].boxW / 2; }
    float centreY(int level) const { return nodes[buttons[level]].boxY + nodes[buttons[level]].boxH / 2; }
    // The stars under a level's button, or -1 lit when it has none.
    Stars starsOf(int level) const {
        for (int i : dumpDescendants(nodes, marks)) {
            if (nodes[i].cls != "StarStrip") continue;
            // Y grows upwards here. The strip's x is compared without adding half a width, so its
            // box is expected to begin at its middle. For a button centred at 300, 400 the strip
            // must lie within 1 of x 300 and between y 340 and 400.
            if (std::abs(nodes[i].boxX - centreX(level)) < 1 && nodes[i].boxY < centreY(level) &&
                nodes[i].boxY > centreY(level) - 60) {
                return starsUnder(nodes, i);
            }
        }
        // Differs from a strip with no star won, which gives 0 lit.
        return {-1, -1};
    }
    int stripCount() const {
        int n = 0;
        for (int i : dumpDescendants(nodes, marks)) n += nodes[i].cls == "StarStrip";
        return n;
    }
    // The level the "You are here" arrow points down at.
    int markedLevel() const {
        for (int i : dumpDescendants(nodes, marks)) {
            if (nodes[i].frame != "g_pointer.png" || !nodes[i].visible) continue;
            // The arrow points down, so its tip is the middle of the box's bottom edge.
            const float tipX = nodes[i].boxX + nodes[i].boxW / 2, tipY = nodes[i].boxY;
            for (int level = 0; level < static_cast<int>(buttons.size()); ++level) {
                // The tip must be over the button: with a centre at 300, 400 it lies within 1 of x
                // 300 and between y 400 and 470.
                if (std::abs(tipX - centreX(level)) < 1 && tipY > centreY(level) && tipY < centreY(level) + 70) {
                    return level;
                }
            }
        }
        return -1;
    }
};

// Level 1 on the ready board (--level 0): play, wait out 3 s, then NEXT on
// the result board; tap level 2 on the map, play it untouched, NEXT again.
const char* const kTwoWins =
    "at 130 down 320 376\nat 131 up 320 376\n"
    "at 420 dump DIR/banner1.json\n"
    "at 700 dump DIR/result1.json\n"
    "at 710 down 320 450\nat 711 up 320 450\n"
    "at 760 dump DIR/map1.json\n"
    "at 770 down X2 Y2\nat 771 up X2 Y2\n"
    "at 900 down 320 376\nat 901 up 320 376\n"
    "at 1470 dump DIR/result2.json\n"
    "at 1480 down 320 450\nat 1481 up 320 450\n"
    "at 1530 dump DIR/map2.json\n";

// Fills the placeholders in a script template. The coordinates default to 0 for templates that
// don't use them.
std::string script(std::string text, const fs::path& dir, float x2 = 0, float y2 = 0) {
    auto replace = [&](const std::string& from, const std::string& to) {
        // Continues behind the inserted text, so a folder path that itself contains the
        // placeholder cannot make the loop run forever.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    };
    replace("DIR", dir.string());
    replace("X2", std::to_string(x2));
    replace("Y2", std::to_string(y2));
    return text;
}

// Three runs: a probe that finds where the second level's button stands, the real game with two
// wins, and a replay of the first level with a worse result.
TEST(LevelProgress, AWinIsRatedOnTheBannerTheResultAndTheMapAndTheBestIsKept) {
    WorkDir w;
    const fs::path& dir = w.path;
    // A board that never rises earns all three stars; an untouched rising one one star.
    const fs::path assets = assetsWithLevels(
        dir, "assets", "<levels>" + survive(3, "0") + survive(3, "0.5") + survive(3, "0.5") + "</levels>");
    const std::string common = "--seed 1 --level 0 --assets " + assets.string() + " --data-dir " +
                               (dir / "data").string();

    // Where level 2's button stands on the first map (after NEXT).
    write(dir / "probe.txt", script("at 130 down 320 376\nat 131 up 320 376\nat 710 down 320 450\nat 711 up 320 450\n"
                                    "at 760 dump DIR/probe.json\n",
                                    dir));
    // The shared options already name a data folder, so this relies on the later one taking
    // effect. A probe that saved into the shared folder would have the real run start with a level
    // already won.
    ASSERT_EQ(
        run(common + " --data-dir " + (dir / "probe-data").string() + " --script " + (dir / "probe.txt").string()), 0);
    const MapView probe(fileText(dir / "probe.json"));
    // The second button's position is read next, so the list must be known to reach that far.
    ASSERT_GE(probe.buttons.size(), 3u);

    write(dir / "s.txt", script(kTwoWins, dir, probe.centreX(1), probe.centreY(1)));
    ASSERT_EQ(run(common + " --script " + (dir / "s.txt").string()), 0);

    const std::vector<DumpNode> banner = readDump(fileText(dir / "banner1.json"));
    const int bannerStars = firstOf(banner, "StarStrip");
    ASSERT_GE(bannerStars, 0) << "the banner carries the rating";
    EXPECT_EQ(starsUnder(banner, bannerStars).lit, 3);

    const std::vector<DumpNode> result1 = readDump(fileText(dir / "result1.json"));
    // Starts at the result board's own node, so a strip listed earlier in the dump is passed over.
    const int resultStars = firstOf(result1, "StarStrip", firstOf(result1, "CountingLayer"));
    ASSERT_GE(resultStars, 0);
    EXPECT_EQ(starsUnder(result1, resultStars).lit, 3);
    EXPECT_EQ(starsUnder(result1, resultStars).dim, 3);

    const MapView map1(fileText(dir / "map1.json"));
    EXPECT_EQ(map1.starsOf(0).lit, 3);
    EXPECT_EQ(map1.starsOf(1).lit, 0) << "open, not won yet: three dim places";
    EXPECT_EQ(map1.starsOf(1).dim, 3);
    EXPECT_EQ(map1.stripCount(), 2) << "locked levels show no stars";
    // Levels count from 0, so this is the second level, just opened by the first win. After the
    // second win the arrow moves on to index 2.
    EXPECT_EQ(map1.markedLevel(), 1);

    const std::vector<DumpNode> result2 = readDump(fileText(dir / "result2.json"));
    const int result2Stars = firstOf(result2, "StarStrip", firstOf(result2, "CountingLayer"));
    ASSERT_GE(result2Stars, 0);
    EXPECT_EQ(starsUnder(result2, result2Stars).lit, 1);

    const MapView map2(fileText(dir / "map2.json"));
    EXPECT_EQ(map2.starsOf(0).lit, 3);
    EXPECT_EQ(map2.starsOf(1).lit, 1);
    EXPECT_EQ(map2.markedLevel(), 2);
    const std::string kept = fileText(dir / "data" / "settings.txt");
    // The line breaks on both sides pin the whole line, so a longer key or a value such as 30
    // would not match.
    EXPECT_NE(kept.find("\ni stars_0 3\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\ni stars_1 1\n"), std::string::npos) << kept;

    // Level 1 again, now on a rising board and untouched: one star this time,
    // and the three won before stay the best.
    const fs::path slower = assetsWithLevels(dir, "slower", "<levels>" + survive(3, "0.5") + "</levels>");
    write(dir / "again.txt", script("at 130 down 320 376\nat 131 up 320 376\nat 700 dump DIR/again.json\n", dir));
    // Uses the data folder of the two wins, where three stars are stored for this level. A fresh
    // folder would have no best rating to keep.
    ASSERT_EQ(run("--seed 1 --level 0 --assets " + slower.string() + " --data-dir " + (dir / "data").string() +
                  " --script " + (dir / "again.txt").string()),
              0);
    const std::vector<DumpNode> again = readDump(fileText(dir / "again.json"));
    EXPECT_EQ(starsUnder(again, firstOf(again, "StarStrip", firstOf(again, "CountingLayer"))).lit, 1);
    const std::string after = fileText(dir / "data" / "settings.txt");
    EXPECT_NE(after.find("\ni stars_0 3\n"), std::string::npos) << after;
}

TEST(LevelProgress, TheChestsCoinsFlyToTheGoldCounterAndCountItUp) {
    WorkDir w;
    const fs::path& dir = w.path;
    const fs::path assets = assetsWithLevels(dir, "assets", "<levels>" + survive(3, "0") + "</levels>");
    // The chest is tapped at frame 700. The dumps at 690, 715 and 820 catch the counter before the
    // tap, with coins in the air and after they have landed.
    write(dir / "s.txt", script("at 130 down 320 376\nat 131 up 320 376\n"
                                "at 690 dump DIR/before.json\n"
                                "at 700 down 180 600\nat 701 up 180 600\n"
                                "at 715 dump DIR/flying.json\n"
                                "at 820 dump DIR/landed.json\n",
                                dir));
    ASSERT_EQ(run("--seed 1 --level 0 --assets " + assets.string() + " --data-dir " + (dir / "data").string() +
                  " --script " + (dir / "s.txt").string()),
              0);
    auto counterText = [](const std::vector<DumpNode>& nodes) {
        const int counter = firstOf(nodes, "GoldCounter");
        for (int i : dumpDescendants(nodes, counter)) {
            if (nodes[i].cls == "TextLabel") return nodes[i].text;
        }
        // Both returns must have the same type for the lambda to compile, hence the explicit
        // string. The words show up in the failure message in place of a number.
        return std::string("no counter");
    };
    auto coinsFlying = [](const std::vector<DumpNode>& nodes) {
        const int shower = firstOf(nodes, "CoinShower");
        int coins = 0;
        // No shower node at all counts as no coins, which is what the checks before and after the
        // flight accept.
        if (shower >= 0) {
            for (int i : dumpDescendants(nodes, shower)) coins += nodes[i].frame == "g_coin.png";
        }
        return coins;
    };
    const std::vector<DumpNode> before = readDump(fileText(dir / "before.json"));
    EXPECT_EQ(counterText(before), "0") << "the chest's gold is not shown before it opens";
    EXPECT_EQ(coinsFlying(before), 0);
    const std::vector<DumpNode> flying = readDump(fileText(dir / "flying.json"));
    EXPECT_GT(coinsFlying(flying), 0);
    const std::vector<DumpNode> landed = readDump(fileText(dir / "landed.json"));
    EXPECT_EQ(coinsFlying(landed), 0) << "every coin has landed";
    EXPECT_EQ(counterText(landed), "10");
    EXPECT_NE(fileText(dir / "data" / "settings.txt").find("\ni gold 10\n"), std::string::npos);
}

TEST(LevelProgress, TheReadyBoardAndTheTopBarNameTheLevel) {
    WorkDir w;
    const fs::path& dir = w.path;
    std::string levels = "<levels>";
    // Thirty seconds each, long enough for the level to be still running when the second dump is
    // taken.
    for (int i = 0; i < 12; ++i) levels += survive(30, "0.5");
    const fs::path assets = assetsWithLevels(dir, "assets", levels + "</levels>");
    write(dir / "s.txt", script("at 60 dump DIR/ready.json\nat 130 down 320 376\nat 131 up 320 376\n"
                                "at 200 dump DIR/play.json\n",
                                dir));
    // Indices 0, 6 and 11 must read Level 1, Level 7 and Level 12, covering the first, a middle
    // and the last entry. Each run overwrites the dumps of the one before.
    for (const int index : {0, 6, 11}) {
        ASSERT_EQ(run("--seed 1 --level " + std::to_string(index) + " --assets " + assets.string() + " --data-dir " +
                      (dir / "data").string() + " --script " + (dir / "s.txt").string()),
                  0);
        const std::string name = "Level " + std::to_string(index + 1);
        for (const char* screen : {"ready.json", "play.json"}) {
            const std::vector<DumpNode> nodes = readDump(fileText(dir / screen));
            const int layer = firstOf(nodes, std::string(screen) == "ready.json" ? "ReadyLayer" : "PanelLayer");
            ASSERT_GE(layer, 0) << screen;
            int named = 0;
            // Compares the whole text, so Level 12 is not taken for Level 1. Hidden labels don't
            // count, and a name shown twice fails as well.
            for (int i : dumpDescendants(nodes, layer)) named += nodes[i].text == name && nodes[i].visible;
            EXPECT_EQ(named, 1) << screen << " names " << name;
        }
    }
}

}  // namespace
