// While a new screen's pictures are decoded and uploaded ahead, the frames
// keep the last picture up: left undrawn (a shell that does not show an
// undrawn frame) or drawn again by the renderer (a shell that shows every
// frame, as the phone does). What each frame shows, from a recording
// renderer: the old screen, the last picture again or nothing, then the new
// screen with every picture already uploaded, never more than the limit of
// frames late; a renderer that cannot draw its last frame again draws the
// new screen at once, from pictures decoded on the spot. A frame that draws
// nothing (the loop stopped or ended) shows the last picture too where every
// frame is shown.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/render/TempAssetRoot.h"

using namespace eng;
using testing_support::Rgba;
using testing_support::TempAssetRoot;
using Hold = Director::PictureHold;

namespace {

constexpr Rgba kOldColour{200, 10, 10, 255};
constexpr Rgba kNewColour{10, 200, 10, 255};

// One letter a frame: 'O' the old screen, 'A' the last frame drawn again,
// '-' not drawn, 'B' black (nothing drawn but the clear), 'N' the new screen with every picture uploaded before it
// was drawn, 'n' the new screen drawn from pictures decoded on the spot, 'x'
// a picture drawn with pixels that are not its own.
class RecordingRenderer : public NullRenderer {
public:
    explicit RecordingRenderer(bool canDrawAgain) : canDrawAgain_(canDrawAgain) {}

    void beginFrame() override {
        NullRenderer::beginFrame();
        frame_ = 'B';
    }
    void drawTexture(Texture& t, const Rect& r, const Affine& a, Size s, Color3 c, uint8_t o) override {
        NullRenderer::drawTexture(t, r, a, s, c, o);
        // As a real renderer does: the pixels, decoded now if they are not in yet.
        const bool uploaded = prepared_.count(&t) > 0;
        if (!uploaded && t.rgba().size() < 4) {
            frame_ = 'x';
            return;
        }
        const Rgba first = uploaded ? preparedColour_[&t] : Rgba{t.rgba()[0], t.rgba()[1], t.rgba()[2], t.rgba()[3]};
        if (first != kNewColour && first != kOldColour) frame_ = 'x';
        if (frame_ == 'x') return;
        if (first == kOldColour) {
            if (frame_ == 'B') frame_ = 'O';
        } else if (!uploaded) {
            frame_ = 'n';
        } else if (frame_ != 'n') {
            frame_ = 'N';
        }
    }
    void endFrame() override {
        shown += frame_;
        drawnOnce_ = true;
    }
    bool prepare(Texture& t) override {
        // Arrived pictures carry their pixels; the copy is ours from here on.
        const std::vector<uint8_t>& rgba = t.rgba();
        preparedColour_[&t] = rgba.size() >= 4 ? Rgba{rgba[0], rgba[1], rgba[2], rgba[3]} : Rgba{0, 0, 0, 0};
        prepared_.insert(&t);
        return true;
    }
    bool drawLastFrameAgain() override {
        if (!canDrawAgain_ || !drawnOnce_) return false;
        shown += 'A';
        return true;
    }
    // Called after each frame the director did not draw at all.
    void undrawn() { shown += '-'; }

    std::string shown;

private:
    bool canDrawAgain_;
    bool drawnOnce_ = false;
    char frame_ = 'B';
    std::set<const Texture*> prepared_;
    std::map<const Texture*, Rgba> preparedColour_;
};

struct HoldCase {
    const char* name;
    Hold hold;
    bool rendererCanDrawAgain;
    bool newScene;    // a new scene replaces the old one; else a layer joins the running scene
    int newPictures;  // more than kMostHeldFrames: the limit shows the new screen before all are up
    char heldFrame;   // what a waiting frame shows; 0: no frame waits
    char newScreen;   // how the new screen is first drawn
};

void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }

const HoldCase kHoldCases[] = {
    {"DrawnAgainUntilANewSceneIsUp", Hold::DrawLastAgain, true, true, 6, 'A', 'N'},
    {"DrawnAgainUntilANewLayerIsUp", Hold::DrawLastAgain, true, false, 6, 'A', 'N'},
    {"DrawnAgainNoLongerThanTheLimit", Hold::DrawLastAgain, true, true, Director::kMostHeldFrames + 6, 'A', 'n'},
    {"ARendererThatCannotDrawAgainDrawsTheNewScreenAtOnce", Hold::DrawLastAgain, false, true, 6, 0, 'n'},
    {"LeftUndrawnUntilANewSceneIsUp", Hold::LeaveUndrawn, true, true, 6, '-', 'N'},
    {"LeftUndrawnNoLongerThanTheLimit", Hold::LeaveUndrawn, true, true, Director::kMostHeldFrames + 6, '-', 'n'},
    {"NoHoldDrawsTheNewScreenAtOnce", Hold::Off, true, true, 6, 0, 'n'},
};

class PictureHoldTest : public ::testing::TestWithParam<std::tuple<HoldCase, PictureDecoder::Mode>> {
protected:
    void SetUp() override {
        TextureCache::shared().clear();
        Director::shared().reset();
        PictureDecoder::shared().setMode(std::get<1>(GetParam()));
    }
    void TearDown() override {
        PictureDecoder::shared().setMode(PictureDecoder::Mode::Off);
        Director::shared().holdFramesForPictures(Hold::Off);
        Director::shared().setRenderer(nullptr);
        Director::shared().reset();
        ReleasePool::shared().drain();
        TextureCache::shared().clear();
    }

    // A sprite of a new picture file of one colour.
    Sprite* picture(const std::string& name, Rgba colour) {
        std::vector<Rgba> pixels(static_cast<std::size_t>(kSide * kSide), colour);
        EXPECT_TRUE(root_.writePng(name, kSide, kSide, pixels));
        return Sprite::create(name);
    }

    static constexpr int kSide = 32;
    TempAssetRoot root_;
};

