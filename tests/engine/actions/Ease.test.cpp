/*
 * Pins the easing curves first as plain functions of time, then as wrappers around a move that
 * runs on a stage. The fixture tests step the loop in batches of frames and read the node's y
 * between them. Sixty frames make one second of action time here, so 30 frames into a one-second
 * move the curve sees 0.5.
 */
#include "engine/actions/Ease.h"

#include <gtest/gtest.h>

#include "engine/actions/Moves.h"
#include "engine/core/Node.h"
#include "support/Stage.h"

using namespace eng;

namespace {

TEST(EaseCurves, KnownValues) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table that fix a rate can capture
        // nothing.
        float (*curve)(float);
        float at0, atHalf, at1;
    };
    const Case cases[] = {
        {"bounce-out", bounceOutCurve, 0.0f, 0.765625f, 1.0f},
        {"bounce-in", bounceInCurve, 0.0f, 0.234375f, 1.0f},
        {"back-out", backOutCurve, 0.0f, 1.0876975f, 1.0f},
        {"back-in", backInCurve, 0.0f, -0.0876975f, 1.0f},
        {"back-in-out", backInOutCurve, 0.0f, 0.5f, 1.0f},
        {"ease-out rate 1", [](float t) { return easeOutCurve(t, 1.0f); }, 0.0f, 0.5f, 1.0f},
        {"ease-out rate 2", [](float t) { return easeOutCurve(t, 2.0f); }, 0.0f, 0.70710678f, 1.0f},
        {"ease-in rate 2", [](float t) { return easeInCurve(t, 2.0f); }, 0.0f, 0.25f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve(0.0f), c.at0, 1e-5) << c.name;
        EXPECT_NEAR(c.curve(0.5f), c.atHalf, 1e-5) << c.name;
        EXPECT_NEAR(c.curve(1.0f), c.at1, 1e-5) << c.name;
    }
    // back-in-out overshoots below 0 early and above 1 late.
    EXPECT_LT(backInOutCurve(0.1f), 0.0f);
    EXPECT_GT(backInOutCurve(0.9f), 1.0f);
}

class EaseTest : public testing_support::Stage {};

TEST_F(EaseTest, EasedMoveFollowsTheCurveAndEndsExactly) {
    Node* n = Node::create();
    scene()->addChild(n);
    n->runAction(BounceOut::create(MoveBy::create(1.0f, {0, 100})));
    frames(30);
    // Half way the bounce-out curve gives 0.765625, and 100 units times that is 76.5625.
    EXPECT_NEAR(n->getPosition().y, 76.5625f, 0.01f);
    frames(30);
    EXPECT_FLOAT_EQ(n->getPosition().y, 100.0f);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(EaseTest, ReverseOfAnEasedMoveGoesBack) {
    Node* n = Node::create();
    scene()->addChild(n);
    auto* there = EaseOut::create(MoveBy::create(1.0f, {0, 10}), 1.0f);
    Ref<FiniteTimeAction> back(there->reverse());  // kept past the frames that drain the pool
    ASSERT_TRUE(back);
    n->runAction(there);
    frames(60);
    EXPECT_FLOAT_EQ(n->getPosition().y, 10.0f);
    n->runAction(back.get());
    frames(30);
    // Rate 1 leaves ease-out linear, so half the time back from 10 is exactly half the way.
    EXPECT_NEAR(n->getPosition().y, 5.0f, 1e-4);
    frames(30);
    EXPECT_NEAR(n->getPosition().y, 0.0f, 1e-4);
}

}  // namespace
