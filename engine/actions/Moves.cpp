// Moves, scaling, fades and delays.
#include "engine/actions/Moves.h"

#include "engine/core/Node.h"

namespace eng {

// Interpolates one node property from a start value to an end value. create stores the settings,
// startWithTarget reads the node's current state where the start value depends on it, and update
// writes the value for t. MoveTo reuses MoveBy's update and only works out its delta at the start.
// Copies carry the settings, not the progress. Delay changes nothing and just takes up time.
MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration, delta);
    return autoreleased(a);
}

bool MoveBy::initWithDuration(float duration, Vec2 delta) {
    IntervalAction::initWithDuration(duration);
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last step moves our path too.
    const Vec2 current = target_->getPosition();
    // Say the path runs from 0 to 100 and we left the node at 50. If other code pushes it to 60,
    // start_ becomes 10, and t = 0.6 then sets 70, not 60.
    start_ = start_ + (current - previous_);
    const Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    // Must be the position just set, or the next update would take our own step for someone else's
    // move.
    previous_ = next;
}

MoveBy* MoveBy::copy() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, {-delta_.x, -delta_.y}); }

MoveTo* MoveTo::create(float duration, Vec2 position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration, position);
    return autoreleased(a);
}

bool MoveTo::initWithDuration(float duration, Vec2 position) {
    // The delta stays zero for now, because the distance is known only once there is a node to
    // measure from.
    MoveBy::initWithDuration(duration, {});
    end_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Measured at the start, so a MoveTo in a sequence sets off from where the earlier steps left
    // the node. Movement by others during the run shifts the end point too.
    delta_ = end_ - target->getPosition();
}

MoveTo* MoveTo::copy() const { return create(duration_, end_); }

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration, scaleX, scaleY);
    return autoreleased(a);
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    IntervalAction::initWithDuration(duration);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Written from the stored start and end, so unlike with moves, scale changes made by others
    // during the run are overwritten.
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleTo* ScaleTo::copy() const { return create(duration_, endX_, endY_); }

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    return autoreleased(a);
}

void FadeIn::update(float t) {
    // The cast cuts off the fraction, so t = 0.5 gives 127. t must lie in 0..1 for the value to
    // fit the byte.
    if (target_) target_->setOpacity(static_cast<uint8_t>(255.0f * t));
}

FadeIn* FadeIn::copy() const { return create(duration_); }
// The ends are fixed at 0 and 255, so the opposite fade needs nothing but the duration.
FiniteTimeAction* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    return autoreleased(a);
}

void FadeOut::update(float t) {
    if (target_) target_->setOpacity(static_cast<uint8_t>(255.0f * (1.0f - t)));
}

FadeOut* FadeOut::copy() const { return create(duration_); }
FiniteTimeAction* FadeOut::reverse() const { return FadeIn::create(duration_); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return autoreleased(a);
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    const float value = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
    // Adding 0.5 rounds to the nearest step: from 0 to 255 at t = 0.5 gives 128. The subtraction
    // above is done in float so that fading down works as well.
    target_->setOpacity(static_cast<uint8_t>(value + 0.5f));
}

// from_ is left out, since the copy reads it from its own node when started.
FadeTo* FadeTo::copy() const { return create(duration_, to_); }

Delay* Delay::create(float duration) {
    auto* a = new Delay();
    a->initWithDuration(duration);
    return autoreleased(a);
}

Delay* Delay::copy() const { return create(duration_); }
Delay* Delay::reverse() const { return create(duration_); }

}  // namespace eng
