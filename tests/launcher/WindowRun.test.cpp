// The launcher's window on SDL's offscreen video driver (no display needed):
// with --renderer gles it draws with the phone's GL ES renderer in a GL ES
// context of its own, with --renderer sdl through SDL's renderer; both play
// the level they were asked for and end cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "support/FileText.h"
#include "support/LeakCheck.h"

namespace fs = std::filesystem;

namespace {

fs::path workDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps runs in other builds (and other checkouts) apart.
    fs::path dir = fs::temp_directory_path() / "blockrise-tests" / "window" /
                   (std::string(info->name()) + "." + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Exit status of the launcher in an offscreen window; its log goes to log.txt.
// Under the sanitizers the child's leak check is on, with the suppressions for
// the system libraries a window loads: a run that leaks nothing of ours exits 0.
int runWindow(const std::string& renderer, const fs::path& dir) {
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DISPLAY=offscreen " +
                                std::string(windowLeakCheck()) + " " + std::string(BLOCKRISE_BINARY) + " --renderer " +
                                renderer + " --level 0 --seed 3 --frames 40 --data-dir " + (dir / "data").string() +
                                " --log " + (dir / "log.txt").string() + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowRun, EachRendererDrawsALevelInAWindow) {
    struct Case {
        const char* renderer;
        bool phonePath;
    };
    for (const Case c : {Case{"gles", true}, Case{"sdl", false}}) {
        const fs::path dir = workDir() / c.renderer;
        fs::create_directories(dir);
        ASSERT_EQ(runWindow(c.renderer, dir), 0) << c.renderer;
        const std::string log = fileText(dir / "log.txt");
        EXPECT_NE(log.find("GameScene::initLevelData-stage-0"), std::string::npos) << c.renderer << "\n" << log;
        EXPECT_EQ(log.find("GlesWindowContext: drawing with OpenGL ES") != std::string::npos, c.phonePath)
            << c.renderer << "\n"
            << log;
        EXPECT_EQ(log.find("no GL ES 2"), std::string::npos) << log;
        EXPECT_EQ(log.find("GlesRenderer:"), std::string::npos) << log;
    }
}

}  // namespace
