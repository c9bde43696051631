// The whole app in a Java VM, as the phone runs it: the activity is
// created and resumed, its surface comes up with a GL context current on
// the renderer's thread, frames are drawn by the OpenGL ES renderer, a
// touch on play opens the first-play help (its pictures decoded on a worker
// while the view is handed the menu's last frame again) and back (the callback of new
// Android versions, the key of old ones) closes it, a purchase goes through
// the activity's dialog, a second finger is ignored, the system recreates
// the activity, another app takes the audio focus, the app goes to the
// background and comes back, and at last it quits. The game's log lines
// arrive in the phone's log.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "AppEntry.h"
#include "ExitLayer.h"
#include "GameData.h"
#include "MainMenuLayer.h"
#include "MainMenuScene.h"
#include "Pay.h"
#include "PersonalAudioEngine.h"
#include "PhoneJava.h"
#include "StderrCapture.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/PngFile.h"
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
    jclass run = phone_test::appClass(env, "org/blockrise/test/PhoneRun");
    ASSERT_NE(run, nullptr);
    jmethodID id = env->GetStaticMethodID(run, method, signature);
    ASSERT_NE(id, nullptr) << method;
    env->CallStaticVoidMethod(run, id, args...);
    ASSERT_FALSE(javaThrew(env)) << method;
}

// Calls a static method of the run driver that answers a text or a yes/no.
template <typename... Args>
std::string driveForText(JNIEnv* env, const char* method, const char* signature, Args... args) {
    jclass run = phone_test::appClass(env, "org/blockrise/test/PhoneRun");
    jmethodID id = run ? env->GetStaticMethodID(run, method, signature) : nullptr;
    if (!id) return "no method " + std::string(method);
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(run, id, args...));
    if (javaThrew(env) || !text) return "threw";
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars;
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

int driveForNumber(JNIEnv* env, const char* method) {
    jclass run = phone_test::appClass(env, "org/blockrise/test/PhoneRun");
    jmethodID id = run ? env->GetStaticMethodID(run, method, "()I") : nullptr;
    const int n = id ? env->CallStaticIntMethod(run, id) : -1;
    return javaThrew(env) ? -1 : n;
}

bool driveForYesNo(JNIEnv* env, const char* method) {
    jclass run = phone_test::appClass(env, "org/blockrise/test/PhoneRun");
    jmethodID id = run ? env->GetStaticMethodID(run, method, "()Z") : nullptr;
    return id && env->CallStaticBooleanMethod(run, id) && !javaThrew(env);
}

// Calls the driver's pointers(action, actionIndex, "id:x,y ...").
void fingers(JNIEnv* env, int action, int actionIndex, const char* pointers) {
    jstring text = env->NewStringUTF(pointers);
    drive(env, "pointers", "(IILjava/lang/String;)V", action, actionIndex, text);
    env->DeleteLocalRef(text);
}

// Every touch the game hears, before anything else does (it takes them all).
class TouchProbe : public TouchHandler {
public:
    TouchProbe() { Director::shared().touchDispatcher().addHandler(this, nullptr, -100000, true); }
    ~TouchProbe() override { Director::shared().touchDispatcher().removeHandler(this); }
    bool onTouchBegan(Touch* touch) override { return heard("began", touch); }
    void onTouchMoved(Touch* touch) override { heard("moved", touch); }
    void onTouchEnded(Touch* touch) override { heard("ended", touch); }
    void onTouchCancelled(Touch* touch) override { heard("cancelled", touch); }
    const std::string& log() const { return log_; }

private:
    bool heard(const char* what, Touch* touch) {
        const Vec2 at = touch->getLocation();
        log_ += std::string(what) + " " + std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y)) +
                "\n";
        return true;
    }
    std::string log_;
};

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

