// What a player earns, taps and reads, seen through the real launcher run
// headless: stored settings after the run, and dumps of the screen's tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "support/FileText.h"

namespace fs = std::filesystem;

namespace {

fs::path workDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() / "blockrise-tests" / "keeps" /
                   (std::string(info->name()) + "." + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// The shipped assets with this level table.
fs::path assetsWithLevels(const fs::path& dir, const std::string& levels) {
    const fs::path assets = dir / "assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(BLOCKRISE_ASSET_DIR)) {
        if (entry.path().filename() != "tesk_data.xml")
            fs::create_symlink(entry.path(), assets / entry.path().filename());
    }
    write(assets / "tesk_data.xml", levels);
    return assets;
}

// Runs the launcher headless on `script` with the data folder dir/data; the exit status.
int run(const fs::path& dir, const std::string& script, const std::string& options) {
    write(dir / "s.txt", script);
    const std::string command = std::string(BLOCKRISE_BINARY) + " --headless --quiet --seed 7 " + options +
                                " --data-dir " + (dir / "data").string() + " --script " + (dir / "s.txt").string() +
                                " > " + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string stored(const fs::path& dir) { return fileText(dir / "data" / "settings.txt"); }

// A survive-3-seconds level before a score level: its result board is up at frame 479.
const char* const kShortLevels =
    "<levels><level id=\"1\" start=\"0\" time=\"3\" score=\"0\" speed=\"0.5\" tip=\"Survive!\"/>"
    "<level id=\"2\" start=\"0\" time=\"0\" score=\"100\" speed=\"0.5\" tip=\"Score!\"/></levels>\n";
constexpr int kResultFrame = 479;
const char* const kPlay = "at 130 down 320 376\nat 131 up 320 376\n";

std::string at(int frame, const std::string& what) { return "at " + std::to_string(frame) + " " + what + "\n"; }
std::string tapAt(int frame, int x, int y) {
    const std::string p = std::to_string(x) + " " + std::to_string(y);
    return at(frame, "down " + p) + at(frame + 1, "up " + p);
}

// The screen box ("box") of the map's level button with this tag, as dumped.
std::string levelButtonBox(const std::string& tree, int tag) {
    const std::regex button("\"class\": \"ImageMenuItem\",\\s*\"tag\": " + std::to_string(tag) +
                            ",[^{}]*?\"box\": (\\[[^\\]]*\\])");
    std::smatch m;
    return std::regex_search(tree, m, button) ? m[1].str() : "";
}

}  // namespace

// Won is won: the next level is open and the chest's gold is kept whichever
// way the player leaves the result board, or if the game ends under the banner.
TEST(PlayerKeeps, AWonLevelStaysWonHoweverTheResultBoardIsLeft) {
    const struct {
        const char* way;
        std::string script;
    } ways[] = {
        {"back key", at(kResultFrame + 60, "key back")},
        {"menu", tapAt(kResultFrame + 60, 320, 190)},
        {"replay", tapAt(kResultFrame + 60, 320, 320)},
        {"quit under the banner", ""},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        const fs::path dir = workDir();
        const fs::path assets = assetsWithLevels(dir, kShortLevels);
        const int end = w.script.empty() ? kResultFrame - 60 : kResultFrame + 90;
        ASSERT_EQ(run(dir, kPlay + w.script + at(end, "quit"), "--level 0 --assets " + assets.string()), 0);
        const std::string settings = stored(dir);
        EXPECT_NE(settings.find("\ni cur_lv 1\n"), std::string::npos) << settings;
        EXPECT_NE(settings.find("\ni gold 10\n"), std::string::npos) << settings;
    }
}

// From its first frame the result board's buttons answer where they are drawn.
TEST(PlayerKeeps, AResultButtonTappedWhileItPopsInIsThatButton) {
    const struct {
        const char* button;
        int x, y;
        const char* leadsTo;
    } cases[] = {
        {"next", 320, 450, "\"class\": \"MapLayer\""},
        {"replay", 320, 320, "\"class\": \"ReadyLayer\""},
        {"menu", 320, 190, "\"class\": \"MainMenuScene\""},
    };
    for (const auto& c : cases) {
        for (int after : {1, 6, 12}) {
            SCOPED_TRACE(std::string(c.button) + " " + std::to_string(after) + " frames in");
            const fs::path dir = workDir();
            const fs::path assets = assetsWithLevels(dir, kShortLevels);
            const int tap = kResultFrame + after;
            ASSERT_EQ(run(dir, kPlay + tapAt(tap, c.x, c.y) + at(tap + 5, "dump " + (dir / "t.json").string()),
                          "--level 0 --assets " + assets.string()),
                      0);
            const std::string tree = fileText(dir / "t.json");
            EXPECT_NE(tree.find(c.leadsTo), std::string::npos) << tree.substr(0, 300);
            EXPECT_EQ(tree.find("\"class\": \"CountingLayer\""), std::string::npos) << "the board was left";
        }
    }
}

// A tap on a locked level, even one whose finger wobbles a little, leaves
// its button (and the whole road) where it was.
TEST(PlayerKeeps, ATappedLockedLevelEndsWhereItBegan) {
    for (int wobble : {0, 3, 6, 10}) {
        SCOPED_TRACE(wobble);
        const fs::path dir = workDir();
        // Play, then a tap outside the first-run help's button: the map.
        const std::string toTheMap = tapAt(30, 320, 350) + tapAt(40, 100, 500);
        const std::string tap = at(60, "down 245 112") + at(61, "move " + std::to_string(245 - wobble) + " 112") +
                                at(62, "up " + std::to_string(245 - wobble) + " 112");
        ASSERT_EQ(run(dir,
                      toTheMap + at(50, "dump " + (dir / "before.json").string()) + tap +
                          at(120, "dump " + (dir / "after.json").string()),
                      ""),
                  0);
        const std::string before = levelButtonBox(fileText(dir / "before.json"), 1);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(levelButtonBox(fileText(dir / "after.json"), 1), before);
    }
}

// The hourglass cannot help where the clock decides nothing: in a score
// level, as in a countdown level, a tap on it spends nothing.
TEST(PlayerKeeps, TheHourglassSpendsNothingWhereItCannotHelp) {
    const fs::path dir = workDir();
    const fs::path assets = assetsWithLevels(dir, kShortLevels);
    ASSERT_EQ(run(dir, kPlay + tapAt(300, 285, 45) + at(310, "dump " + (dir / "t.json").string()) + at(320, "quit"),
                  "--level 1 --assets " + assets.string()),
              0);
    EXPECT_EQ(stored(dir).find("prop_1"), std::string::npos) << stored(dir);
    EXPECT_NE(fileText(dir / "t.json").find("\"text\": \"Score 100 — 100 to go\""), std::string::npos);
}

// Past the line the danger only grows: the meter by the line fills as the top
// row slides under the bar, until the level is lost at the limit.
TEST(PlayerKeeps, TheLimitLineShowsHowCloseTheLossIs) {
    const fs::path dir = workDir();
    const fs::path assets = assetsWithLevels(
        dir, "<levels><level id=\"1\" start=\"0\" time=\"0\" score=\"9000\" speed=\"5\" tip=\"Fast!\"/></levels>\n");
    std::string script = kPlay;
    for (int frame = 200; frame <= 900; frame += 5)
        script += at(frame, "dump " + (dir / (std::to_string(frame) + ".json")).string());
    ASSERT_EQ(run(dir, script + at(901, "quit"), "--level 0 --assets " + assets.string()), 0);
    std::vector<float> closeness;
    for (int frame = 200; frame <= 900; frame += 5) {
        std::smatch m;
        const std::string tree = fileText(dir / (std::to_string(frame) + ".json"));
        if (std::regex_search(tree, m, std::regex("\"closeness\": \"([0-9.]+)\"")))
            closeness.push_back(std::stof(m[1].str()));
    }
    ASSERT_FALSE(closeness.empty()) << "no meter";
    int rising = 0;
    for (std::size_t i = 1; i < closeness.size(); ++i) {
        EXPECT_GE(closeness[i], closeness[i - 1]) << i;
        if (closeness[i] > closeness[i - 1]) ++rising;
    }
    EXPECT_EQ(closeness.front(), 0.0f);
    EXPECT_GE(rising, 10) << "it moves on every step between the line and the limit";
}
