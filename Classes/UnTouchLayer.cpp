/*
 * Dims the window and claims each touch offered to it, through a swallowing registration and a
 * touch-began handler that accepts everything.
 */
#include "UnTouchLayer.h"

#include "engine/core/Director.h"
#include "engine/input/TouchDispatcher.h"

using namespace eng;

namespace {
// Opacity out of 255, so 128 is about half.
constexpr uint8_t kShade = 128;
}

UnTouchLayer* UnTouchLayer::create() { return initialized(new UnTouchLayer()); }

UnTouchLayer::~UnTouchLayer() = default;

bool UnTouchLayer::init() {
    if (!initWithColor(Color3(0, 0, 0), kShade, Director::shared().getWinSize())) return false;
    setTouchEnabled(true);
    setColor(Color3(0, 0, 0));
    setOpacity(kShade);
    return true;
}

void UnTouchLayer::registerWithTouchDispatcher() {
    Director::shared().touchDispatcher().addHandler(this, this, 0, true);
}

// True claims the touch; on false, the swallowing requested at registration would not take effect.
bool UnTouchLayer::onTouchBegan(Touch*) { return true; }

void UnTouchLayer::onTouchMoved(Touch*) {}

void UnTouchLayer::onTouchEnded(Touch*) {}