// Frames while a new screen's pictures are decoded and uploaded ahead (the
// worker needs real time): each frame that waits is handed the last picture
// again, to the pixel, and no more of them than the limit. Answers how many waited.
int framesUntilTheNewScreenShows(JNIEnv* env, GlesRenderer& gles) {
    const std::vector<uint8_t> last = gles.readPixels();
    int held = 0;
    for (int frame = 0; frame <= Director::kMostHeldFrames; ++frame) {
        drive(env, "frames", "(I)V", 1);
        if (!Director::shared().heldLastFrame()) return held;
        ++held;
        EXPECT_TRUE(Director::shared().drewLastFrame()) << "the view swaps every frame: none may be left undrawn";
        EXPECT_TRUE(gles.readPixels() == last) << "waiting frame " << frame << " is not the last picture";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ADD_FAILURE() << "the frames waited past the limit";
    return held;
}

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

TEST(PhoneRun, StartsPlaysIsRecreatedGoesToTheBackgroundAndQuits) {
    std::filesystem::remove_all(BLOCKRISE_RUN_FILES);
    OneStepPerFrame clock;
    inJava([](JNIEnv* env) {
        testing_support::HeadlessGl gl(kWidth, kHeight);
        ASSERT_TRUE(gl.ok()) << gl.error();
        StderrCapture phoneLog;

        const int threadsBefore = driveForNumber(env, "threads");
        drive(env, "sdk", "(I)V", 36);
        drive(env, "start", "(II)V", kWidth, kHeight);
        // Pictures are decoded ahead on a worker, and the view gets the last frame while they arrive.
        EXPECT_EQ(PictureDecoder::shared().mode(), PictureDecoder::Mode::Worker);
        EXPECT_EQ(Director::shared().pictureHold(), Director::PictureHold::DrawLastAgain);
        for (int i = 0; i < 100 && PictureDecoder::shared().busy(); ++i) {
            drive(env, "frames", "(I)V", 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        drive(env, "frames", "(I)V", 10);
        ASSERT_NE(dynamic_cast<MainMenuScene*>(Director::shared().getRunningScene()), nullptr);
        // The phone's renderer drew the menu into the context: pictures and text, not one flat colour.
        auto* gles = dynamic_cast<GlesRenderer*>(Director::shared().getRenderer());
        ASSERT_NE(gles, nullptr);
        EXPECT_GT(gles->quadsLastFrame(), 5);  // the clouds below the screen are not sent
        const std::vector<uint8_t> menu = gles->readPixels();
        ASSERT_EQ(menu.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
        EXPECT_GT(coloursIn(menu, kWidth, kHeight), 50u);
        EXPECT_TRUE(gles->writePng(BLOCKRISE_RUN_SHOT));
        const std::string started = takeCalls(env);
        EXPECT_TRUE(contains(started, "MediaPlayer.setDataSource menu.mp3"));
        // The volume keys set the music's volume, and the game holds the audio focus.
        EXPECT_TRUE(contains(started, "Activity.setVolumeControlStream 3\n")) << started;
        EXPECT_TRUE(contains(started, "AudioManager.requestAudioFocus\n")) << started;

        // Nothing reads the disk on the UI thread; the display is asked for the game's 60 Hz.
        EXPECT_FALSE(contains(started, "on the UI thread")) << started;
        EXPECT_TRUE(contains(started, "Surface.setFrameRate 60.0 0\n")) << started;

        // Edge to edge: the surface's frame keeps clear of the bars and the cutout.
        EXPECT_TRUE(contains(started, "Window.setDecorFitsSystemWindows false")) << started;
        EXPECT_EQ(driveForText(env, "insets", "(IIIII)Ljava/lang/String;", 0, 60, 0, 120, 90), "0,90,0,120");

        drive(env, "touch", "(IFF)V", 0, kPlayX, kPlayY);
        drive(env, "frames", "(I)V", 2);
        drive(env, "touch", "(IFF)V", 1, kPlayX, kPlayY);
        // The help's full-screen picture alone is three uploads.
        EXPECT_GE(framesUntilTheNewScreenShows(env, *gles), 2);
        drive(env, "frames", "(I)V", 10);
        EXPECT_FALSE(gles->readPixels() == menu);
        // The worker that read the help's pictures through the VM is not attached to it while it waits.
        EXPECT_EQ(driveForNumber(env, "threads"), threadsBefore);
        // The first play opens the help and stores that it was seen, in the app's files folder.
        auto* menuScene = dynamic_cast<MainMenuScene*>(Director::shared().getRunningScene());
        ASSERT_NE(menuScene, nullptr);
        EXPECT_NE(menuScene->getHelpLayer(), nullptr);
        EXPECT_TRUE(contains(fileText(std::string(BLOCKRISE_RUN_FILES) + "/settings.txt"), "first"));
        // Back, as Android 13 and later deliver it, closes it.
        drive(env, "backByCallback", "()V");
        drive(env, "frames", "(I)V", 2);
        EXPECT_EQ(menuScene->getHelpLayer(), nullptr);

        // The activity is the payment class's host: a bought product is
        // credited, with the next frame.
        const int bombs = GameData::shareGameData()->getPropNum(kPropBomb);
        Pay::getInstance()->cPay(3);
        drive(env, "answerPurchase", "(Z)V", JNI_TRUE);
        drive(env, "frames", "(I)V", 1);
        EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropBomb), bombs + 1);
        Pay::getInstance()->cPay(3);
        drive(env, "answerPurchase", "(Z)V", JNI_FALSE);
        drive(env, "frames", "(I)V", 1);
        EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropBomb), bombs + 1);

        {
            // The touch is the first finger's, by its id, until it lifts: a
            // second finger neither moves it nor, once the first is gone, takes it over.
            TouchProbe probe;
            fingers(env, 0, 0, "7:100,200");            // the first finger down
            fingers(env, 5, 1, "7:100,200 9:500,800");  // a second one
            fingers(env, 2, 0, "7:110,210 9:520,820");  // both move
            fingers(env, 2, 0, "9:530,830 7:120,220");  // listed in another order
            fingers(env, 6, 1, "9:530,830 7:120,220");  // the first lifts
            fingers(env, 2, 0, "9:540,840");            // the second moves on alone
            fingers(env, 1, 0, "9:540,840");            // and lifts
            drive(env, "frames", "(I)V", 1);
            EXPECT_EQ(probe.log(), "began 100,760\nmoved 110,750\nmoved 120,740\nended 120,740\n");
        }

        // The system recreates the activity (a configuration change it did
        // not take itself) while a purchase dialog is open: the game goes on
        // in the new one, its music with it, and the purchase is answered.
        Scene* running = Director::shared().getRunningScene();
        Pay::getInstance()->cPay(3);
        ASSERT_TRUE(driveForYesNo(env, "dialogShowing"));
        takeCalls(env);
        drive(env, "recreate", "()V");
        drive(env, "frames", "(I)V", 1);
        const std::string recreated = takeCalls(env);
        EXPECT_FALSE(driveForYesNo(env, "dialogShowing"));
        EXPECT_TRUE(contains(recreated, "AlertDialog.dismiss")) << recreated;
        EXPECT_FALSE(contains(recreated, "MediaPlayer.release")) << recreated;
        EXPECT_FALSE(contains(recreated, "MediaPlayer.setDataSource")) << recreated;
        EXPECT_TRUE(contains(recreated, "MediaPlayer.start\n")) << recreated;
        EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropBomb), bombs + 1);
        const uint64_t beforeNewFrames = Director::shared().getFrameCount();
        drive(env, "frames", "(I)V", 5);
        EXPECT_EQ(Director::shared().getFrameCount(), beforeNewFrames + 5);
        EXPECT_EQ(Director::shared().getRunningScene(), running);
        EXPECT_GT(gles->quadsLastFrame(), 5);  // the clouds below the screen are not sent
        // The answered purchase is closed: the next one is asked and credited.
        Pay::getInstance()->cPay(3);
        drive(env, "answerPurchase", "(Z)V", JNI_TRUE);
        drive(env, "frames", "(I)V", 1);
        EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropBomb), bombs + 2);

        // On Android 12 and earlier back comes as the key.
        drive(env, "sdk", "(I)V", 32);
        drive(env, "recreate", "()V");
        drive(env, "backByKey", "()V");
        drive(env, "frames", "(I)V", 2);
        ASSERT_NE(menuScene->getMenuLayer(), nullptr);
        EXPECT_NE(menuScene->getMenuLayer()->getExitLayer(), nullptr) << "the main menu asks whether to quit";
        drive(env, "backByKey", "()V");
        drive(env, "frames", "(I)V", 2);
        EXPECT_EQ(menuScene->getMenuLayer()->getExitLayer(), nullptr);
        drive(env, "sdk", "(I)V", 36);
        drive(env, "recreate", "()V");
        drive(env, "frames", "(I)V", 1);

        // Another app takes the audio focus for a while: the music waits for it.
        takeCalls(env);
        drive(env, "audioFocus", "(I)V", -2);
        EXPECT_EQ(takeCalls(env), "MediaPlayer.pause\n");
        drive(env, "audioFocus", "(I)V", 1);
        EXPECT_EQ(takeCalls(env), "MediaPlayer.start\n");

        takeCalls(env);
        const uint64_t framesBefore = Director::shared().getFrameCount();
        drive(env, "background", "()V");
        EXPECT_FALSE(Director::shared().isAnimating());
        drive(env, "frames", "(I)V", 5);
        EXPECT_EQ(Director::shared().getFrameCount(), framesBefore);
        drive(env, "foreground", "()V");
        drive(env, "frames", "(I)V", 5);
        EXPECT_TRUE(Director::shared().isAnimating());
        EXPECT_EQ(Director::shared().getFrameCount(), framesBefore + 5);
        EXPECT_GT(gles->quadsLastFrame(), 5);  // the clouds below the screen are not sent
        EXPECT_EQ(takeCalls(env),
                  "MediaPlayer.pause\nAudioManager.abandonAudioFocusRequest\nAudioManager.requestAudioFocus\n"
                  "MediaPlayer.start\n");

        // The game quits: the activity finishes; what the game asks after
        // that shows no dialog (a purchase is refused), and the process ends
        // only once the GL thread has stopped.
        drive(env, "quitAndPause", "()V");
        const int bombsAtQuit = GameData::shareGameData()->getPropNum(kPropBomb);
        Pay::getInstance()->cAbout();
        Pay::getInstance()->cPay(3);
        EXPECT_FALSE(driveForYesNo(env, "dialogShowing"));
        EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropBomb), bombsAtQuit);
        const std::string quitting = takeCalls(env);
        EXPECT_TRUE(contains(quitting, "Activity.finishAndRemoveTask\n")) << quitting;
        EXPECT_FALSE(contains(quitting, "AlertDialog.show")) << quitting;
        EXPECT_EQ(driveForText(env, "destroy", "()Ljava/lang/String;"), "after it");
        // The worker was stopped on quitting, before the process ends.
        EXPECT_EQ(PictureDecoder::shared().mode(), PictureDecoder::Mode::Off);

        const std::string log = phoneLog.stop();
        EXPECT_TRUE(contains(log, "Blockrise I ")) << log;
        EXPECT_TRUE(contains(log, " MainMenuLayer::clickPlay\n")) << log;
        EXPECT_TRUE(contains(log, " payFail\n")) << log;
        // Every picture, atlas, font and sound of the menu came out of the package.
        EXPECT_FALSE(contains(log, "missing")) << log;
        EXPECT_FALSE(contains(log, "cannot")) << log;
    });
}

