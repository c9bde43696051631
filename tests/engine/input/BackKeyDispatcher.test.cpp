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
    Director::instance().backKeyDispatcher().dispatchBack();
    EXPECT_EQ(listening->backs, 1);
    EXPECT_EQ(deaf->backs, 0);

    Ref<BackCounter> keep(listening);
    listening->removeFromParent(true);
    Director::instance().backKeyDispatcher().dispatchBack();
    EXPECT_EQ(listening->backs, 1);
}

TEST_F(BackKeyTest, AHandlerMayRemoveAnotherWhileTheKeyIsDelivered) {
    struct Closer : BackCounter {
        Node* other = nullptr;
        void keyBackClicked() override {
            BackCounter::keyBackClicked();
            if (other) other->removeFromParent(true);
        }
    };
    auto* first = autoreleased(new Closer());
    first->init();
    BackCounter* second = BackCounter::make();
    first->other = second;
    first->setBackKeyEnabled(true);
    second->setBackKeyEnabled(true);
    scene()->addChild(first);
    scene()->addChild(second);
    Director::instance().backKeyDispatcher().dispatchBack();
    frames(1);  // the second layer is gone; it must not be called
    EXPECT_EQ(first->backs, 1);
}

}  // namespace
