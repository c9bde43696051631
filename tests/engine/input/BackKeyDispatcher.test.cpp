/*
 * Checks who hears the back key when dispatchBack() is called on the Director's shared dispatcher.
 * Layers join by enabling the key and being on stage, and the newest of them hears each press
 * alone. BackCounter counts the presses it receives, so each test reads the outcome from its
 * counters. The last test covers a handler that gives up its last reference in the middle of its
 * own callback.
 */
#include "engine/input/BackKeyDispatcher.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "support/Stage.h"

using namespace eng;

namespace {

class BackKeyTest : public testing_support::Stage {};

struct BackCounter : Layer {
    int backs = 0;
    static BackCounter* make() {
        auto* l = new BackCounter();
        l->init();
        return autoreleased(l);
    }
    void keyBackClicked() override { ++backs; }
};

TEST_F(BackKeyTest, OnlyLayersOnStageThatEnabledKeysHearTheBackKey) {
    BackCounter* listening = BackCounter::make();
    BackCounter* deaf = BackCounter::make();
    listening->setBackKeyEnabled(true);
    scene()->addChild(listening);
    scene()->addChild(deaf);
    Director::shared().backKeyDispatcher().dispatchBack();
    EXPECT_EQ(listening->backs, 1);
    EXPECT_EQ(deaf->backs, 0);

    // Once the layer has left the scene, this reference keeps it alive so that its counter can
    // still be read below.
    Ref<BackCounter> keep(listening);
    listening->removeFromParent(true);
    Director::shared().backKeyDispatcher().dispatchBack();
    EXPECT_EQ(listening->backs, 1);
}

TEST_F(BackKeyTest, OnlyTheNewestHandlerHearsTheKeyAndTheOneBelowHearsItOnceThatGoes) {
    // Both layers enable the key before they are on stage, so it is the order of the addChild
    // calls that makes top the newest.
    BackCounter* below = BackCounter::make();
    BackCounter* top = BackCounter::make();
    below->setBackKeyEnabled(true);
    top->setBackKeyEnabled(true);
    scene()->addChild(below);
    scene()->addChild(top);
    Director::shared().backKeyDispatcher().dispatchBack();
    EXPECT_EQ(top->backs, 1);
    EXPECT_EQ(below->backs, 0);

    top->removeFromParent(true);
    Director::shared().backKeyDispatcher().dispatchBack();
    EXPECT_EQ(below->backs, 1);
}

TEST_F(BackKeyTest, AHandlerThatRemovesItselfLivesUntilItReturns) {
    struct SelfCloser : BackCounter {
        bool* finished = nullptr;
        void keyBackClicked() override {
            removeFromParent(true);  // the scene held the only reference
            // This touches a member after the scene has let go of the node, so the dispatcher must
            // hold a reference of its own until the callback returns.
            BackCounter::keyBackClicked();
            *finished = true;
        }
    };
    bool finished = false;
    // Made with plain new and not autoreleased, because a reference waiting in the pool would keep
    // the node alive and hide the case under test.
    auto* closer = new SelfCloser();
    closer->init();
    closer->finished = &finished;
    closer->setBackKeyEnabled(true);
    scene()->addChild(closer);
    closer->release();  // the scene's reference is the only one
    Director::shared().backKeyDispatcher().dispatchBack();
    // The flag lives in the test and not in the node, since closer may already be freed by now.
    EXPECT_TRUE(finished);
    EXPECT_FALSE(Director::shared().backKeyDispatcher().has(closer));
}

}  // namespace