// The quit question answered yes ends the game itself: every frame the view
// is handed from then on is the last picture, and the activity goes as when
// the game asks it to (the worker stopped first, the process ended only after
// the GL thread).
TEST(PhoneRun, TheQuitQuestionAnsweredYesEndsTheActivity) {
    // The game starts once per process; ctest runs each of these tests in a process of its own.
    ASSERT_EQ(Director::shared().getView(), nullptr) << "the game already started in this process: run this test alone";
    const std::string files = std::string(BLOCKRISE_RUN_FILES) + "-quit";
    std::filesystem::remove_all(files);
    OneStepPerFrame clock;
    inJava([&](JNIEnv* env) {
        testing_support::HeadlessGl gl(kWidth, kHeight);
        ASSERT_TRUE(gl.ok()) << gl.error();
        jstring folder = env->NewStringUTF(files.c_str());
        drive(env, "filesFolder", "(Ljava/lang/String;)V", folder);
        env->DeleteLocalRef(folder);
        drive(env, "sdk", "(I)V", 36);
        drive(env, "start", "(II)V", kWidth, kHeight);
        drive(env, "frames", "(I)V", 10);
        auto* gles = dynamic_cast<GlesRenderer*>(Director::shared().getRenderer());
        ASSERT_NE(gles, nullptr);
        auto* menuScene = dynamic_cast<MainMenuScene*>(Director::shared().getRunningScene());
        ASSERT_NE(menuScene, nullptr);
        drive(env, "backByCallback", "()V");
        framesUntilTheNewScreenShows(env, *gles);
        ASSERT_NE(menuScene->getMenuLayer(), nullptr);
        ExitLayer* question = menuScene->getMenuLayer()->getExitLayer();
        ASSERT_NE(question, nullptr);

        takeCalls(env);
        question->clickedExit(nullptr);
        const std::vector<uint8_t> last = gles->readPixels();
        for (int frame = 0; frame < 3; ++frame) {
            drive(env, "frames", "(I)V", 1);
            EXPECT_TRUE(Director::shared().drewLastFrame()) << frame;
            EXPECT_TRUE(gles->readPixels() == last) << "frame " << frame << " after the end is not the last picture";
        }
        EXPECT_TRUE(Director::shared().hasEnded());
        const std::string calls = takeCalls(env);
        const std::string finish = "Activity.finishAndRemoveTask\n";
        EXPECT_EQ(calls.find(finish), calls.rfind(finish)) << "asked once: " << calls;
        EXPECT_TRUE(contains(calls, finish)) << calls;
        EXPECT_EQ(PictureDecoder::shared().mode(), PictureDecoder::Mode::Off);
        drive(env, "background", "()V");
        EXPECT_EQ(driveForText(env, "destroy", "()Ljava/lang/String;"), "after it");
    });
}

