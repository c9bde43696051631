// The whole app in a Java VM, as the phone runs it: the activity is
// created and resumed, its surface comes up with a GL context current on
// the renderer's thread, frames are drawn by the OpenGL ES renderer, a
// touch on play opens the first-play help and the back key closes it, a
// purchase goes through the activity's dialog, the app goes to the
// background and comes back. The game's log lines arrive in the phone's log.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <iterator>

#include "AppEntry.h"
#include "GameData.h"
#include "MainMenuScene.h"
#include "Pay.h"
#include "PhoneJava.h"
#include "StderrCapture.h"
#include "engine/core/Director.h"
#include "engine/render/GlesRenderer.h"
#include "support/HeadlessGl.h"

using namespace eng;
using phone_test::inJava;
using phone_test::javaThrew;
using phone_test::StderrCapture;
using phone_test::takeCalls;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
// The main menu's play button, in surface pixels (origin top-left).
constexpr float kPlayX = 320;
constexpr float kPlayY = kHeight - 350;

// Calls a static void method of the run driver with the given JNI signature.
template <typename... Args>
void drive(JNIEnv* env, const char* method, const char* signature, Args... args) {
    jclass run = env->FindClass("org/blockrise/test/PhoneRun");
    ASSERT_NE(run, nullptr);
    jmethodID id = env->GetStaticMethodID(run, method, signature);
    ASSERT_NE(id, nullptr) << method;
    env->CallStaticVoidMethod(run, id, args...);
    ASSERT_FALSE(javaThrew(env)) << method;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How many different colours a frame has, on a coarse grid.
std::size_t coloursIn(const std::vector<uint8_t>& rgba, int width, int height) {
    std::set<uint32_t> colours;
    for (int y = 0; y < height; y += 8) {
        for (int x = 0; x < width; x += 8) {
            const uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    }
    return colours.size();
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each frame the phone draws is one step later on the clock the frames are paced by.
class OneStepPerFrame {
public:
    OneStepPerFrame() {
        app::useClock([this] { return static_cast<double>(reads_++) / 60.0; });
    }
    ~OneStepPerFrame() { app::useClock(nullptr); }

private:
    long reads_ = 0;
};

TEST(PhoneRun, StartsPlaysGoesToTheBackgroundAndComesBack) {
    std::filesystem::remove_all(BLOCKRISE_RUN_FILES);
    OneStepPerFrame clock;
    inJava([](JNIEnv* env) {
        testing_support::HeadlessGl gl(kWidth, kHeight);
        ASSERT_TRUE(gl.ok()) << gl.error();
        StderrCapture phoneLog;

        drive(env, "start", "(II)V", kWidth, kHeight);
        drive(env, "frames", "(I)V", 10);
        ASSERT_NE(dynamic_cast<MainMenuScene*>(Director::instance().getRunningScene()), nullptr);
        // The phone's renderer drew the menu into the context: pictures and text, not one flat colour.
        auto* gles = dynamic_cast<GlesRenderer*>(Director::instance().getRenderer());
        ASSERT_NE(gles, nullptr);
        EXPECT_GT(gles->quadsLastFrame(), 10);
        const std::vector<uint8_t> menu = gles->readPixels();
        ASSERT_EQ(menu.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
        EXPECT_GT(coloursIn(menu, kWidth, kHeight), 50u);
        EXPECT_TRUE(gles->writePng(BLOCKRISE_RUN_SHOT));
        EXPECT_TRUE(contains(takeCalls(env), "MediaPlayer.setDataSource menu.mp3"));

        drive(env, "touch", "(IFF)V", 0, kPlayX, kPlayY);
        drive(env, "frames", "(I)V", 2);
        drive(env, "touch", "(IFF)V", 1, kPlayX, kPlayY);
        drive(env, "frames", "(I)V", 10);
        EXPECT_NE(gles->readPixels(), menu);
        // The first play opens the help and stores that it was seen, in the app's files folder.
        auto* menuScene = dynamic_cast<MainMenuScene*>(Director::instance().getRunningScene());
        ASSERT_NE(menuScene, nullptr);
        EXPECT_NE(menuScene->getHelpLayer(), nullptr);
        EXPECT_TRUE(contains(fileText(std::string(BLOCKRISE_RUN_FILES) + "/settings.txt"), "first"));
        // The back key closes it.
        drive(env, "back", "()V");
        drive(env, "frames", "(I)V", 2);
        EXPECT_EQ(menuScene->getHelpLayer(), nullptr);

        // The activity is the payment class's host: a bought product is credited.
        const int bombs = GameData::shareGameData()->getPropNum(kPropBomb);
        Pay::getInstance()->cPay(3);
        drive(env, "answerPurchase", "(Z)V", JNI_TRUE);
        EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropBomb), bombs + 1);
        Pay::getInstance()->cPay(3);
        drive(env, "answerPurchase", "(Z)V", JNI_FALSE);
        EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropBomb), bombs + 1);

        takeCalls(env);
        const uint64_t framesBefore = Director::instance().getFrameCount();
        drive(env, "background", "()V");
        EXPECT_FALSE(Director::instance().isAnimating());
        drive(env, "frames", "(I)V", 5);
        EXPECT_EQ(Director::instance().getFrameCount(), framesBefore);
        drive(env, "foreground", "()V");
        EXPECT_TRUE(Director::instance().isAnimating());
        drive(env, "frames", "(I)V", 5);
        EXPECT_EQ(Director::instance().getFrameCount(), framesBefore + 5);
        EXPECT_GT(gles->quadsLastFrame(), 10);
        EXPECT_EQ(takeCalls(env), "MediaPlayer.pause\nMediaPlayer.start\n");

        const std::string log = phoneLog.stop();
        EXPECT_TRUE(contains(log, "Blockrise I ")) << log;
        EXPECT_TRUE(contains(log, " MainMenuLayer::clickPlay\n")) << log;
        // Every picture, atlas, font and sound of the menu came out of the package.
        EXPECT_FALSE(contains(log, "missing")) << log;
        EXPECT_FALSE(contains(log, "cannot")) << log;
    });
}

}  // namespace
