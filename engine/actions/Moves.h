// Timed changes of one property: position (absolute or relative), scale,
// opacity (in, out or to a value), and plain waiting. Moves add to whatever
// else moves the node in the same frame, so several moves (and per-frame
// code) stack.
// Depends on core/Action and core/Node.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Action.h"

namespace eng {

class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, Vec2 delta);
    bool initWithDuration(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* copy() const override;
    MoveBy* reverse() const override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    bool initWithDuration(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    MoveTo* copy() const override;
    MoveTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* copy() const override;

private:
    float endX_ = 1.0f, endY_ = 1.0f;
    float startX_ = 1.0f, startY_ = 1.0f;
};

// Opacity from 0 to 255.
class FadeIn : public IntervalAction {
public:
    static FadeIn* create(float duration);
    void update(float t) override;
    FadeIn* copy() const override;
    FiniteTimeAction* reverse() const override;
};

// Opacity from 255 to 0.
class FadeOut : public IntervalAction {
public:
    static FadeOut* create(float duration);
    void update(float t) override;
    FadeOut* copy() const override;
    FiniteTimeAction* reverse() const override;
};

// Opacity from whatever it is when the action starts to `opacity`.
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* copy() const override;

private:
    uint8_t from_ = 255;
    uint8_t to_ = 255;
};

class Delay : public IntervalAction {
public:
    static Delay* create(float duration);
    Delay* copy() const override;
    Delay* reverse() const override;
};

}  // namespace eng