// The phone's sound pool loads in the background: what the game plays must
// be loaded before it first plays it, or that first play is silent. The app
// loads every effect when it starts; by the time a player can touch anything
// the pool has reported them loaded, and each effect's first play is heard.
TEST(PhoneRun, EveryEffectIsHeardOnItsFirstPlay) {
    ASSERT_EQ(Director::shared().getView(), nullptr) << "the game already started in this process: run this test alone";
    const std::string files = std::string(BLOCKRISE_RUN_FILES) + "-effects";
    std::filesystem::remove_all(files);
    OneStepPerFrame clock;
    inJava([&](JNIEnv* env) {
        testing_support::HeadlessGl gl(kWidth, kHeight);
        ASSERT_TRUE(gl.ok()) << gl.error();
        jstring folder = env->NewStringUTF(files.c_str());
        drive(env, "filesFolder", "(Ljava/lang/String;)V", folder);
        env->DeleteLocalRef(folder);
        drive(env, "sdk", "(I)V", 36);
        drive(env, "start", "(II)V", kWidth, kHeight);
        drive(env, "frames", "(I)V", 10);
        phone_test::finishSoundLoads(env);
        takeCalls(env);

        for (const char* effect : kEveryEffect) PersonalAudioEngine::sharedEngine()->playEffect(effect);
        const std::string calls = takeCalls(env);
        std::size_t heard = 0;
        for (std::size_t at = calls.find("SoundPool.play "); at != std::string::npos;
             at = calls.find("SoundPool.play ", at + 1)) {
            heard += calls.compare(calls.find('\n', at) - 10, 10, "not loaded") != 0;
        }
        EXPECT_EQ(heard, std::size(kEveryEffect)) << calls;
        EXPECT_FALSE(contains(calls, "not loaded")) << calls;

        drive(env, "quitAndPause", "()V");
        EXPECT_EQ(driveForText(env, "destroy", "()Ljava/lang/String;"), "after it");
    });
}

