/*
 * Checks actions built from other actions by running them on nodes of a live scene and stepping it
 * a known number of frames. Times turn into frames at sixty a second, so half a second is 30
 * frames, and the tests look just before and at the frame where a step must end. Callbacks leave
 * their trace in a recording node or a captured counter, which shows when they ran and how often.
 */
#include "engine/actions/Composite.h"

#include <gtest/gtest.h>

#include "engine/actions/CallBack.h"
#include "engine/actions/Moves.h"
#include "engine/core/Director.h"
#include "support/Stage.h"

using namespace eng;

namespace {

class CompositeTest : public testing_support::Stage {};

// Logs each callback. The variant with data goes through the plain one, so its entry in the data
// list has a matching frame and sender.
struct Receiver : Node {
    std::vector<uint64_t> calls;
    std::vector<Node*> senders;
    std::vector<void*> data;
    void done(Node* sender) {
        calls.push_back(Director::shared().getFrameCount());
        senders.push_back(sender);
    }
    void doneWithData(Node* sender, void* d) {
        done(sender);
        data.push_back(d);
    }
};

TEST_F(CompositeTest, CallBackRunsOnceAfterTheStepsBeforeIt) {
    auto* r = autoreleased(new Receiver());
    scene()->addChild(r);
    Node* mover = Node::create();
    scene()->addChild(mover);
    const uint64_t start = Director::shared().getFrameCount();
    mover->runAction(Sequence::create({MoveBy::create(0.5f, {0, 80}), CallWithNode::create(r, &Receiver::done)}));
    // One frame short of the 30 that the move takes, so neither the end position nor the callback
    // may have been reached.
    frames(29);
    EXPECT_TRUE(r->calls.empty()) << "ran before the move had finished";
    EXPECT_LT(mover->getPosition().y, 80.0f);
    frames(1);
    ASSERT_EQ(r->calls.size(), 1u);
    // The frame counter still reads start + 29 while the 30th frame's actions run, hence the added
    // 1.
    EXPECT_EQ(r->calls[0] - start + 1, 30u);
    EXPECT_FLOAT_EQ(mover->getPosition().y, 80.0f);
    EXPECT_EQ(r->senders[0], mover);
    frames(60);
    EXPECT_EQ(r->calls.size(), 1u) << "ran twice";
    EXPECT_EQ(mover->numberOfRunningActions(), 0u);
}

TEST_F(CompositeTest, StepsRunInOrderWithTheirOwnTimes) {
    auto* r = autoreleased(new Receiver());
    scene()->addChild(r);
    Node* n = Node::create();
    scene()->addChild(n);
    int marker = 7;
    // The move takes 30 frames and the fade 18. The callback takes no time, so it must fall in
    // frame 48, together with the end of the fade.
    n->runAction(Sequence::create({MoveBy::create(0.5f, {0, 80}), FadeOut::create(0.3f),
                                   CallWithNodeAndData::create(r, &Receiver::doneWithData, &marker)}));
    frames(30);
    EXPECT_EQ(n->getOpacity(), 255);
    frames(9);
    EXPECT_LT(n->getOpacity(), 255);
    EXPECT_GT(n->getOpacity(), 0);
    EXPECT_TRUE(r->calls.empty());
    frames(9);
    EXPECT_EQ(n->getOpacity(), 0);
    ASSERT_EQ(r->data.size(), 1u);
    EXPECT_EQ(r->data[0], &marker);
}

TEST_F(CompositeTest, CallBackThatRemovesItsNodeEndsTheSequence) {
    Node* n = Node::create();
    scene()->addChild(n);
    int after = 0;
    // The first callback removes the node that is running the sequence, with cleanup, so the
    // second must not run even though no delay separates them.
    n->runAction(Sequence::create(
        {CallBack::create([n] { n->removeFromParent(true); }), CallBack::create([&after] { ++after; })}));
    frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(scene()->getChildren().empty());
}

TEST_F(CompositeTest, RepeatRunsItsActionNTimes) {
    Node* n = Node::create();
    scene()->addChild(n);
    int calls = 0;
    // Each round lasts 6 frames, so the calls are due at frames 6, 12 and 18, and the 60 extra
    // frames would reveal a fourth.
    n->runAction(Repeat::create(Sequence::create({Delay::create(0.1f), CallBack::create([&calls] { ++calls; })}), 3));
    frames(5);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(CompositeTest, RepeatForeverKeepsGoingUntilStopped) {
    Node* n = Node::create();
    scene()->addChild(n);
    int calls = 0;
    n->runAction(
        RepeatForever::create(Sequence::create({Delay::create(0.5f), CallBack::create([&calls] { ++calls; })})));
    // Each round is 30 frames, so 150 frames hold exactly five calls.
    frames(150);
    EXPECT_EQ(calls, 5);
    n->stopAllActions();
    frames(60);
    EXPECT_EQ(calls, 5);
}

TEST_F(CompositeTest, MovesStackWithOtherMovement) {
    Node* n = Node::create();
    scene()->addChild(n);
    n->runAction(MoveBy::create(1.0f, {0, 60}));
    for (int i = 0; i < 60; ++i) {
        // The move must add its own share each frame to wherever the node is. If it set the
        // position from its starting point, these 60 units would be lost and the end would be 60,
        // not 120.
        n->setPosition(n->getPosition() + Vec2(0, 1));  // per-frame code moving the node too
        frames(1);
    }
    EXPECT_NEAR(n->getPosition().y, 120.0f, 1e-3);
}

TEST_F(CompositeTest, CopiesAreFreshAndIndependent) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene()->addChild(a);
    scene()->addChild(b);
    auto* move = Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveTo::create(0.5f, {0, 0})});
    a->runAction(move);
    frames(15);
    // The copy is taken while the original is 15 frames in, yet must start from the beginning.
    // After 45 frames, b has moved out to 10 and is halfway back, at 5.
    b->runAction(move->copy());
    frames(45);
    EXPECT_EQ(a->getPosition(), Vec2(0, 0));
    EXPECT_NEAR(b->getPosition().x, 5.0f, 0.01f);
}

}  // namespace
