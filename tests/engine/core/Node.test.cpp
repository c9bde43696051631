/*
 * Checks how nodes draw, enter and leave the stage, run actions and place themselves. Draw order
 * is read by visiting a small tree with a renderer that only notes where each rectangle would go.
 * The tests on actions and schedules attach nodes to the running scene and step its frames, since
 * nodes off the stage do not advance. Nodes are reference counted and new ones wait in a release
 * pool, so a test that uses a node after its removal holds it with a Ref.
 */
#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include "engine/actions/CallBack.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Moves.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/Renderer.h"
#include "support/Stage.h"

using namespace eng;

namespace {

class NodeTest : public testing_support::Stage {};

// Records the order nodes are drawn in.
class OrderRenderer : public Renderer {
public:
    void beginFrame() override {}
    void drawTexture(Texture&, const Rect&, const Affine& t, Size, Color3, uint8_t) override { xs.push_back(t.tx); }
    void fillRect(const Affine& t, Size, Color3, uint8_t) override { xs.push_back(t.tx); }
    void endFrame() override {}
    // The horizontal shift of each draw call, in call order. Markers stand at different x under an
    // unmoved root, so the number tells which one was drawn.
    std::vector<float> xs;
};

struct Marker : Node {
    static Marker* make(float x) {
        auto* m = autoreleased(new Marker());
        m->setPosition(x, 0);
        return m;
    }
    void draw(Renderer& r, const Affine& t) override { r.fillRect(t, {1, 1}, kWhite, 255); }
};

TEST_F(NodeTest, ChildrenDrawByZThenArrival) {
    Node* root = Node::create();
    root->addChild(Marker::make(1), 1);
    root->addChild(Marker::make(2), 0);
    root->addChild(Marker::make(3), 1);
    root->addChild(Marker::make(4), -1);
    root->addChild(Marker::make(5), 0);
    OrderRenderer r;
    root->visit(r, Affine::identity());
    // Marker 4 has the lowest z, 2 and 5 share z 0, and 1 and 3 share z 1; equal z keeps the order
    // in which they were added.
    EXPECT_EQ(r.xs, (std::vector<float>{4, 2, 5, 1, 3}));
}

TEST_F(NodeTest, ReorderMovesChildAboveItsNewPeers) {
    Node* root = Node::create();
    Marker* a = Marker::make(1);
    root->addChild(a, 0);
    root->addChild(Marker::make(2), 1);
    // Although this node was added first, changing its z counts as a new arrival, so it goes after
    // the node already at 1.
    a->setZOrder(1);
    OrderRenderer r;
    root->visit(r, Affine::identity());
    EXPECT_EQ(r.xs, (std::vector<float>{2, 1}));
}

TEST_F(NodeTest, StageHooksReachTheSubtree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene()->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, RemovedNodesActionsStopWithCleanupAndPauseWithout) {
    Node* cleaned = Node::create();
    Node* kept = Node::create();
    // Removal drops the parent's hold on the node, and the test still reads it many frames later.
    Ref<Node> keepAlive(kept);
    scene()->addChild(cleaned);
    scene()->addChild(kept);
    cleaned->runAction(MoveBy::create(1.0f, {60, 0}));
    kept->runAction(MoveBy::create(1.0f, {60, 0}));
    frames(10);
    Ref<Node> hold(cleaned);
    cleaned->removeFromParent(true);
    kept->removeFromParent(false);
    // Both positions are taken after the removal and before more frames, so any later movement
    // would show.
    const Vec2 cleanedAt = cleaned->getPosition();
    const Vec2 keptAt = kept->getPosition();
    frames(20);
    EXPECT_EQ(cleaned->numberOfRunningActions(), 0u);
    EXPECT_EQ(cleaned->getPosition(), cleanedAt);
    EXPECT_EQ(kept->numberOfRunningActions(), 1u);
    EXPECT_EQ(kept->getPosition(), keptAt);
    // Back on stage, the kept action carries on.
    scene()->addChild(kept);
    frames(1);
    EXPECT_GT(kept->getPosition().x, keptAt.x);
}

TEST_F(NodeTest, RemovingNodesFromTheirOwnCallBackIsSafe) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        Node* n = Node::create();
        parent->addChild(n);
        // All three delays end in the same frame. The first callback clears the parent, so the
        // other two must not run and the count stays at 1.
        n->runAction(Sequence::create({Delay::create(0.1f), CallBack::create([&calls, parent] {
                                           ++calls;
                                           // Remove every sibling, including the running node.
                                           parent->removeAllChildren(true);
                                       })}));
    }
    frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(parent->getChildren().empty());
}

