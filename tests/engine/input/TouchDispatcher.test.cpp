/*
 * Sends simulated touches to layers on a stage and compares the order of calls they record. Each
 * Probe appends its name and the phase to a log owned by the test, so one vector shows who heard a
 * touch, in what order, and who did not. Probes register with the dispatcher when they enter the
 * stage and drop out when they leave it; pausing a node silences it without taking it off the
 * stage. The tests cover priority, swallowing and claiming, then what becomes of a touch in
 * progress when its handler is paused, removed or freed, or when a second touch down arrives.
 */
#include "engine/input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "support/Stage.h"

using namespace eng;

namespace {

class TouchDispatcherTest : public testing_support::Stage {};

// A layer that reports what it sees into a shared log.
struct Probe : Layer {
    // Not owned: the vector must outlive every touch the probe can still hear.
    std::vector<std::string>* log = nullptr;
    std::string name;
    int priority = 0;
    // Takes effect just for a touch the probe also claims; a refused touch goes on to the next
    // handler even when this is true.
    bool swallows = true;
    // The answer onTouchBegan gives. With false the probe hears the began and nothing more of that
    // touch.
    bool claims = true;
    std::function<void()> onBegan;

    // Priority and swallows are set before touch is enabled, because registration passes on the
    // values they have at that moment. The result is autoreleased, so the caller must add it to a
    // parent or hold a Ref before the pool next drains.
    static Probe* make(std::vector<std::string>* log, std::string name, int priority, bool swallows,
                       bool claims = true) {
        auto* p = new Probe();
        p->init();
        p->log = log;
        p->name = std::move(name);
        p->priority = priority;
        p->swallows = swallows;
        p->claims = claims;
        p->setTouchEnabled(true);
        return autoreleased(p);
    }
    void registerWithTouchDispatcher() override {
        Director::shared().touchDispatcher().addHandler(this, this, priority, swallows);
    }
    bool onTouchBegan(Touch*) override {
        log->push_back(name + " began");
        // The callback may remove this very node. Reading claims afterwards still works because
        // removal leaves the freeing to a later drain.
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(Touch*) override { log->push_back(name + " moved"); }
    void onTouchEnded(Touch*) override { log->push_back(name + " ended"); }
    void onTouchCancelled(Touch*) override { log->push_back(name + " cancelled"); }
};

TEST_F(TouchDispatcherTest, LowerPriorityFirstAndSwallowStopsTheTouch) {
    std::vector<std::string> log;
    scene()->addChild(Probe::make(&log, "zero", 0, true));
    scene()->addChild(Probe::make(&log, "menu", -128, true));
    tap(10, 10);
    // The probe at -128 goes first although it was added second. It claims and swallows the touch,
    // so the one at 0 hears neither began nor ended.
    EXPECT_EQ(log, (std::vector<std::string>{"menu began", "menu ended"}));
}

TEST_F(TouchDispatcherTest, UnclaimedOrUnswallowedTouchGoesOn) {
    std::vector<std::string> log;
    scene()->addChild(Probe::make(&log, "last", 0, true));
    scene()->addChild(Probe::make(&log, "shares", -5, false));
    scene()->addChild(Probe::make(&log, "passes", -10, true, /*claims=*/false));
    down(1, 1);
    move(2, 2);
    up(2, 2);
    // The order is -10, -5, 0. "passes" refuses the touch, so its swallowing does not count;
    // "shares" claims without swallowing, so "last" still gets it. The two claimers then hear the
    // rest in the same order.
    EXPECT_EQ(log, (std::vector<std::string>{"passes began", "shares began", "last began", "shares moved", "last moved",
                                             "shares ended", "last ended"}));
}

TEST_F(TouchDispatcherTest, AmongEqualPrioritiesTheLatestRegisteredComesFirst) {
    std::vector<std::string> log;
    Probe* under = Probe::make(&log, "under", 0, false);
    scene()->addChild(under);
    scene()->addChild(Probe::make(&log, "overlay", 0, false));
    down(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"overlay began", "under began"}));
    // Coming back on stage registers again, and so comes first again.
    up(1, 1);
    log.clear();
    // Called directly, these two take the layer off the stage and back on without moving it in the
    // tree, so the new order comes from registration and not from child order.
    under->onExit();
    under->onEnter();
    down(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"under began", "overlay began"}));
}

TEST_F(TouchDispatcherTest, PausedNodeTakesNoTouchesUntilResumed) {
    std::vector<std::string> log;
    Probe* p = Probe::make(&log, "board", 0, true);
    scene()->addChild(p);
    p->pauseSchedulesAndActions();
    tap(1, 1);
    EXPECT_TRUE(log.empty());
    p->resumeSchedulesAndActions();
    tap(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"board began", "board ended"}));
}

