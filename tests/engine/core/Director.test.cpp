/*
 * Checks how the director changes scenes, ends, stops, carries an overlay and runs queued tasks,
 * and how a view maps frame pixels to design units. The director tests ask for a change, step the
 * loop with frames() and read the result, because a replacement or a queued task waits for the
 * next step. Scenes that log their stage hooks make the order of events comparable. The view tests
 * need no stage and work on a View of their own.
 */
#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include "engine/actions/CallBack.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Moves.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "support/Stage.h"

using namespace eng;

namespace {

class DirectorTest : public testing_support::Stage {
protected:
    // Outlives the scenes, which the fixture lets go only after the test.
    std::vector<std::string> log;
};

// Logs each stage hook after the base class has handled it. The log pointer must be set before the
// scene enters, since the hooks use it unchecked.
struct HookScene : Scene {
    std::vector<std::string>* log = nullptr;
    std::string name;
    static HookScene* make(std::vector<std::string>* log, std::string name) {
        auto* s = new HookScene();
        s->init();
        s->log = log;
        s->name = std::move(name);
        return autoreleased(s);
    }
    void onEnter() override {
        Scene::onEnter();
        log->push_back(name + " enter");
    }
    void onEntryFinished() override {
        Scene::onEntryFinished();
        log->push_back(name + " entered");
    }
    void onExit() override {
        Scene::onExit();
        log->push_back(name + " exit");
    }
};

TEST_F(DirectorTest, ReplacementTakesEffectAtTheNextFrame) {
    show(HookScene::make(&log, "a"));
    Scene* b = HookScene::make(&log, "b");
    Director::shared().replaceScene(b);
    EXPECT_NE(Director::shared().getRunningScene(), b);
    frames(1);
    EXPECT_EQ(Director::shared().getRunningScene(), b);
    // The first two entries come from show(). The old scene leaves before the new one enters, all
    // within a single frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a entered", "a exit", "b enter", "b entered"}));
}

TEST_F(DirectorTest, StoppedLoopAdvancesNothing) {
    const uint64_t before = Director::shared().getFrameCount();
    Director::shared().stopAnimation();
    frames(10);
    // Ten passes of the stopped loop count as no frames at all; the count resumes from where it
    // stood.
    EXPECT_EQ(Director::shared().getFrameCount(), before);
    Director::shared().startAnimation();
    frames(1);
    EXPECT_EQ(Director::shared().getFrameCount(), before + 1);
}

TEST_F(DirectorTest, EndLetsTheSceneGo) {
    show(HookScene::make(&log, "a"));
    Director::shared().end();
    frames(1);
    EXPECT_TRUE(Director::shared().hasEnded());
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
    EXPECT_EQ(log.back(), "a exit");
}

// A node whose running action calls it back: the action retains the node, so
// only a clean-up of its scene lets it go.
struct CalledBack : Node {
    bool* gone = nullptr;
    // Writes through the pointer unchecked, so gone must be set before the node can die.
    ~CalledBack() override { *gone = true; }
    void tick(Node*) {}
};

// Two taps in one frame once replaced a scene that never ran, and it leaked.
TEST_F(DirectorTest, RegressionASceneReplacedBeforeItRanIsCleanedUpAndFreed) {
    bool gone = false;
    {
        Scene* skipped = HookScene::make(&log, "skipped");
        auto* node = autoreleased(new CalledBack());
        node->gone = &gone;
        // The five-second delay is far from over after the one frame stepped below. The sequence
        // can therefore not finish and free the node by itself.
        node->runAction(Sequence::create({Delay::create(5), CallWithNode::create(node, &CalledBack::tick)}));
        skipped->addChild(node);
        Director::shared().replaceScene(skipped);
        Director::shared().replaceScene(skipped);  // the same scene again changes nothing
        // Takes the place of the scene still waiting. That one never entered, so neither an enter
        // nor an exit of it may appear in the log.
        Director::shared().replaceScene(HookScene::make(&log, "shown"));
    }
    frames(1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(log, (std::vector<std::string>{"shown enter", "shown entered"}));
}

TEST_F(DirectorTest, TheOverlayStaysOnStageAcrossSceneChangesUntilTakenOff) {
    show(HookScene::make(&log, "a"));
    // This reference keeps the layer alive after the director lets it go, so its state can still
    // be checked.
    Ref<Layer> overlay(Layer::create());
    Director::shared().setOverlay(overlay.get());
    EXPECT_TRUE(overlay->isRunning());
    Director::shared().replaceScene(HookScene::make(&log, "b"));
    frames(1);
    EXPECT_EQ(Director::shared().getOverlay(), overlay.get());
    EXPECT_TRUE(overlay->isRunning());
    Director::shared().setOverlay(nullptr);
    EXPECT_FALSE(overlay->isRunning());
    EXPECT_EQ(Director::shared().getOverlay(), nullptr);
}

TEST_F(DirectorTest, AQueuedTaskRunsAtTheStartOfTheNextStepAndOneItQueuesAtTheStepAfter) {
    std::vector<std::string> runs;
    auto& d = Director::shared();
    d.callNextFrame([&] {
        runs.push_back("first");
        // Queued while the first task is running, so it must wait for the following step.
        // Otherwise a task that requeues itself would keep one step from ending.
        d.callNextFrame([&] { runs.push_back("second"); });
    });
    EXPECT_TRUE(runs.empty()) << "never inside the call that queued it";
    frames(1);
    EXPECT_EQ(runs, (std::vector<std::string>{"first"}));
    frames(1);
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(d.queuedTaskCount(), 0u);
}

TEST(View, ExactFitScalesAxesIndependently) {
    View view;
    view.setDesignResolutionSize(640, 960, ResolutionPolicy::ExactFit);
    view.setFrameSize(1280, 960);
    EXPECT_FLOAT_EQ(view.getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(view.getScaleY(), 1.0f);
    // Frame pixels count from the top-left, design units from the bottom-left.
    EXPECT_EQ(view.frameToDesign({1280, 0}), Vec2(640, 960));
    // The x is 640 / 2 = 320, and the y is counted from the other edge: (960 - 480) / 1 = 480.
    EXPECT_EQ(view.frameToDesign({640, 480}), Vec2(320, 480));
}

TEST(View, APictureAreaTakesTheDesignAndTheTouchesUntilTheFrameChanges) {
    View view;
    view.setDesignResolutionSize(640, 960, ResolutionPolicy::ExactFit);
    view.setFrameSize(800, 600);
    view.setPictureArea(Rect(200, 0, 400, 600));  // bars of 200 left and right
    // The scale comes from the area and not from the frame: 400 / 640 and 600 / 960 are both
    // 0.625.
    EXPECT_FLOAT_EQ(view.getScaleX(), 0.625f);
    EXPECT_FLOAT_EQ(view.getScaleY(), 0.625f);
    EXPECT_EQ(view.frameToDesign({200, 0}), Vec2(0, 960));
    EXPECT_EQ(view.frameToDesign({600, 600}), Vec2(640, 0));
    // The area's left edge is design x 0, so this gives (100 - 200) / 0.625 = -160. Touches
    // outside are not clamped to the edge.
    EXPECT_LT(view.frameToDesign({100, 300}).x, 0.0f) << "a touch on a bar is off the design area";
    view.setFrameSize(640, 960);
    // Setting a frame size drops the earlier area and uses the whole frame again.
    EXPECT_EQ(view.getPictureArea(), Rect(0, 0, 640, 960));
    EXPECT_EQ(view.frameToDesign({640, 0}), Vec2(640, 960));
}

}  // namespace
