/*
 * Centres one sprite on the window when the layer is initialised; it neither scales the picture
 * nor touches it again, so the image's own size decides what it covers.
 */
#include "BackgroundLayer.h"

#include "engine/Engine.h"

using namespace eng;

BackgroundLayer* BackgroundLayer::create() {
    return initialized(new BackgroundLayer());
}

bool BackgroundLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::shared().getWinSize();
    Sprite* background = Sprite::createWithSpriteFrameName("com_bg_1.png");
    background->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(background);
    return true;
}
