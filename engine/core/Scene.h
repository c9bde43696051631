// Scene and layers: the roots and full-screen groups of the node tree.
// A Layer is also a touch handler and a back-key handler; with touch input
// enabled it registers itself while it is on stage (by default at priority
// 0, not swallowing; override registerWithTouchDispatcher to change that).
// Depends on core/Node, input.
#pragma once

#include "engine/core/Node.h"
#include "engine/input/BackKeyDispatcher.h"
#include "engine/input/Touch.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

class Layer : public Node, public TouchHandler, public BackKeyHandler {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Registers this layer with the touch dispatcher; called on stage.
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();
    // A paused layer takes no touches.
    bool touchesPaused() const override { return isPaused(); }
    unsigned long touchPauseCount() const override { return pauseCount(); }

    void setBackKeyEnabled(bool enabled);
    bool isBackKeyEnabled() const { return backKeyEnabled_; }

    void onEnter() override;
    void onExit() override;

private:
    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
};

// A layer filled with one colour.
class ColorLayer : public Layer {
public:
    static ColorLayer* create(Color3 color, uint8_t opacity);
    static ColorLayer* create(Color3 color, uint8_t opacity, Size size);
    bool initWithColor(Color3 color, uint8_t opacity, Size size);
    bool initWithColor(Color3 color, uint8_t opacity);
    void draw(Renderer& renderer, const Affine& transform) override;
};

}  // namespace eng
