/*
 * Drives a staged scene frame by frame and checks on which frame a node's scheduled selectors
 * fire. Each test adds nodes to the scene, schedules a member function and advances time with
 * frames(), which the expected numbers take as 60 frames to the second. The test nodes record the
 * Director's frame count inside the callback, so results are compared as frame numbers, with no
 * clock involved. The remaining tests change the schedule from within a callback, where the
 * scheduler is still in the middle of stepping its nodes.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include "engine/actions/CallBack.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Moves.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "support/Stage.h"

using namespace eng;

namespace {

class SchedulerTest : public testing_support::Stage {};

// Records the frame number of every call. The call is recorded before the countdown is looked at,
// so the call that unschedules is counted too. With remaining at 1 the first call brings it to 0
// and stops the timer; at -1 or 0 the countdown is never entered.
struct Ticker : Node {
    std::vector<uint64_t> firedAt;
    int remaining = -1;  // unschedule itself after this many calls
    void tick(float) {
        firedAt.push_back(Director::shared().getFrameCount());
        if (remaining > 0 && --remaining == 0) unschedule(selector(&Ticker::tick));
    }
};

// Returns a plain pointer and keeps no reference of its own, so a test may use the ticker only
// while its parent or a Ref holds it.
Ticker* addTicker(Node* parent) {
    auto* t = autoreleased(new Ticker());
    parent->addChild(t);
    return t;
}

TEST_F(SchedulerTest, IntervalSelectorsFireOnTheFrameTheirTimeIsUp) {
    struct Case {
        float interval;
        // An empty list means the expected frames are computed from the interval in the loop
        // below.
        std::vector<uint64_t> expected;  // frame numbers (counted before the frame's increment)
    };
    const Case cases[] = {
        {1.0f, {60, 120, 180}},
        {0.5f, {30, 60, 90, 120, 150, 180}},
        {1.0f / 60.0f, {}},
        {0.25f, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        // Read after the set-up and before any frame runs, so the first frame carries exactly this
        // number and becomes 1 in the relative list.
        const uint64_t start = Director::shared().getFrameCount();
        Ticker* t = addTicker(scene());
        t->schedule(selector(&Ticker::tick), c.interval);
        frames(180);
        std::vector<uint64_t> relative;
        for (uint64_t f : t->firedAt) relative.push_back(f - start + 1);
        // Frames per firing: 0.25 s gives 15, so 15, 30 and so on up to 180 are expected. The
        // small allowance in the loop's limit keeps the last firing when the float product lands
        // just above 180, and adding 0.5 rounds to the nearest frame.
        const float every = c.interval * 60.0f;
        std::vector<uint64_t> expected = c.expected;
        if (expected.empty()) {
            for (int k = 1; k * every <= 180.0f + 1e-3f; ++k)
                expected.push_back(static_cast<uint64_t>(k * every + 0.5f));
        }
        EXPECT_EQ(relative, expected) << "interval " << c.interval;
    }
}

TEST_F(SchedulerTest, SelectorCanUnscheduleItselfFromInside) {
    Ticker* t = addTicker(scene());
    // A repeating 0.25 s timer would fire 8 times in 120 frames; one call shows the unscheduling
    // took hold at once.
    t->remaining = 1;
    t->schedule(selector(&Ticker::tick), 0.25f);
    frames(120);
    EXPECT_EQ(t->firedAt.size(), 1u);
    EXPECT_FALSE(t->isScheduled(selector(&Ticker::tick)));
}

TEST_F(SchedulerTest, SchedulingAgainOnlyChangesTheInterval) {
    Ticker* t = addTicker(scene());
    t->schedule(selector(&Ticker::tick), 1.0f);
    t->schedule(selector(&Ticker::tick), 0.5f);
    // At 0.5 s the calls fall on frames 30 and 60. The first interval alone would give one call,
    // and two separate timers would give three.
    frames(60);
    EXPECT_EQ(t->firedAt.size(), 2u);
}

TEST_F(SchedulerTest, PausedNodeSkipsItsSelectorsAndNodesOffStageWait) {
    Ticker* onStage = addTicker(scene());
    onStage->schedule(selector(&Ticker::tick), 0.0f);
    auto* offStage = autoreleased(new Ticker());
    // No parent holds this node, so the Ref keeps it alive while frames run and until its list is
    // read.
    Ref<Ticker> keep(offStage);
    offStage->schedule(selector(&Ticker::tick), 0.0f);
    frames(2);
    // An interval of 0 fires on every frame: two calls before the pause, none in the three frames
    // after it.
    onStage->pauseSchedulesAndActions();
    frames(3);
    EXPECT_EQ(onStage->firedAt.size(), 2u);
    EXPECT_TRUE(offStage->firedAt.empty());
}

TEST_F(SchedulerTest, NodeRemovedFromAnotherNodesSelectorIsNotCalledAgain) {
    struct Remover : Node {
        Node* victim = nullptr;
        void tick(float) {
            if (victim) victim->removeFromParent(true);
            // Cleared after the first removal, as later ticks would otherwise use a pointer to a
            // freed node.
            victim = nullptr;
        }
    };
    auto* remover = autoreleased(new Remover());
    scene()->addChild(remover);
    Ticker* victim = addTicker(scene());
    remover->victim = victim;
    remover->schedule(selector(&Remover::tick), 0.0f);
    victim->schedule(selector(&Ticker::tick), 0.0f);
    frames(5);  // the victim is freed during the first frame; nothing may touch it after
    EXPECT_EQ(scene()->getChildren().size(), 1u);
}

// Wherever a timer is scheduled from (between frames, or during a frame
// from an action's call-back, a per-frame update or another timer, on a
// node the frame already steps), it fires a whole interval after the frame
// it was scheduled in: a 0.5 s timer fires on the 30th frame after.
TEST_F(SchedulerTest, ATimerCountsFromTheFrameAfterItWasScheduled) {
    struct Starter : Node {
        Ticker* ticker = nullptr;
        uint64_t scheduledIn = 0;
        void start() {
            scheduledIn = Director::shared().getFrameCount();
            ticker->schedule(selector(&Ticker::tick), 0.5f);
        }
        void update(float) override {
            // Stops itself first, so start() runs once and scheduledIn keeps the frame of that
            // single run. The timer variant does the same.
            unscheduleUpdate();
            start();
        }
        void fromTimer(float) {
            unschedule(selector(&Starter::fromTimer));
            start();
        }
    };
    for (const char* from : {"between frames", "action call-back", "update", "timer"}) {
        SCOPED_TRACE(from);
        SetUp();
        auto* starter = autoreleased(new Starter());
        scene()->addChild(starter);
        Ticker* t = addTicker(scene());
        t->scheduleUpdate();  // stepped by every frame from the start
        starter->ticker = t;
        const std::string how = from;
        if (how == "between frames") starter->start();
        if (how == "action call-back") {
            starter->runAction(
                Sequence::create({Delay::create(0.1f), CallBack::create([starter] { starter->start(); })}));
        }
        if (how == "update") starter->scheduleUpdate();
        if (how == "timer") starter->schedule(selector(&Starter::fromTimer), 0.1f);
        frames(60);
        ASSERT_FALSE(t->firedAt.empty());
        // Between frames the count already names the next frame to run, which is the first one to
        // count. Inside a frame it names the current one, so counting starts one later: scheduled
        // in frame 6, counted from 7, fired in 36, and 36 - 7 + 1 = 30.
        const uint64_t firstFrame = how == "between frames" ? starter->scheduledIn : starter->scheduledIn + 1;
        EXPECT_EQ(t->firedAt.front() - firstFrame + 1, 30u);
    }
}

}  // namespace
