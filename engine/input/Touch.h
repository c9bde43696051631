// Touch: one finger on the screen, in design units, and the interface of
// objects that handle touches.
// Depends on base/Geometry.
#pragma once

#include "engine/base/Geometry.h"

namespace eng {

class Touch {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    // True claims the touch: its moves and its end come to this handler.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // While true, no touch is offered to the handler.
    virtual bool touchesPaused() const { return false; }
    // Changes each time the handler is paused: a change while a finger is
    // down ends that touch for it as cancelled.
    virtual unsigned long touchPauseCount() const { return 0; }
};

}  // namespace eng
