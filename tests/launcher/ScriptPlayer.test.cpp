/*
 * A parsed script is played frame by frame through ScriptPlayer::afterFrame, and the dump files it
 * leaves show which commands ran. A false return means that a quit was reached.
 */
#include "ScriptPlayer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Director.h"

namespace fs = std::filesystem;

namespace {

// Commands out of frame order, and several in one frame: each frame runs its
// own, in script order, and a quit stops the frame's later commands.
TEST(ScriptPlayer, RunsEachFramesCommandsInScriptOrderWhateverTheOrderOfFrames) {
    eng::Director::shared().reset();
    const fs::path dir = fs::temp_directory_path() / ("blockrise-player-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string error;
    auto script = parseScript("at 900 dump " + (dir / "late.json").string() + "\n" + "at 2 dump " +
                                  (dir / "early.json").string() + "\n" + "at 900 quit\n" + "at 900 dump " +
                                  (dir / "after-quit.json").string() + "\n",
                              error);
    ASSERT_TRUE(script) << error;
    const ScriptPlayer player(std::move(*script));
    // The end is one past the highest frame in the script, 900 + 1, though frame 2 is written
    // after it; an empty script ends at 0.
    EXPECT_EQ(player.end(), 901);

    for (long frame = 0; frame < 900; ++frame) ASSERT_TRUE(player.afterFrame(frame)) << frame;
    EXPECT_TRUE(fs::exists(dir / "early.json"));
    EXPECT_FALSE(fs::exists(dir / "late.json"));
    EXPECT_FALSE(player.afterFrame(900)) << "quit";
    EXPECT_TRUE(fs::exists(dir / "late.json"));
    EXPECT_FALSE(fs::exists(dir / "after-quit.json"));
    // The quit is not remembered: a later frame without commands returns true again.
    EXPECT_TRUE(player.afterFrame(5000));
    EXPECT_EQ(ScriptPlayer({}).end(), 0);
    fs::remove_all(dir);
}

}  // namespace
