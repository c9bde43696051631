/*
 * Script texts go into parseScript, which yields either the list of commands or nothing and an
 * error text that begins with the number of the offending line. The tests check both outcomes
 * against whole, literal results. Set-up commands stay in the same list as the frame commands, and
 * applyScriptSetUp then carries them into LaunchOptions. A last test sends the same text through
 * readScriptFile and expects the same error as from memory.
 */
#include "Script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <filesystem>
#include <fstream>

namespace {

using K = ScriptCommand::Kind;

TEST(Script, ReadsEveryCommand) {
    std::string error;
    auto script = parseScript(
        "# a comment\n"
        "at 0 down 10 20.5\n"
        "at 1 move 11 21\n"
        "\n"
        "at 2 up 12 22\n"
        "at 3 key back\n"
        "at 4 background\n"
        "at 5 foreground\n"
        "at 6 dump\n"
        "at 6 dump out.json\n"
        "at 7 shot s.png\n"
        "at 8 quit\n",
        error);
    ASSERT_TRUE(script) << error;
    // The text has twelve lines, but the comment and the blank line make no command, so ten
    // remain. The assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(script->size(), 10u);
    const K kinds[] = {K::Down,       K::Move, K::Up,   K::KeyBack, K::Background,
                       K::Foreground, K::Dump, K::Dump, K::Shot,    K::Quit};
    for (std::size_t i = 0; i < script->size(); ++i) EXPECT_EQ((*script)[i].kind, kinds[i]) << i;
    EXPECT_EQ((*script)[0].frame, 0);
    EXPECT_FLOAT_EQ((*script)[0].y, 20.5f);
    // A dump without a name is valid and leaves file empty; a shot without one is an error, as the
    // next test shows.
    EXPECT_EQ((*script)[6].file, "");
    EXPECT_EQ((*script)[7].file, "out.json");
    EXPECT_EQ((*script)[8].file, "s.png");
    EXPECT_EQ((*script)[2].line, 5);
    EXPECT_TRUE((*script)[9].runsAfterFrame());
    EXPECT_FALSE((*script)[0].runsAfterFrame());
}

TEST(Script, BadLinesAreReportedWithTheirNumber) {
    // Each message is compared in full. The range cases stand one above the largest frame
    // (100000000) and at the largest signed 64-bit value, which must be refused with its own
    // digits and not wrap into range. In the case with two lines the good first line does not save
    // the script.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"at 0 down 1\n", "1: down needs X Y"},
        {"\nat x up 1 2\n", "2: bad frame number \"x\" (0 to 99999999)"},
        {"at -1 quit\n", "1: bad frame number \"-1\" (0 to 99999999)"},
        {"at 100000000 quit\n", "1: bad frame number \"100000000\" (0 to 99999999)"},
        {"at 9223372036854775807 quit\n", "1: bad frame number \"9223372036854775807\" (0 to 99999999)"},
        {"at 3 jump\n", "1: unknown command \"jump\""},
        {"at 3 key home\n", "1: only \"key back\" is known"},
        {"at 3 wheel 1\n", "1: wheel needs DX DY"},
        {"at 3 shot\n", "1: shot needs a file name"},
        {"down 1 2\n", "1: expected \"at FRAME COMMAND ...\""},
        {"at 0 quit\nat 1 move 1 y\n", "2: move needs X Y"},
        {"at 0 quit now\n", "1: quit takes nothing"},
        {"seed\n", "1: seed needs one value"},
        {"seed x\n", "1: seed needs a number"},
        {"level -1\n", "1: level needs a level index from 0"},
        {"store maybe\n", "1: store needs ask, approve or decline"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseScript(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(Script, SetUpLinesFillOnlyWhatTheCommandLineLeftOpen) {
    std::string error;
    auto script = parseScript("seed 77\nlevel 4\nstore decline\nat 0 quit\n", error);
    ASSERT_TRUE(script) << error;
    // Three set-up lines come first, so index 3 is the quit command.
    EXPECT_TRUE((*script)[0].isSetUp());
    EXPECT_FALSE((*script)[3].isSetUp());

    LaunchOptions open;
    applyScriptSetUp(*script, open);
    EXPECT_EQ(open.seed, 77);
    EXPECT_EQ(open.level, 4);
    EXPECT_EQ(open.store, StoreMode::Decline);

    // Level 0 is a real level, so a given 0 must hold against the script's 4; a test for "not
    // zero" would take it for open.
    LaunchOptions given;
    given.seed = 1;
    given.level = 0;
    given.store = StoreMode::Approve;
    applyScriptSetUp(*script, given);
    EXPECT_EQ(given.seed, 1);
    EXPECT_EQ(given.level, 0);
    EXPECT_EQ(given.store, StoreMode::Approve);
}

// Every coordinate written in digits plays: too small for a float is (nearly)
// zero, too large the largest float; only infinities and NaNs are refused.
TEST(Script, EveryFiniteCoordinateIsAccepted) {
    // 1e39 lies above FLT_MAX (about 3.4e38) and becomes FLT_MAX; 0x1p3 is 1 times 2 to the 3rd,
    // so 8. The comparison below is exact because EXPECT_FLOAT_EQ's tolerance would let 1e-45 pass
    // as zero.
    const struct {
        const char* x;
        float expected;
    } accepted[] = {
        {"1e-45", 1e-45f},    {"-1e-45", -1e-45f}, {"1e-400", 0.0f}, {"1e30", 1e30f},     {"1e39", FLT_MAX},
        {"-1e400", -FLT_MAX}, {"0x1p3", 8.0f},     {"-0", 0.0f},     {"320.25", 320.25f},
    };
    for (const auto& c : accepted) {
        std::string error;
        const auto script = parseScript(std::string("at 1 down ") + c.x + " 5\nat 2 wheel 1 " + c.x + "\n", error);
        ASSERT_TRUE(script) << c.x << ": " << error;
        EXPECT_EQ((*script)[0].x, c.expected) << c.x;
        EXPECT_EQ((*script)[1].y, c.expected) << c.x;
    }
    // The number must take up the whole word: "1e" and "1e5x" begin with digits that could be
    // read, yet are refused.
    for (const char* x : {"inf", "-inf", "nan", "infinity", "1e", "3,5", "1e5x"}) {
        std::string error;
        EXPECT_FALSE(parseScript(std::string("at 1 move ") + x + " 5\n", error)) << x;
        EXPECT_EQ(error, "1: move needs X Y") << x;
    }
}

// One frame runs at most kMostCommandsInAFrame commands (set-up lines are
// no frame's); a script asking more of one frame is refused as it is read.
TEST(Script, AFrameAskedForMoreThanTheBoundIsRefusedAtItsLine) {
    const auto lines = [](long frame, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += "at " + std::to_string(frame) + " key back\n";
        return text;
    };
    // Fills frame 5 exactly to the bound, which must still be accepted.
    const std::string full = "seed 3\nlevel 0\n" + lines(5, kMostCommandsInAFrame);
    std::string error;
    EXPECT_TRUE(parseScript(full + lines(6, kMostCommandsInAFrame) + lines(4, 1), error)) << error;
    // The frame's commands need not stand together.
    const std::string over = full + "at 7 quit\n" + lines(5, 1);
    const std::string expected = std::to_string(kMostCommandsInAFrame + 4) + ": frame 5 has more than " +
                                 std::to_string(kMostCommandsInAFrame) + " commands";
    EXPECT_FALSE(parseScript(over, error));
    EXPECT_EQ(error, expected);

    const auto path = std::filesystem::temp_directory_path() /
                      ("blockrise-script-" + std::to_string(getpid()) + ".txt");
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // readScriptFile opens it.
    std::ofstream(path) << over;
    std::vector<ScriptCommand> read;
    error.clear();
    EXPECT_EQ(readScriptFile(path.string(), read, error), ScriptRead::Bad);
    EXPECT_EQ(error, expected);
    std::filesystem::remove(path);
}

}  // namespace
