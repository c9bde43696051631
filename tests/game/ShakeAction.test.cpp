/*
 * Runs shake actions on a plain node under simulated time and checks how often they shake, how
 * far, and where the node ends up. Random offsets cannot be compared directly, so the tests bound
 * the distance from the start and count shakes by the numbers drawn from the C library's
 * generator. That generator is shared by the whole process, so each test seeds it, directly or
 * through the counting helper, before any action runs.
 */
#include "ShakeAction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/actions/Moves.h"
#include "engine/core/Node.h"
#include "support/Stage.h"

using namespace eng;

namespace {

class ShakeActionTest : public testing_support::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        target = Node::create();
        target->setPosition(100, 200);
        scene()->addChild(target);
    }

    // The shakes made while `run` ran: each takes two draws, so count how
    // far the generator moved.
    static int shakesDuring(const std::function<void()>& run) {
        // The same seed starts the run and the replay below, so both walk the same sequence of
        // numbers.
        srand48(42);
        run();
        // The first number after the run marks where the generator stopped. Five shakes take ten
        // draws, so this is the eleventh number; the replay meets it at draws == 10 and returns 5.
        const long next = lrand48();
        srand48(42);
        for (int draws = 0; draws < 10000; ++draws) {
            if (lrand48() == next) return draws / 2;
        }
        // The marker did not turn up in 10000 draws; -1 matches no expected count.
        return -1;
    }
    int shakesOver(Action* action, double secondsToRun) {
        return shakesDuring([&] {
            target->runAction(action);
            seconds(secondsToRun);
        });
    }

    Node* target = nullptr;
};

// The interval is the duration divided by the frequency: 1 s / 4 = 0.25 s, with shakes at 0, 0.25,
// 0.5, 0.75 and 1 s, hence 5.
TEST_F(ShakeActionTest, FrequencyGivesOneShakePerIntervalAndOneAtTheStart) {
    EXPECT_EQ(shakesOver(ShakeAction::actionWithDuration(1.0f, Vec2(16, 16), 4), 1.0), 5);
}

TEST_F(ShakeActionTest, NoFrequencyShakesOnEveryFrame) {
    EXPECT_EQ(shakesOver(ShakeAction::actionWithDuration(1.0f, Vec2(16, 16)), 1.0), 60);
}

TEST_F(ShakeActionTest, DampedOffsetsShrinkAndTheTargetEndsInPlace) {
    srand48(3);
    target->runAction(ShakeAction::actionWithDuration(1.0f, Vec2(16, 8)));
    float largest = 0.0f;
    for (int frame = 1; frame <= 60; ++frame) {
        frames(1);
        // The allowed range falls in a straight line to zero: at frame 30 it is 0.5, so x may be
        // off by 8 and y by 4. At frame 60 only the rounding margin is left.
        const float range = 1.0f - frame / 60.0f;
        const Vec2 offset = target->getPosition() - Vec2(100, 200);
        EXPECT_LE(std::fabs(offset.x), 16 * range + 1e-3f) << "frame " << frame;
        EXPECT_LE(std::fabs(offset.y), 8 * range + 1e-3f) << "frame " << frame;
        largest = std::fmax(largest, std::fabs(offset.x));
    }
    // The upper limits above would also hold for an action that moves nothing, so one clear
    // movement is required too.
    EXPECT_GT(largest, 2.0f);  // it did shake
    EXPECT_EQ(target->numberOfRunningActions(), 0u);
    EXPECT_NEAR(target->getPosition().x, 100, 1e-3);
    EXPECT_NEAR(target->getPosition().y, 200, 1e-3);
}

TEST_F(ShakeActionTest, UndampedOffsetsKeepTheirRange) {
    srand48(5);
    target->runAction(ShakeAction::actionWithDuration(1.0f, Vec2(10, 10), false));
    float largest = 0.0f;
    // Stops at 50 of the 60 frames, while the action still runs.
    for (int frame = 0; frame < 50; ++frame) {
        frames(1);
        const Vec2 offset = target->getPosition() - Vec2(100, 200);
        EXPECT_LE(std::fabs(offset.x), 10.0f + 1e-3f);
        if (frame >= 40) largest = std::fmax(largest, std::fabs(offset.x));
    }
    EXPECT_GT(largest, 3.0f);  // late frames still shake at full strength
}

TEST_F(ShakeActionTest, StacksWithAnotherShakeAndAMove) {
    srand48(9);
    target->runAction(ShakeAction::actionWithDuration(1.0f, Vec2(16, 16)));
    target->runAction(MoveBy::create(1.0f, Vec2(0, 80)));
    frames(20);
    // Starts while the first shake and the move are under way. The end point is the start plus the
    // move, 200 + 80 = 280, which holds only if each shake takes back its own offset and does not
    // restore a remembered position.
    target->runAction(ShakeAction::actionWithDuration(1.0f, Vec2(16, 16), false, 10));
    seconds(1.5);
    EXPECT_EQ(target->numberOfRunningActions(), 0u);
    EXPECT_NEAR(target->getPosition().x, 100, 1e-3);
    EXPECT_NEAR(target->getPosition().y, 280, 1e-3);
}

TEST_F(ShakeActionTest, StoppedEarlyItPutsTheTargetBack) {
    srand48(11);
    Action* shake = target->runAction(ShakeAction::actionWithDuration(1.0f, Vec2(16, 16)));
    frames(10);
    // Ten of 60 frames have run, so the node is probably off its place; stopping has to undo the
    // current offset.
    target->stopAction(shake);
    EXPECT_NEAR(target->getPosition().x, 100, 1e-3);
    EXPECT_NEAR(target->getPosition().y, 200, 1e-3);
}

TEST_F(ShakeActionTest, CopyKeepsDurationAndFrequency) {
    auto* original = ShakeAction::actionWithDuration(2.0f, Vec2(16, 16), false, 4);
    target->runAction(original);
    frames(1);
    // Copied after a frame has run, so the copy has to carry the configured values and not the
    // progress of the original.
    ShakeAction* copy = original->copy();
    // The original must be gone before the count, or its draws would be added to those of the
    // copy.
    target->stopAllActions();
    EXPECT_FLOAT_EQ(copy->getDuration(), 2.0f);
    target->setPosition(100, 200);
    // Still 5 over two seconds: the frequency divides the whole duration, 2 s / 4 = 0.5 s, and is
    // not a rate per second.
    EXPECT_EQ(shakesOver(copy, 2.0), 5);
    EXPECT_NEAR(target->getPosition().x, 100, 1e-3);
    EXPECT_NEAR(target->getPosition().y, 200, 1e-3);
}

}  // namespace
