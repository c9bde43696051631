// Frames paced by the clock through the plain entry points: whatever rate
// the shell calls app::frame at, a second of the clock is a second of play
// (the level clock and the board's rise), a frame with no step due only
// draws, and a stall or the background is not paid back in a rush.
#include <gtest/gtest.h>

#include <cmath>

#include "AppEntry.h"
#include "FramePacer.h"
#include "GameApp.h"
#include "GameScene.h"
#include "TeskLayer.h"
#include "engine/core/Application.h"
#include "engine/render/Renderer.h"
#include "support/GameStage.h"

using namespace eng;

namespace {

// Counts the frames drawn.
class CountingRenderer : public NullRenderer {
public:
    void beginFrame() override {
        NullRenderer::beginFrame();
        ++frames;
    }
    int frames = 0;
};

// What ten seconds of play moved: steps, the level clock, one block's rise.
struct Played {
    uint64_t steps = 0;
    int clockSeconds = 0;
    float rise = 0.0f;
};

class FramePacingTest : public testing_support::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        // Mode 0: the clock counts up to 60 s; the board rises at speed 1.
        useLevelTable(testing_support::levelTable({"60,0,1.0"}));
        app::useClock([this] { return now_; });
        Director::shared().setRenderer(&renderer_);
    }
    void TearDown() override {
        Director::shared().setRenderer(nullptr);
        app::useClock(nullptr);
        GameStage::TearDown();
    }

    // A level in play, with one of its blocks to watch.
    void startWatchedLevel() {
        game_ = startLevel(0);
        ASSERT_NE(game_->getTeskLayer(), nullptr);
        block_ = Ref<Tesk>(game_->getTeskLayer()->getTesk(3, 2));
        ASSERT_TRUE(block_);
        // One paced step into the level: from here on a step is due every 1/60 s.
        now_ += 1.0 / 60;
        ASSERT_EQ(app::frame(), 1);
    }

    Played snapshot() const {
        return {Director::shared().getFrameCount(), game_->getm_gameTime(), block_->getPosition().y};
    }

    static Played since(const Played& start, const Played& end) {
        return {end.steps - start.steps, end.clockSeconds - start.clockSeconds, end.rise - start.rise};
    }

    // Calls app::frame `hz` times a second of the controlled clock for
    // `seconds`, the last call at the end.
    void callAt(double hz, double seconds) {
        const int calls = static_cast<int>(std::lround(hz * seconds));
        const double from = now_;
        for (int i = 1; i <= calls; ++i) {
            now_ = from + i / hz;
            app::frame();
        }
    }

    double now_ = 1000.0;
    CountingRenderer renderer_;
    GameScene* game_ = nullptr;
    Ref<Tesk> block_;
};

TEST_F(FramePacingTest, TenSecondsOfTheClockAreTenSecondsOfPlayAtAnyRefreshRate) {
    // The reference: 600 plain steps of 1/60 s.
    startWatchedLevel();
    Played start = snapshot();
    frames(600);
    const Played reference = since(start, snapshot());
    ASSERT_EQ(reference.clockSeconds, 10);
    ASSERT_GT(reference.rise, 100.0f);

    for (const double hz : {120.0, 60.0, 30.0, 90.0, 144.0}) {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        startWatchedLevel();
        start = snapshot();
        const int drawnBefore = renderer_.frames;
        callAt(hz, 10.0);
        const Played played = since(start, snapshot());
        EXPECT_EQ(played.steps, 600u);
        EXPECT_EQ(played.clockSeconds, reference.clockSeconds);
        EXPECT_NEAR(played.rise, reference.rise, 0.01f);
        // Every call drew, with a step due or not.
        EXPECT_EQ(renderer_.frames - drawnBefore, static_cast<int>(std::lround(hz * 10.0)));
    }
}

TEST_F(FramePacingTest, AStallIsCaughtUpByAFewStepsNotAllAtOnce) {
    startWatchedLevel();
    callAt(60, 1.0);
    const Played before = snapshot();
    now_ += 5.0;  // the phone was busy for five seconds
    const int steps = app::frame();
    EXPECT_EQ(steps, FramePacer::kMaxStepsPerFrame);
    EXPECT_EQ(since(before, snapshot()).steps, static_cast<uint64_t>(FramePacer::kMaxStepsPerFrame));
    EXPECT_LE(since(before, snapshot()).clockSeconds, 1);
    // Then the game goes on at its pace: the lost time is not owed any more.
    const Played after = snapshot();
    callAt(60, 1.0);
    EXPECT_EQ(since(after, snapshot()).steps, 60u);
}

TEST_F(FramePacingTest, AShellsWorkAroundEachStepRunsForEveryStepOfACatchUp) {
    startWatchedLevel();
    std::string order;
    app::aroundEachStep([&] { order += "before " + std::to_string(Director::shared().getFrameCount()) + "; "; },
                        [&] { order += "after; "; });
    const uint64_t start = Director::shared().getFrameCount();
    const int drawn = renderer_.frames;
    now_ += 3.0 / 60;
    EXPECT_EQ(app::frame(), 3);
    app::aroundEachStep(nullptr, nullptr);
    std::string expected;
    for (uint64_t step = start; step < start + 3; ++step) expected += "before " + std::to_string(step) + "; after; ";
    EXPECT_EQ(order, expected);
    EXPECT_EQ(renderer_.frames - drawn, 3) << "each step is drawn";
}

TEST_F(FramePacingTest, TimeInTheBackgroundIsNotPaidBack) {
    auto* app = new GameApp();
    startWatchedLevel();
    callAt(60, 1.0);
    app::pause();
    const Played before = snapshot();
    callAt(60, 3.0);  // a shell may go on calling, or not call at all
    now_ += 30.0;
    app::resume();
    callAt(60, 1.0);
    const Played played = since(before, snapshot());
    EXPECT_EQ(played.steps, 60u);
    EXPECT_LE(played.clockSeconds, 1);
    delete app;
}

TEST_F(FramePacingTest, SecondsToNextStepTellsAShellHowLongItMayWait) {
    startWatchedLevel();
    app::frame();
    EXPECT_NEAR(app::secondsToNextStep(), 1.0 / 60, 1e-9);
    now_ += 0.01;
    EXPECT_NEAR(app::secondsToNextStep(), 1.0 / 60 - 0.01, 1e-9);
    now_ += 0.01;
    EXPECT_EQ(app::secondsToNextStep(), 0.0);
    EXPECT_EQ(app::frame(), 1);
}

}  // namespace
