// The first level teaches by doing, through the real launcher: a pointer
// over a group where the target fits says "Touch here", moves on after the
// first match and steps back after the second; later levels have none.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PraiseWords.h"
#include "support/DumpNodes.h"
#include "support/FileText.h"

namespace fs = std::filesystem;

namespace {

class FirstLevel : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / "blockrise-tests" / "first-level" /
               (std::string(info->name()) + "." + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "assets");
        for (const auto& entry : fs::directory_iterator(BLOCKRISE_ASSET_DIR)) {
            if (entry.path().filename() == "tesk_data.xml") continue;
            fs::create_symlink(entry.path(), dir_ / "assets" / entry.path().filename());
        }
        std::ofstream(dir_ / "assets" / "tesk_data.xml")
            << "<levels><level id=\"1\" start=\"0\" time=\"0\" score=\"400\" speed=\"0.45\" tip=\"Score!\"/>"
               "<level id=\"2\" start=\"0\" time=\"0\" score=\"400\" speed=\"0.45\" tip=\"Score!\"/></levels>";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Plays `level` (from 0) with these script lines, dumps the tree at
    // `dumpAt` and returns the dump's nodes.
    std::vector<DumpNode> play(int level, const std::string& lines, int dumpAt) {
        const fs::path script = dir_ / "s.txt";
        const fs::path dump = dir_ / "tree.json";
        std::ofstream(script) << "at 130 down 320 376\nat 131 up 320 376\n"
                              << lines << "at " << dumpAt << " dump " << dump.string() << "\nat " << dumpAt + 1
                              << " quit\n";
        fs::remove(dump);
        fs::remove_all(dir_ / "data");
        const std::string command = std::string(BLOCKRISE_BINARY) + " --headless --quiet --seed 5 --level " +
                                    std::to_string(level) + " --assets " + (dir_ / "assets").string() + " --data-dir " +
                                    (dir_ / "data").string() + " --script " + script.string() + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return readDump(fileText(dump));
    }

    static int pointerOf(const std::vector<DumpNode>& nodes) {
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
            if (nodes[i].cls == "FirstMovePointer") return i;
        }
        return -1;
    }
    // Where the pointer's tip stands on screen, when it shows with its words.
    static bool pointsAt(const std::vector<DumpNode>& nodes, float* x, float* y) {
        const int pointer = pointerOf(nodes);
        if (pointer < 0 || !nodes[pointer].visible || nodes[pointer].boxW != 0) return false;
        bool says = false;
        for (int i : dumpDescendants(nodes, pointer)) says |= nodes[i].text == "Touch here";
        *x = nodes[pointer].boxX;
        *y = nodes[pointer].boxY;
        return says;
    }
    // How many of the hint's glows cover a point.
    static int matchedGlowsAt(const std::vector<DumpNode>& nodes, float x, float y) {
        int glows = 0;
        for (const DumpNode& n : nodes) {
            if (n.frame == "g_hint.png" && x >= n.boxX && x <= n.boxX + n.boxW && y >= n.boxY && y <= n.boxY + n.boxH) {
                ++glows;
            }
        }
        return glows;
    }
    static std::string touch(int frame, float x, float y) {
        return "at " + std::to_string(frame) + " down " + std::to_string(x) + " " + std::to_string(y) + "\nat " +
               std::to_string(frame + 3) + " up " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }

    fs::path dir_;
};

TEST_F(FirstLevel, APointerLeadsTheFirstTwoMatchesThenStepsBack) {
    // As soon as the blocks have risen into view, over a block of the group the hint lights.
    float x1 = 0, y1 = 0;
    const std::vector<DumpNode> start = play(0, "", 200);
    ASSERT_TRUE(pointsAt(start, &x1, &y1)) << "the pointer shows from the first frames";
    EXPECT_EQ(matchedGlowsAt(start, x1, y1), 1) << "it points into the hinted group";

    // The first match there: the pointer moves on to the next group.
    float x2 = 0, y2 = 0;
    const std::vector<DumpNode> one = play(0, touch(210, x1, y1), 300);
    ASSERT_TRUE(pointsAt(one, &x2, &y2)) << "still leading after one match";
    EXPECT_EQ(matchedGlowsAt(one, x2, y2), 1);

    // The second match: it steps back and stays away.
    float x3 = 0, y3 = 0;
    const std::string twoMatches = touch(210, x1, y1) + touch(300, x2, y2);
    EXPECT_FALSE(pointsAt(play(0, twoMatches, 400), &x3, &y3));
    EXPECT_FALSE(pointsAt(play(0, twoMatches, 1200), &x3, &y3)) << "it does not come back";
}

// A word of praise shows over the board after a second match made quickly.
bool praised(const std::vector<DumpNode>& nodes) {
    for (const DumpNode& n : nodes) {
        if (n.text == "Great!" || n.text == "Super!" || n.text == "Amazing!") return true;
    }
    return false;
}

TEST_F(FirstLevel, AQuickSecondMatchIsPraisedASlowOneIsNot) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, late2x = 0, late2y = 0;
    ASSERT_TRUE(pointsAt(play(0, "", 200), &x1, &y1));
    ASSERT_TRUE(pointsAt(play(0, touch(210, x1, y1), 300), &x2, &y2));
    ASSERT_TRUE(pointsAt(play(0, touch(210, x1, y1), 420), &late2x, &late2y));

    const std::vector<DumpNode> quick = play(0, touch(210, x1, y1) + touch(300, x2, y2), 315);
    EXPECT_TRUE(praised(quick)) << "the second match 1.5 s after the first";

    // Dumped once the pointer has stepped back, while a word would still show.
    const std::vector<DumpNode> slow = play(0, touch(210, x1, y1) + touch(420, late2x, late2y), 455);
    float x = 0, y = 0;
    ASSERT_FALSE(pointsAt(slow, &x, &y)) << "both touches matched";
    EXPECT_FALSE(praised(slow)) << "3.5 s apart";
    EXPECT_FALSE(praised(play(0, touch(210, x1, y1), 225))) << "a first match alone";
}

TEST(PraiseWords, TheWordGrowsWithTheRun) {
    EXPECT_EQ(PraiseWords::wordFor(1), nullptr);
    EXPECT_STREQ(PraiseWords::wordFor(2), "Great!");
    EXPECT_STREQ(PraiseWords::wordFor(3), "Super!");
    EXPECT_STREQ(PraiseWords::wordFor(4), "Amazing!");
    EXPECT_STREQ(PraiseWords::wordFor(9), "Amazing!");
}

TEST_F(FirstLevel, OnlyTheFirstLevelHasThePointer) { EXPECT_EQ(pointerOf(play(1, "", 300)), -1); }

}  // namespace
