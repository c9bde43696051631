// Action bases: start, stop and the stepping of timed and instant actions.
#include "engine/core/Action.h"

namespace eng {
namespace {
// Frame times add up in floating point: an action is over once it is
// within this much of its duration.
constexpr double kEndTolerance = 1e-6;
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
    original_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::update(float) {}

bool IntervalAction::initWithDuration(float duration) {
    duration_ = duration > 0.0f ? duration : 0.0f;
    elapsed_ = 0.0;
    return true;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

void IntervalAction::step(float dt) {
    elapsed_ += dt;
    if (elapsed_ < 0.0) elapsed_ = 0.0;
    float t = 1.0f;
    if (duration_ > 0.0f && !isDone()) {
        t = static_cast<float>(elapsed_ / duration_);
        if (t > 1.0f) t = 1.0f;
    }
    update(t);
}

bool IntervalAction::isDone() const { return elapsed_ + kEndTolerance >= duration_; }

void InstantAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace eng
