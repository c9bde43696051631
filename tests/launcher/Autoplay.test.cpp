// Autoplay through the real launcher binary, on a level table of its own:
// an easy score level, a survive level that an untouched board loses and a
// score level too quick for a slow player without props.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Written over the game's own table in each test's asset folder, so changes to the real levels
// can't alter these results.
const char* const kLevels =
    "<levels>\n"
    "  <level id=\"1\" start=\"0\" time=\"0\" score=\"100\" speed=\"0.5\" tip=\"Score 100!\"/>\n"
    "  <level id=\"2\" start=\"0\" time=\"80\" score=\"0\" speed=\"0.5\" tip=\"Survive 80 s!\"/>\n"
    "  <level id=\"3\" start=\"0\" time=\"0\" score=\"400\" speed=\"1.2\" tip=\"Score 400!\"/>\n"
    "</levels>\n";

// Gives each test a folder named after it, with links to the real assets and its own level table,
// and runs the launcher there as a separate process.
class Autoplay : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / "blockrise-tests" / "autoplay" / info->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "assets");
        for (const auto& entry : fs::directory_iterator(BLOCKRISE_ASSET_DIR)) {
            // Must not be linked: writing the table below would follow the link and overwrite the
            // real asset.
            if (entry.path().filename() == "tesk_data.xml") continue;
            fs::create_symlink(entry.path(), dir_ / "assets" / entry.path().filename());
        }
        // The temporary stream closes at the end of this statement, so the table is complete on
        // disk before a launcher reads it.
        std::ofstream(dir_ / "assets" / "tesk_data.xml") << kLevels;
    }

    // The launcher's lines for one level played by autoplay.
    // Each call starts from a fresh store, so with the same props.
    std::vector<std::string> play(const std::string& args) {
        // data1, data2 and so on: a store shared between calls would carry props and progress from
        // one run into the next.
        const fs::path data = dir_ / ("data" + std::to_string(++runs_));
        const std::string command = std::string(BLOCKRISE_BINARY) + " --headless --quiet --autoplay --assets " +
                                    (dir_ / "assets").string() + " --data-dir " + data.string() + " " + args + " 2>&1";
        std::vector<std::string> lines;
        FILE* p = popen(command.c_str(), "r");
        if (!p) return lines;
        // Holds a line of up to 510 characters and its newline; a longer one would arrive as two
        // entries and upset the line counts.
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) lines.emplace_back(buf);
        // popen succeeds even when the shell can't start the binary, so such a failure shows up
        // here, in the exit status.
        EXPECT_EQ(pclose(p), 0) << command;
        return lines;
    }

    fs::path dir_;
    int runs_ = 0;
};

TEST_F(Autoplay, WinsAnEasyLevelAtAPersonsPaceTheSameWayEachTime) {
    const auto lines = play("--levels 1 --seed 3 --pace-ms 1500");
    // Error output is read along with the rest, so a stray warning also breaks this count.
    ASSERT_EQ(lines.size(), 1u);
    // rfind from position 0 can match at the very start alone, which makes it a test for a prefix.
    EXPECT_EQ(lines[0].rfind("level=1 seed=3 mode=score goal=100 speed=0.50 result=won score=100 ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" matches=5 "), std::string::npos) << lines[0];
    // The whole line is compared, so the same seed must repeat every figure in it, not just the
    // outcome.
    EXPECT_EQ(play("--levels 1 --seed 3 --pace-ms 1500"), lines);
}

TEST_F(Autoplay, LosesALevelThatNeedsTouchesWhenItNeverTouches) {
    const auto untouched = play("--levels 2 --seed 4 --pace-ms off");
    ASSERT_EQ(untouched.size(), 1u);
    EXPECT_EQ(untouched[0].rfind("level=2 seed=4 mode=survive goal=80s speed=0.50 result=lost score=0 ", 0), 0u)
        << untouched[0];
    EXPECT_NE(untouched[0].find(" matches=0 "), std::string::npos);
    EXPECT_EQ(play("--levels 2 --seed 4 --pace-ms off"), untouched);
}

TEST_F(Autoplay, WalksLevelsAndSeedsInOrder) {
    const auto lines = play("--levels 1-2 --seeds 2 --seed 7 --pace-ms 1000");
    ASSERT_EQ(lines.size(), 4u);
    // The seeds run within each level: two levels by two seeds, counted up from 7, make four
    // lines.
    const char* const starts[] = {"level=1 seed=7 ", "level=1 seed=8 ", "level=2 seed=7 ", "level=2 seed=8 "};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];
    EXPECT_NE(lines[2].find("result=won"), std::string::npos) << "a second a match outlasts 80 s: " << lines[2];
}

// Level, seed and pace are the same in both runs, so the props alone can turn the loss into a win.
TEST_F(Autoplay, PropsWinWhatASlowPlayerLosesWithout) {
    const auto without = play("--levels 3 --seed 5 --pace-ms 3000 --props off");
    const auto with = play("--levels 3 --seed 5 --pace-ms 3000 --props on");
    ASSERT_EQ(without.size(), 1u);
    ASSERT_EQ(with.size(), 1u);
    EXPECT_NE(without[0].find("result=lost"), std::string::npos) << without[0];
    EXPECT_NE(with[0].find("result=won"), std::string::npos) << with[0];
}

}  // namespace
