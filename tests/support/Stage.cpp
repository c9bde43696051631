#include "support/Stage.h"

#include <cmath>

#include "engine/core/View.h"
#include "engine/core/RefCounted.h"

using namespace eng;

namespace testing_support {

void Stage::SetUp() {
    Director& d = Director::instance();
    d.reset();
    View::shared()->setFrameSize(640, 960);
    View::shared()->setDesignResolutionSize(640, 960, ResolutionPolicy::ExactFit);
    d.setView(View::shared());
    show(Scene::create());
}

void Stage::TearDown() {
    Director::instance().reset();
    ReleasePool::current().drain();
}

void Stage::show(Scene* scene) {
    Director::instance().replaceScene(scene);
    frames(1);
}

void Stage::frames(int n) {
    for (int i = 0; i < n; ++i) Director::instance().mainLoop();
}

void Stage::seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

void Stage::down(float x, float y) { Director::instance().touchDispatcher().touchBegan(0, {x, y}); }
void Stage::move(float x, float y) { Director::instance().touchDispatcher().touchMoved(0, {x, y}); }
void Stage::up(float x, float y) { Director::instance().touchDispatcher().touchEnded(0, {x, y}); }

void Stage::tap(float x, float y) {
    down(x, y);
    up(x, y);
}

}  // namespace testing_support
