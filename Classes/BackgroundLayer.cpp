/*
 * Puts one picture from the sprite atlas at the middle of the window, placed once from the size
 * the director reports while init runs, and leaves its scale alone.
 */
#include "BackgroundLayer.h"

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

using namespace eng;

BackgroundLayer* BackgroundLayer::create() { return initialized(new BackgroundLayer()); }

bool BackgroundLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::shared().getWinSize();
    Sprite* background = Sprite::createWithSpriteFrameName("com_bg_1.png");
    background->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(background);
    return true;
}