// A finger held on a node that is paused meanwhile never lifts on it: its
// end arrives as a cancel, whether the node is still paused or resumed again.
TEST_F(TouchDispatcherTest, ATouchHeldAcrossAPauseEndsAsCancelled) {
    struct Case {
        const char* name;
        bool resumeBeforeLift;
    };
    for (const Case& c : {Case{"paused at the lift", false}, Case{"paused and resumed before the lift", true}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Probe* board = Probe::make(&log, "board", 0, true);
        scene()->addChild(board);
        down(1, 1);
        board->pauseSchedulesAndActions();
        move(2, 2);  // not heard while paused
        if (c.resumeBeforeLift) board->resumeSchedulesAndActions();
        up(2, 2);
        // The move made during the pause leaves no entry, and the lift shows up as a cancel even
        // when the board is running again by then.
        EXPECT_EQ(log, (std::vector<std::string>{"board began", "board cancelled"}));

        // The next touch is an ordinary one again.
        log.clear();
        board->resumeSchedulesAndActions();
        tap(1, 1);
        EXPECT_EQ(log, (std::vector<std::string>{"board began", "board ended"}));
        // The scene serves both rounds, so the old board must go or it would still be registered
        // beside the next one.
        board->removeFromParent();
    }
}

TEST_F(TouchDispatcherTest, HandlerMayRemoveItselfAndOthersWhileHandling) {
    std::vector<std::string> log;
    Probe* a = Probe::make(&log, "a", 0, false);
    Probe* b = Probe::make(&log, "b", 1, false);
    scene()->addChild(a);
    scene()->addChild(b);
    // Probe a runs first (0 before 1) and removes b before its turn, so b hears no began. Having
    // removed itself too, a hears no ended although it claimed the touch.
    a->onBegan = [a, b] {
        b->removeFromParent(true);
        a->removeFromParent(true);  // both are freed by the next drain
    };
    down(1, 1);
    up(1, 1);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a began"}));
    EXPECT_EQ(Director::shared().touchDispatcher().handlerCount(), 0u);
}

TEST_F(TouchDispatcherTest, OnlyOnStageLayersAreRegistered) {
    std::vector<std::string> log;
    Probe* p = Probe::make(&log, "p", 0, true);
    // Keeps the layer alive independently of the scene and the pool while it goes on and off the
    // stage.
    Ref<Probe> keep(p);
    EXPECT_FALSE(Director::shared().touchDispatcher().hasHandler(p));
    scene()->addChild(p);
    EXPECT_TRUE(Director::shared().touchDispatcher().hasHandler(p));
    p->onExit();  // leave the stage without leaving the tree
    EXPECT_FALSE(Director::shared().touchDispatcher().hasHandler(p));
    p->onEnter();
    EXPECT_TRUE(Director::shared().touchDispatcher().hasHandler(p));
}

// A handler that leaves the stage while it holds a touch hears nothing more
// of it, whether its node is kept (held here) or freed at the frame's end
// (the sanitizer build catches any use of the freed node).
TEST_F(TouchDispatcherTest, HandlerThatLeavesWhileHoldingATouchHearsNothingMore) {
    for (bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "node kept" : "node freed");
        std::vector<std::string> log;
        scene()->addChild(Probe::make(&log, "under", 0, false));
        Probe* leaving = Probe::make(&log, "leaving", -1, false);
        // Empty in the second round, so there the scene holds the last lasting reference and the
        // node can be freed.
        Ref<Probe> hold(kept ? leaving : nullptr);
        scene()->addChild(leaving);
        down(1, 1);
        leaving->removeFromParent(true);
        // Lets a frame end between the removal and the move, so that in the second round the node
        // is already gone when the touch continues.
        frames(1);
        move(2, 2);
        up(2, 2);
        EXPECT_EQ(log, (std::vector<std::string>{"leaving began", "under began", "under moved", "under ended"}));
        // The log dies with this round while "under" still points to it, so the probes are removed
        // and freed first. It also keeps them out of the next round.
        scene()->removeAllChildren(true);
        frames(1);
    }
}

TEST_F(TouchDispatcherTest, RepeatedTouchDownCancelsTheFirstForItsClaimers) {
    std::vector<std::string> log;
    scene()->addChild(Probe::make(&log, "p", 0, true));
    down(1, 1);
    down(5, 5);
    up(5, 5);
    // The second down arrives with no up in between. The claimer first gets a cancel for the old
    // touch, then a new began, and the single up ends the new touch.
    EXPECT_EQ(log, (std::vector<std::string>{"p began", "p cancelled", "p began", "p ended"}));
}

}  // namespace