// Behind, the app may lose its surface and GL context. What reaches the
// engine's thread while there is none (the activity coming back, a purchase
// answered, a touch) runs with the next drawn frame, when a context is
// current again, never before: the view runs its queued events with or
// without a surface, and game code run then would free or make textures in
// no context (a freed one leaks, a made one is lost).
TEST(PhoneRun, WhatArrivesWithNoSurfaceRunsWithTheNextDrawnFrame) {
    ASSERT_EQ(Director::shared().getView(), nullptr) << "the game already started in this process: run this test alone";
    const std::string files = std::string(BLOCKRISE_RUN_FILES) + "-surface";
    std::filesystem::remove_all(files);
    OneStepPerFrame clock;
    inJava([&](JNIEnv* env) {
        testing_support::HeadlessGl gl(kWidth, kHeight);
        ASSERT_TRUE(gl.ok()) << gl.error();
        jstring folder = env->NewStringUTF(files.c_str());
        drive(env, "filesFolder", "(Ljava/lang/String;)V", folder);
        env->DeleteLocalRef(folder);
        drive(env, "sdk", "(I)V", 36);
        drive(env, "start", "(II)V", kWidth, kHeight);
        drive(env, "frames", "(I)V", 10);
        auto* gles = dynamic_cast<GlesRenderer*>(Director::shared().getRenderer());
        ASSERT_NE(gles, nullptr);
        auto* menuScene = dynamic_cast<MainMenuScene*>(Director::shared().getRunningScene());
        ASSERT_NE(menuScene, nullptr);

        const int bombs = GameData::shareGameData()->getPropNum(kPropBomb);
        Pay::getInstance()->cPay(3);
        drive(env, "background", "()V");
        EXPECT_FALSE(Director::shared().isAnimating()) << "going behind stops the loop at once";
        drive(env, "surfaceGone", "()V");
        drive(env, "answerPurchase", "(Z)V", JNI_TRUE);
        drive(env, "foreground", "()V");
        drive(env, "touch", "(IFF)V", 0, kPlayX, kPlayY);
        drive(env, "touch", "(IFF)V", 1, kPlayX, kPlayY);
        drive(env, "frames", "(I)V", 3);  // no surface: none is drawn
        EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropBomb), bombs);
        EXPECT_FALSE(Director::shared().isAnimating());
        EXPECT_EQ(menuScene->getHelpLayer(), nullptr);

        drive(env, "surfaceBack", "()V");
        drive(env, "frames", "(I)V", 1);
        EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropBomb), bombs + 1);
        EXPECT_TRUE(Director::shared().isAnimating());
        EXPECT_NE(menuScene->getHelpLayer(), nullptr) << "the touch on play opened the help";
        framesUntilTheNewScreenShows(env, *gles);
        EXPECT_GT(gles->quadsLastFrame(), 10);

        drive(env, "quitAndPause", "()V");
        EXPECT_EQ(driveForText(env, "destroy", "()Ljava/lang/String;"), "after it");
    });
}

