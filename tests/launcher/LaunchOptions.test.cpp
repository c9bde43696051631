#include "LaunchOptions.h"

#include <gtest/gtest.h>

namespace {

std::optional<LaunchOptions> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "blockrise");
    return parseLaunchOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(LaunchOptions, ReadsTheHeadlessHarnessOptions) {
    std::string error;
    auto o = parse({"--headless", "--seed", "42", "--frames", "120", "--data-dir", "/tmp/d", "--assets", "/tmp/a",
                    "--script", "s.txt", "--log", "l.txt", "--quiet", "--level", "3", "--window", "300x450", "--renderer", "sdl",
                    "--frame-times"},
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
    for (const Case& c : {Case{{}, StoreMode::Ask}, Case{{"--store", "ask"}, StoreMode::Ask},
                          Case{{"--store", "approve"}, StoreMode::Approve},
                          Case{{"--store", "decline"}, StoreMode::Decline}}) {
        std::string error;
        auto o = parse(c.args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->store.value_or(StoreMode::Ask), c.store);
        EXPECT_TRUE(o->recordFile.empty());
    }
    std::string error;
    auto o = parse({"--record", "session.txt"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->recordFile, "session.txt");
}

TEST(LaunchOptions, RejectsBadValues) {
    const std::vector<std::vector<const char*>> bad = {
        {"--frames"}, {"--frames", "ten"}, {"--seed", "1x"}, {"--window", "640"}, {"--window", "10x10"},
        {"--level", "-2"}, {"--script"}, {"--bogus"}, {"--store"}, {"--store", "maybe"}, {"--record"},
        {"--renderer"}, {"--renderer", "vulkan"},
        {"--props", "maybe"}, {"--pace-ms", "-5"}, {"--pace-ms"}, {"--levels", "5-3"}, {"--levels", "0-3"},
        {"--levels", "1-x"}, {"--seeds", "0"},
    };
    for (const auto& args : bad) {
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
    EXPECT_EQ(*defaults->levels, std::make_pair(7, 7));
    EXPECT_EQ(defaults->seeds, 1);

    auto untouched = parse({"--autoplay", "--pace-ms", "off"}, error);
    ASSERT_TRUE(untouched) << error;
    EXPECT_FALSE(untouched->paceMs) << "off: never touches the board";
}

}  // namespace