// A node that dies hands its small child list on, empty, to the next node
// that gets a first child: the list's memory is used again, not freed.
TEST_F(NodeTest, AFreedNodesChildListIsUsedAgainEmptyByTheNextFirstChild) {
    // Releases what was pending before, so that the next drain concerns only the two nodes made
    // below.
    ReleasePool::shared().drain();
    Node* gone = Node::create();
    gone->addChild(Node::create());
    // Kept only as an address to compare. The node and its list are gone after the drain, so it
    // must not be read through.
    const void* room = gone->getChildren().data();
    ReleasePool::shared().drain();
    // Takes that memory first if the list had been freed.
    std::vector<Node*> decoy;
    decoy.reserve(1);

    Node* parent = Node::create();
    Node* first = Node::create();
    Node* below = Node::create();
    parent->addChild(first, 1);
    // Compared before the second child is added, because a growing list may move to other memory.
    EXPECT_EQ(static_cast<const void*>(parent->getChildren().data()), room);
    parent->addChild(below, 0);
    // The child list itself is kept in draw order, so the later child with the lower z comes
    // first.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{below, first}));
    EXPECT_EQ(first->getParent(), parent);
}

TEST_F(NodeTest, PausedNodeStopsItsScheduleAndActionsUntilResumed) {
    struct Counter : Node {
        int ticks = 0;
        void update(float) override { ++ticks; }
    };
    auto* n = autoreleased(new Counter());
    scene()->addChild(n);
    n->scheduleUpdate();
    n->runAction(MoveBy::create(1.0f, {60, 0}));
    frames(3);
    n->pauseSchedulesAndActions();
    const Vec2 at = n->getPosition();
    frames(5);
    // The five paused frames are not made up afterwards: 3 ticks before the pause and 2 after it
    // give the 5 checked below.
    EXPECT_EQ(n->ticks, 3);
    EXPECT_EQ(n->getPosition(), at);
    n->resumeSchedulesAndActions();
    frames(2);
    EXPECT_EQ(n->ticks, 5);
    EXPECT_GT(n->getPosition().x, at.x);
}

TEST_F(NodeTest, TransformsUseAnchorScaleAndParents) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    Node* child = Node::create();
    child->setContentSize({80, 40});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setScale(2.0f);
    parent->addChild(child);
    const Rect box = child->worldBox();
    // Scaled by 2 the child measures 160 x 80, and its centre anchor stands at 110, 210 in the
    // world. Half the size back from there gives the corner 30, 170.
    EXPECT_EQ(box, Rect(30, 170, 160, 80));
    // This world point is the child's anchor. Taking off the corner and undoing the scale gives 80
    // / 2 and 40 / 2, the middle of the unscaled 80 x 40 box.
    EXPECT_EQ(child->convertToNodeSpace({110, 210}), Vec2(40, 20));
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(30, 170));
}

TEST_F(NodeTest, LayerScalesAboutItsCentreButSitsAtItsPosition) {
    Layer* layer = Layer::create();
    layer->setScale(2.0f);
    const Rect box = layer->worldBox();
    // The 640 x 960 layer doubles around its centre at 320, 480, so its corner moves to 320 - 640
    // and 480 - 960.
    EXPECT_EQ(box, Rect(-320, -480, 1280, 1920));
    layer->setScale(1.0f);
    layer->setPosition(5, 7);
    // Without scaling, the position is the lower-left corner, although scaling works from the
    // centre.
    EXPECT_EQ(layer->worldBox(), Rect(5, 7, 640, 960));
}

TEST_F(NodeTest, ClassNameIsTheDynamicTypeWithoutNamespace) {
    EXPECT_EQ(Node::create()->className(), "Node");
    EXPECT_EQ(Layer::create()->className(), "Layer");
}

}  // namespace
