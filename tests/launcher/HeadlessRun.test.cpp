// Runs the real launcher binary headless, as outside tools do.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct LaunchResult {
    int status = -1;
    std::string out;
};

fs::path workDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() / "blockrise-tests" / "launcher" / info->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

LaunchResult launch(const std::string& args) {
    LaunchResult r;
    const std::string command = std::string(BLOCKRISE_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

TEST(HeadlessRun, DumpWritesTheFirstScenesTreeAsJson) {
    const fs::path dir = workDir();
    write(dir / "s.txt", "at 10 dump " + (dir / "tree.json").string() + "\n");
    const LaunchResult r = launch("--headless --quiet --frames 120 --data-dir " + (dir / "data").string() + " --script " +
                         (dir / "s.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string tree = slurp(dir / "tree.json");
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(tree.front(), '{');
    EXPECT_NE(tree.find("\"class\": \"MainMenuScene\""), std::string::npos) << tree.substr(0, 400);
    for (const char* key : {"\"tag\"", "\"z\"", "\"pos\"", "\"anchor\"", "\"scale\"", "\"visible\"", "\"opacity\"",
                            "\"color\"", "\"size\"", "\"box\"", "\"actions\"", "\"children\""}) {
        EXPECT_NE(tree.find(key), std::string::npos) << key;
    }
}

// The main menu stays alive after a touch-down that never got its touch-up:
// down on play, down elsewhere, up, then a tap on play opens the first-run help.
TEST(HeadlessRun, ARepeatedTouchDownLeavesTheMainMenuWorking) {
    const fs::path dir = workDir();
    write(dir / "s.txt", "at 5 down 320 350\nat 6 down 20 900\nat 7 up 20 900\n"
                         "at 10 down 320 350\nat 11 up 320 350\n"
                         "at 15 dump " + (dir / "tree.json").string() + "\nat 16 quit\n");
    const LaunchResult r = launch("--headless --quiet --seed 7 --data-dir " + (dir / "data").string() + " --script " +
                                  (dir / "s.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(slurp(dir / "tree.json").find("\"class\": \"HelpLayer\""), std::string::npos);
}

TEST(HeadlessRun, PlaysALevelToTheResultScreen) {
    const fs::path dir = workDir();
    // Play on the ready board, a few touches on the rising board, then wait out the 30 s goal.
    write(dir / "s.txt", "at 130 down 320 376\nat 131 up 320 376\n"
                         "at 700 down 300 170\nat 706 up 300 170\n"
                         "at 760 dump " + (dir / "play.json").string() + "\n"
                         "at 2300 dump " + (dir / "result.json").string() + "\n");
    const LaunchResult r = launch("--headless --quiet --seed 7 --level 0 --data-dir " + (dir / "data").string() +
                                  " --script " + (dir / "s.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string play = slurp(dir / "play.json");
    EXPECT_NE(play.find("\"class\": \"TeskLayer\""), std::string::npos);
    EXPECT_NE(play.find("\"class\": \"Tesk\""), std::string::npos);
    EXPECT_NE(play.find("\"class\": \"PanelLayer\""), std::string::npos);
    EXPECT_NE(play.find("\"text\": \"0:"), std::string::npos) << "the HUD clock";
    EXPECT_NE(play.find("\"image\": \"g_num.png\""), std::string::npos);
    const std::string result = slurp(dir / "result.json");
    EXPECT_NE(result.find("\"class\": \"CountingLayer\""), std::string::npos);
    EXPECT_EQ(result.find("\"class\": \"TeskLayer\""), std::string::npos) << "the board is released";
    EXPECT_NE(result.find("\"frame\": \"u_c_next.png\""), std::string::npos) << "a won level offers next";
}

TEST(HeadlessRun, BadScriptLineExitsWithStatusTwoAndTheLine) {
    const fs::path dir = workDir();
    write(dir / "s.txt", "at 1 quit\nat two down 1 2\n");
    const LaunchResult r = launch("--headless --quiet --script " + (dir / "s.txt").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(":2: bad frame number"), std::string::npos) << r.out;
}

TEST(HeadlessRun, SameSeedAndScriptGiveTheSameRun) {
    const fs::path dir = workDir();
    std::string script;
    for (int f = 30; f <= 330; f += 60) {
        script += "at " + std::to_string(f) + " down 200 300\nat " + std::to_string(f + 5) + " up 200 300\n";
    }
    script += "at 400 dump " + (dir / "DUMP").string() + "\n";
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        std::string text = script;
        text.replace(text.find("DUMP"), 4, "run" + std::to_string(i) + ".json");
        write(dir / "s.txt", text);
        const LaunchResult r = launch("--headless --quiet --seed 5 --level 0 --data-dir " + (dir / ("data" + std::to_string(i))).string() +
                             " --script " + (dir / "s.txt").string());
        ASSERT_EQ(r.status, 0) << r.out;
        dumps[i] = slurp(dir / ("run" + std::to_string(i) + ".json"));
    }
    ASSERT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]);
}

}  // namespace
