// Scene, Layer and ColorLayer.
#include "engine/core/Scene.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
// The flag puts the bottom-left corner at the position, while the centred anchor makes scaling
// work about the middle of the screen.
void makeFullScreen(Node* node) {
    node->setIgnoresAnchorForPosition(true);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setContentSize(Director::shared().getWinSize());
}
}  // namespace

Scene* Scene::create() { return initialized(new Scene()); }

bool Scene::init() {
    makeFullScreen(this);
    return true;
}

Layer* Layer::create() { return initialized(new Layer()); }

Layer::~Layer() {
    // Removed from both dispatchers whatever the flags say, so neither keeps a handler that no
    // longer exists.
    Director& d = Director::shared();
    d.touchDispatcher().removeHandler(this);
    d.backKeyDispatcher().remove(this);
}

bool Layer::init() {
    makeFullScreen(this);
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Off stage only the flag changes; onEnter reads it and registers then.
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterFromTouchDispatcher();
    }
}

void Layer::registerWithTouchDispatcher() { Director::shared().touchDispatcher().addHandler(this, this, 0, false); }

void Layer::unregisterFromTouchDispatcher() { Director::shared().touchDispatcher().removeHandler(this); }

void Layer::setBackKeyEnabled(bool enabled) {
    if (backKeyEnabled_ == enabled) return;
    backKeyEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        Director::shared().backKeyDispatcher().add(this, this);
    } else {
        Director::shared().backKeyDispatcher().remove(this);
    }
}

void Layer::onEnter() {
    // Registers before Node::onEnter reaches the children, so a layer comes ahead of the layers
    // inside it in order of registration.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (backKeyEnabled_) Director::shared().backKeyDispatcher().add(this, this);
    Node::onEnter();
}

void Layer::onExit() {
    // The flags stay set, so entering the stage again registers the layer again.
    if (touchEnabled_) unregisterFromTouchDispatcher();
    if (backKeyEnabled_) Director::shared().backKeyDispatcher().remove(this);
    Node::onExit();
}

ColorLayer* ColorLayer::create(Color3 color, uint8_t opacity) {
    return create(color, opacity, Director::shared().getWinSize());
}

ColorLayer* ColorLayer::create(Color3 color, uint8_t opacity, Size size) {
    ColorLayer* l = new ColorLayer();
    if (!l->initWithColor(color, opacity, size)) {
        // Deleted directly, as the layer has not been given to the release pool yet.
        delete l;
        return nullptr;
    }
    return autoreleased(l);
}

bool ColorLayer::initWithColor(Color3 color, uint8_t opacity) {
    return initWithColor(color, opacity, Director::shared().getWinSize());
}

bool ColorLayer::initWithColor(Color3 color, uint8_t opacity, Size size) {
    if (!Layer::init()) return false;
    setColor(color);
    setOpacity(opacity);
    // Must follow Layer::init, which sets the full window size. The centred anchor stays, so a
    // 200x100 layer scales about (100, 50).
    setContentSize(size);
    return true;
}

void ColorLayer::draw(Renderer& renderer, const Affine& transform) {
    // Drawn by visit between the children with negative z-order and the rest, so the fill covers
    // the former.
    renderer.fillRect(transform, getContentSize(), getColor(), getOpacity());
}

}  // namespace eng
