/*
 * Checks how launcher arguments turn into a set of options, and how a 2:3 picture is placed in a
 * window of another shape. Most tests hand a short list to a local helper, which completes it to
 * an argument vector and passes back either filled options or nothing plus an error text. The
 * tests cover given values, defaults and rejected input in turn. Two more keep the help text in
 * step with the synopsis and check the picture's area by worked sizes.
 */
#include "LaunchOptions.h"
#include "WindowSurface.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Takes the list by value so it can put a program name in front, the slot a real argument vector
// fills first. Callers list options only. No null pointer follows the last entry, so the count is
// the only bound.
std::optional<LaunchOptions> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "blockrise");
    return parseLaunchOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(LaunchOptions, ReadsTheHeadlessHarnessOptions) {
    std::string error;
    auto o = parse({"--headless", "--seed", "42",       "--frames", "120",        "--data-dir", "/tmp/d",
                    "--assets",   "/tmp/a", "--script", "s.txt",    "--log",      "l.txt",      "--quiet",
                    "--level",    "3",      "--window", "300x450",  "--renderer", "sdl",        "--frame-times"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seed, 42);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->assetDir, "/tmp/a");
    EXPECT_EQ(o->scriptFile, "s.txt");
    EXPECT_EQ(o->logFile, "l.txt");
    EXPECT_TRUE(o->quiet);
    EXPECT_EQ(o->level, 3);
    EXPECT_EQ(o->windowWidth, 300);
    EXPECT_EQ(o->windowHeight, 450);
    EXPECT_TRUE(o->frameTimes);
    EXPECT_EQ(o->renderer, WindowRenderer::Sdl);
    EXPECT_EQ(parse({"--renderer", "gles"}, error)->renderer, WindowRenderer::Gles);
}

TEST(LaunchOptions, DefaultsFitA1080pScreen) {
    std::string error;
    auto o = parse({}, error);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->headless);
    EXPECT_LE(o->windowHeight, 1000);
    // Cross-multiplied 2:3 test without division: 640 by 960 gives 1920 on both sides.
    EXPECT_EQ(o->windowWidth * 3, o->windowHeight * 2);
    EXPECT_FALSE(o->seed);
    EXPECT_FALSE(o->level);
    EXPECT_FALSE(o->frameTimes);
    EXPECT_EQ(o->renderer, WindowRenderer::Gles);
}