TEST_P(PictureHoldTest, WhatEachFrameShowsWhileANewScreensPicturesArrive) {
    const HoldCase& c = std::get<0>(GetParam());
    RecordingRenderer renderer(c.rendererCanDrawAgain);
    Director& director = Director::shared();
    director.setRenderer(&renderer);
    director.holdFramesForPictures(c.hold);

    // The old screen, drawn once all its pictures are in.
    Scene* old = Scene::create();
    old->addChild(picture("old.png", kOldColour));
    director.runWithScene(old);
    for (int i = 0; i < 200 && PictureDecoder::shared().busy(); ++i) {
        director.mainLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    director.mainLoop();
    renderer.shown = "O";

    Node* newScreen = c.newScene ? static_cast<Node*>(Scene::create()) : Layer::create();
    for (int i = 0; i < c.newPictures; ++i)
        newScreen->addChild(picture("new" + std::to_string(i) + ".png", kNewColour));
    if (c.newScene) {
        director.replaceScene(static_cast<Scene*>(newScreen));
    } else {
        director.getRunningScene()->addChild(newScreen);
    }
    for (int frame = 0; frame < 200 && renderer.shown.back() != 'N' && renderer.shown.back() != 'n'; ++frame) {
        director.mainLoop();
        if (!director.drewLastFrame()) renderer.undrawn();
        EXPECT_EQ(director.heldLastFrame(), renderer.shown.back() == 'A' || renderer.shown.back() == '-') << frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    const std::string& shown = renderer.shown;
    ASSERT_GE(shown.size(), 2u) << shown;
    EXPECT_EQ(shown.back(), c.newScreen) << shown;
    const std::string waited = shown.substr(1, shown.size() - 2);
    if (c.heldFrame == 0) {
        EXPECT_EQ(waited, "") << shown;
    } else {
        EXPECT_EQ(waited, std::string(waited.size(), c.heldFrame)) << shown;
        // One upload a frame: the frames wait at least that long, and never past the limit.
        EXPECT_GE(static_cast<int>(waited.size()), std::min(c.newPictures, Director::kMostHeldFrames) - 1) << shown;
        EXPECT_LE(static_cast<int>(waited.size()), Director::kMostHeldFrames) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureHoldTest,
                         ::testing::Combine(::testing::ValuesIn(kHoldCases),
                                            ::testing::Values(PictureDecoder::Mode::Worker,
                                                              PictureDecoder::Mode::Slices)),
                         [](const auto& info) {
                             const bool worker = std::get<1>(info.param) == PictureDecoder::Mode::Worker;
                             return std::string(std::get<0>(info.param).name) + (worker ? "_Worker" : "_Slices");
                         });

// A layer that counts the touches it was offered and the steps it lived.
class Listener : public Layer {
public:
    static Listener* create() {
        auto* layer = new Listener();
        layer->setTouchEnabled(true);
        layer->scheduleUpdate();
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(Touch*) override {
        ++touches;
        return true;
    }
    void update(float) override { ++steps; }
    int touches = 0;
    int steps = 0;
};

// While the old picture is held for a new screen, the game waits: the new
// screen's steps do not run and a touch made then (on the old picture) never
// reaches the screen the player cannot see; once the new screen is shown,
// a touch lands on it.
class PictureHoldWaitTest : public PictureHoldTest {};

TEST_P(PictureHoldWaitTest, WhileAPictureIsHeldTheGameWaitsAndATouchNeverLandsOnTheScreenNotShown) {
    const HoldCase& c = std::get<0>(GetParam());
    RecordingRenderer renderer(c.rendererCanDrawAgain);
    Director& director = Director::shared();
    director.setRenderer(&renderer);
    director.holdFramesForPictures(c.hold);
    Scene* old = Scene::create();
    old->addChild(picture("old.png", kOldColour));
    director.runWithScene(old);
    for (int i = 0; i < 200 && (PictureDecoder::shared().busy() || !director.drewLastFrame()); ++i) {
        director.mainLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(director.isWaitingForPictures());

    Listener* screen = Listener::create();
    for (int i = 0; i < c.newPictures; ++i) screen->addChild(picture("new" + std::to_string(i) + ".png", kNewColour));
    if (c.newScene) {
        Scene* scene = Scene::create();
        scene->addChild(screen);
        director.replaceScene(scene);
    } else {
        director.getRunningScene()->addChild(screen);
    }
    director.mainLoop();  // the step that brings the new screen in
    ASSERT_TRUE(director.isWaitingForPictures());
    const int stepsBeforeShown = screen->steps;
    const uint64_t stepCount = director.getFrameCount();
    int held = 0;
    while (director.isWaitingForPictures() && held < 200) {
        director.touchDispatcher().touchBegan(0, {320, 480});
        director.touchDispatcher().touchEnded(0, {320, 480});
        director.mainLoop();
        ++held;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(director.drewLastFrame()) << renderer.shown;
    EXPECT_EQ(renderer.shown.back(), 'N') << renderer.shown;
    EXPECT_EQ(screen->touches, 0) << "touched while the old picture was up";
    EXPECT_EQ(screen->steps, stepsBeforeShown) << "stepped while the old picture was up";
    EXPECT_EQ(director.getFrameCount(), stepCount) << "no step while held, nor in the frame that shows the new screen";

    director.touchDispatcher().touchBegan(0, {320, 480});
    director.touchDispatcher().touchEnded(0, {320, 480});
    EXPECT_EQ(screen->touches, 1) << "the screen shown takes the touch";
    director.mainLoop();
    EXPECT_EQ(screen->steps, stepsBeforeShown + 1);
}

// The cases where frames wait until the new screen's pictures are all up.
std::vector<HoldCase> casesThatWaitWhole() {
    std::vector<HoldCase> cases;
    for (const HoldCase& c : kHoldCases) {
        if (c.heldFrame != 0 && c.newPictures <= Director::kMostHeldFrames) cases.push_back(c);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureHoldWaitTest,
                         ::testing::Combine(::testing::ValuesIn(casesThatWaitWhole()),
                                            ::testing::Values(PictureDecoder::Mode::Worker,
                                                              PictureDecoder::Mode::Slices)),
                         [](const auto& info) {
                             const bool worker = std::get<1>(info.param) == PictureDecoder::Mode::Worker;
                             return std::string(std::get<0>(info.param).name) + (worker ? "_Worker" : "_Slices");
                         });

// Past the limit the new screen is shown before all its pictures are up; from
// then on it plays: no frame holds again while the rest arrive (else the game
// would step once in every limit's worth of frames and drop the touches made
// on the screen it shows), and a touch lands on it. A later new screen is held
// again once those pictures are in.
TEST_P(PictureHoldWaitTest, PastTheLimitTheScreenShownPlaysOnWhileItsLastPicturesArrive) {
    const HoldCase& c = std::get<0>(GetParam());
    RecordingRenderer renderer(c.rendererCanDrawAgain);
    Director& director = Director::shared();
    director.setRenderer(&renderer);
    director.holdFramesForPictures(c.hold);
    Scene* old = Scene::create();
    old->addChild(picture("old.png", kOldColour));
    director.runWithScene(old);
    for (int i = 0; i < 200 && (PictureDecoder::shared().busy() || !director.drewLastFrame()); ++i) {
        director.mainLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    Listener* screen = Listener::create();
    const int pictures = 2 * Director::kMostHeldFrames + 6;
    for (int i = 0; i < pictures; ++i) screen->addChild(picture("new" + std::to_string(i) + ".png", kNewColour));
    director.getRunningScene()->addChild(screen);
    int frames = 0;
    for (director.mainLoop(); director.isWaitingForPictures() && frames < 200; ++frames) director.mainLoop();
    ASSERT_FALSE(director.isWaitingForPictures()) << renderer.shown;
    ASSERT_TRUE(PictureDecoder::shared().busy()) << "shown with every picture up: " << renderer.shown;

    const std::size_t shownAt = renderer.shown.size();
    const int steps = screen->steps;
    int playing = 0;
    for (; PictureDecoder::shared().busy() && playing < 400; ++playing) {
        director.touchDispatcher().touchBegan(0, {320, 480});
        director.touchDispatcher().touchEnded(0, {320, 480});
        director.mainLoop();
        EXPECT_FALSE(director.isWaitingForPictures()) << "held again " << playing << " frames after the screen showed";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(playing, 0) << "every picture was up when the screen showed";
    EXPECT_EQ(renderer.shown.substr(shownAt).find_first_of("A-"), std::string::npos) << renderer.shown;
    EXPECT_EQ(screen->touches, playing) << "touches on the screen shown were dropped";
    EXPECT_EQ(screen->steps, steps + playing) << "the screen shown did not step every frame";

    // Once all are in, the next new screen is held for its pictures again.
    for (int i = 0; i < 10; ++i) director.mainLoop();
    Layer* later = Layer::create();
    for (int i = 0; i < 3; ++i) later->addChild(picture("later" + std::to_string(i) + ".png", kNewColour));
    director.getRunningScene()->addChild(later);
    director.mainLoop();
    EXPECT_TRUE(director.isWaitingForPictures()) << renderer.shown;
}

// The loop stopped (in the background) or ended: where every frame is
// shown, the last picture again (black where the renderer keeps none);
// elsewhere nothing is drawn, as before.
TEST(PictureHoldWithNothingToDraw, WhereEveryFrameShowsItShowsTheLastPicture) {
    struct Case {
        Hold hold;
        bool rendererCanDrawAgain;
        const char* shown;  // a frame, three stopped, one resumed, the end and two after it
    };
    const Case cases[] = {
        {Hold::DrawLastAgain, true, "OAAAOAAA"},
        {Hold::DrawLastAgain, false, "OBBBOBBB"},
        {Hold::LeaveUndrawn, true, "O---O---"},
        {Hold::Off, true, "O---O---"},
    };
    for (const Case& c : cases) {
        RecordingRenderer renderer(c.rendererCanDrawAgain);
        Director& director = Director::shared();
        director.reset();
        director.setRenderer(&renderer);
        director.holdFramesForPictures(c.hold);
        TempAssetRoot root;
        ASSERT_TRUE(root.writePng("old.png", 2, 2, std::vector<Rgba>(4, kOldColour)));
        Scene* scene = Scene::create();
        scene->addChild(Sprite::create("old.png"));
        director.runWithScene(scene);
        auto frame = [&] {
            director.mainLoop();
            if (!director.drewLastFrame()) renderer.undrawn();
        };
        frame();
        director.stopAnimation();
        for (int i = 0; i < 3; ++i) frame();
        director.startAnimation();
        frame();
        director.end();
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_TRUE(director.hasEnded());
        EXPECT_EQ(renderer.shown, c.shown) << static_cast<int>(c.hold) << " " << c.rendererCanDrawAgain;
        director.holdFramesForPictures(Hold::Off);
        director.setRenderer(nullptr);
        director.reset();
        TextureCache::shared().clear();
    }
}

}  // namespace