// The surface's whole width, rows from the top: how many pixels of each
// column band are black.
struct Bands {
    int leftBlack = 0, middleBlack = 0, rightBlack = 0, leftCount = 0, middleCount = 0, rightCount = 0;
};
Bands blackInBands(int width, int height, int areaX, int areaWidth, const std::string& shot) {
    std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> topDown(rgba.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(row * y));
    }
    EXPECT_TRUE(writeRgbaPng(shot, width, height, topDown));
    rgba = topDown;
    Bands b;
    for (int y = 0; y < height; y += 7) {
        for (int x = 0; x < width; x += 7) {
            const uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            const bool black = p[0] < 8 && p[1] < 8 && p[2] < 8;
            if (x < areaX) {
                b.leftBlack += black, ++b.leftCount;
            } else if (x >= areaX + areaWidth) {
                b.rightBlack += black, ++b.rightCount;
            } else {
                b.middleBlack += black, ++b.middleCount;
            }
        }
    }
    return b;
}

// A portrait phone shows the game stretched over the whole surface. A
// surface wider than tall (split screen, a landscape tablet or foldable,
// which Android 16 no longer keeps portrait) shows it in an area of the
// design's 2:3 shape, its full height, centred and black beside it; touches
// are read through that area. The same after the context is rebuilt in
// landscape, and back to the stretch when the surface is portrait again.
TEST(PhoneRun, ALandscapeSurfaceShowsTheGameInACentredTwoByThreeArea) {
    ASSERT_EQ(Director::shared().getView(), nullptr) << "the game already started in this process: run this test alone";
    const std::string files = std::string(BLOCKRISE_RUN_FILES) + "-landscape";
    std::filesystem::remove_all(files);
    OneStepPerFrame clock;
    inJava([&](JNIEnv* env) {
        constexpr int kWide = 1200, kLow = 800, kAreaWidth = 533, kAreaX = (kWide - kAreaWidth) / 2;
        testing_support::HeadlessGl gl(kWide, kHeight);
        ASSERT_TRUE(gl.ok()) << gl.error();
        jstring folder = env->NewStringUTF(files.c_str());
        drive(env, "filesFolder", "(Ljava/lang/String;)V", folder);
        env->DeleteLocalRef(folder);
        drive(env, "sdk", "(I)V", 36);
        drive(env, "start", "(II)V", kWidth, kHeight);
        drive(env, "frames", "(I)V", 10);
        View* view = View::shared();
        const auto areaIs = [&](float x, float y, float w, float h) {
            const Rect area = view->getPictureArea();
            return area.origin.x == x && area.origin.y == y && area.size.width == w && area.size.height == h;
        };
        EXPECT_TRUE(areaIs(0, 0, kWidth, kHeight)) << "a portrait phone keeps the stretch";

        const struct {
            const char* how;
            bool rebuildContext;
            const char* shot;
        } cases[] = {{"resized", false, "phone-landscape.png"},
                     {"context rebuilt", true, "phone-landscape-rebuilt.png"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.how);
            drive(env, "surfaceSize", "(II)V", kWide, kLow);
            if (c.rebuildContext) {
                drive(env, "surfaceGone", "()V");
                drive(env, "surfaceBack", "()V");
            }
            drive(env, "frames", "(I)V", 3);
            EXPECT_TRUE(areaIs(kAreaX, 0, kAreaWidth, kLow));
            const Bands b = blackInBands(kWide, kLow, kAreaX, kAreaWidth,
                                         std::filesystem::path(BLOCKRISE_RUN_SHOT).replace_filename(c.shot).string());
            EXPECT_EQ(b.leftBlack, b.leftCount);
            EXPECT_EQ(b.rightBlack, b.rightCount);
            EXPECT_LT(b.middleBlack, b.middleCount / 2) << "the menu's art fills the area";

            // A touch while the menu's pictures still arrive is dropped; on a busy
            // machine the worker may not be done yet.
            for (int frame = 0; frame < 600 && Director::shared().isWaitingForPictures(); ++frame) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                drive(env, "frames", "(I)V", 1);
            }
            ASSERT_FALSE(Director::shared().isWaitingForPictures());
            TouchProbe probe;
            drive(env, "touch", "(IFF)V", 0, float(kAreaX + kAreaWidth / 4), float(kLow / 4));
            drive(env, "touch", "(IFF)V", 3, float(kAreaX + kAreaWidth / 4), float(kLow / 4));
            drive(env, "frames", "(I)V", 1);
            EXPECT_EQ(probe.log(), "began 160,720\ncancelled 160,720\n");
        }

        drive(env, "surfaceSize", "(II)V", kWidth, kHeight);
        drive(env, "frames", "(I)V", 1);
        EXPECT_TRUE(areaIs(0, 0, kWidth, kHeight));

        drive(env, "quitAndPause", "()V");
        EXPECT_EQ(driveForText(env, "destroy", "()Ljava/lang/String;"), "after it");
    });
}

}  // namespace