TEST(LaunchOptions, StoreAsksUnlessToldAndRecordTakesAFile) {
    struct Case {
        std::vector<const char*> args;
        StoreMode store;
    };
    for (const Case& c :
         {Case{{}, StoreMode::Ask}, Case{{"--store", "ask"}, StoreMode::Ask},
          Case{{"--store", "approve"}, StoreMode::Approve}, Case{{"--store", "decline"}, StoreMode::Decline}}) {
        std::string error;
        auto o = parse(c.args, error);
        ASSERT_TRUE(o) << error;
        // An unset mode counts as Ask, so the first case holds whether the parser leaves the field
        // empty or fills it in.
        EXPECT_EQ(o->store.value_or(StoreMode::Ask), c.store);
        EXPECT_TRUE(o->recordFile.empty());
    }
    std::string error;
    auto o = parse({"--record", "session.txt"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->recordFile, "session.txt");
}

TEST(LaunchOptions, RejectsBadValues) {
    // Each row breaks one rule: a missing value, text or trailing letters in a number, a lone or
    // tiny window size, a negative, a zero count, a reversed range or an unknown word.
    const std::vector<std::vector<const char*>> bad = {
        {"--frames"},
        {"--frames", "ten"},
        {"--seed", "1x"},
        {"--window", "640"},
        {"--window", "10x10"},
        {"--level", "-2"},
        {"--script"},
        {"--bogus"},
        {"--store"},
        {"--store", "maybe"},
        {"--record"},
        {"--renderer"},
        {"--renderer", "vulkan"},
        {"--props", "maybe"},
        {"--pace-ms", "-5"},
        {"--pace-ms"},
        {"--levels", "5-3"},
        {"--levels", "0-3"},
        {"--levels", "1-x"},
        {"--seeds", "0"},
    };
    for (const auto& args : bad) {
        // A new string per case, so a message left by an earlier row cannot satisfy the check
        // below.
        std::string error;
        EXPECT_FALSE(parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(LaunchOptions, ReadsTheAutoplayOptions) {
    std::string error;
    auto o = parse({"--autoplay", "--props", "on", "--pace-ms", "800", "--levels", "3-12", "--seeds", "5"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->autoplay);
    EXPECT_TRUE(o->props);
    EXPECT_EQ(o->paceMs, 800);
    ASSERT_TRUE(o->levels);
    EXPECT_EQ(*o->levels, std::make_pair(3, 12));
    EXPECT_EQ(o->seeds, 5);

    auto defaults = parse({"--autoplay", "--levels", "7"}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_FALSE(defaults->props);
    EXPECT_EQ(defaults->paceMs, 1500);
    // A single number stands for a range whose two ends are equal, so 7 becomes 7 to 7.
    EXPECT_EQ(*defaults->levels, std::make_pair(7, 7));
    EXPECT_EQ(defaults->seeds, 1);

    auto untouched = parse({"--autoplay", "--pace-ms", "off"}, error);
    ASSERT_TRUE(untouched) << error;
    EXPECT_FALSE(untouched->paceMs) << "off: never touches the board";
}

}  // namespace

namespace {

TEST(LaunchOptions, WindowShapeHelpAndVersion) {
    std::string error;
    const char* argv[] = {"blockrise", "--fullscreen", "--stretch", "--version"};
    auto o = parseLaunchOptions(4, argv, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->fullscreen);
    EXPECT_TRUE(o->stretch);
    EXPECT_TRUE(o->version);
    const char* plain[] = {"blockrise"};
    auto d = parseLaunchOptions(1, plain, error);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->fullscreen || d->stretch || d->version);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(std::string(launchVersion()).rfind("blockrise ", 0), 0u);
}

TEST(LaunchOptions, TheHelpSaysWhatEveryOptionOfTheSynopsisDoes) {
    const std::string usage = launchUsage();
    const std::string help = launchHelp();
    int options = 0;
    // The search resumes after the two dashes. The single hyphen inside a name such as --data-dir
    // never starts a new match.
    for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < usage.size() && (std::isalnum(static_cast<unsigned char>(usage[end])) || usage[end] == '-')) ++end;
        const std::string option = usage.substr(at, end - at);
        ++options;
        // The spaces on both sides make the match exact: --level is not satisfied by the line for
        // --levels.
        const std::size_t line = help.find("  " + option + " ");
        EXPECT_NE(line, std::string::npos) << option << " has no line in the help";
    }
    // Without a minimum count, a synopsis in which the loop finds nothing would pass.
    EXPECT_GT(options, 20);
}

TEST(Letterbox, TheTwoByThreePictureStandsCentredAsLargeAsFits) {
    // Areas read left, bottom, width, height. For 800 by 600 the full height allows 600 * 2 / 3 =
    // 400 of width, leaving (800 - 400) / 2 = 200 on each side. For 360 by 780 the width allows
    // 540 of height, leaving 120 above and below.
    const struct {
        int w, h;
        bool stretch;
        PictureArea area;
    } cases[] = {
        {800, 600, false, {200, 0, 400, 600}},     // wide: full height, bars left and right
        {360, 780, false, {0, 120, 360, 540}},     // tall: full width, bars above and below
        {1920, 1080, false, {600, 0, 720, 1080}},  // fullscreen on a 16:9 screen
        {640, 960, false, {0, 0, 640, 960}},      {800, 600, true, {0, 0, 800, 600}},  // --stretch: the whole window
    };
    for (const auto& c : cases) {
        EXPECT_EQ(letterbox(c.w, c.h, c.stretch), c.area) << c.w << "x" << c.h << (c.stretch ? " stretched" : "");
    }
}

}  // namespace
