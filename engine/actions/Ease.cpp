// Easing curves and the actions that apply them.
#include "engine/actions/Ease.h"

#include <cmath>

namespace eng {
namespace {

// Holds the easing curves and the actions that bend an inner action's progress by them. EaseAction
// starts and stops the inner action along with itself and feeds it curve(t) in place of t, while
// the subclasses choose the curve and its counterpart for reverse. kOvershoot sets how far the
// back curves swing past their ends, about a tenth of the way.
constexpr float kOvershoot = 1.70158f;

template <class E>
E* make(IntervalAction* inner) {
    auto* e = new E();
    e->initWithAction(inner);
    return autoreleased(e);
}

IntervalAction* reversedInner(IntervalAction* inner) {
    // Null if there is no inner action, or if its reverse is null or not an interval action. The
    // ease built around a null is set up with duration 0 and its update does nothing.
    return inner ? dynamic_cast<IntervalAction*>(inner->reverse()) : nullptr;
}

IntervalAction* copiedInner(IntervalAction* inner) {
    return inner ? static_cast<IntervalAction*>(inner->copy()) : nullptr;
}

}  // namespace

float easeInCurve(float t, float rate) { return std::pow(t, rate); }
float easeOutCurve(float t, float rate) { return std::pow(t, 1.0f / rate); }

float bounceOutCurve(float t) {
    // Four parabolas of equal steepness that meet at height 1, with low points at 0, 0.75, 0.9375
    // and 0.984375. For example, t = 0.5 falls in the second and gives 0.765625.
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The bounce flipped in both time and height: t = 0.5 gives 1 - 0.765625 = 0.234375.
float bounceInCurve(float t) { return 1.0f - bounceOutCurve(1.0f - t); }

// Starts at 0, peaks near 1.1 at about t = 0.58 and settles back to 1.
float backOutCurve(float t) {
    t -= 1.0f;
    return t * t * ((kOvershoot + 1.0f) * t + kOvershoot) + 1.0f;
}

// Dips to about -0.1 near t = 0.42, so the inner action receives progress below 0.
float backInCurve(float t) { return t * t * ((kOvershoot + 1.0f) * t - kOvershoot); }

float backInOutCurve(float t) {
    // Each half is drawn at half height, so the larger constant is needed to keep the swing at
    // about 0.1.
    const float o = kOvershoot * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return (t * t * ((o + 1.0f) * t - o)) / 2.0f;
    t -= 2.0f;
    return (t * t * ((o + 1.0f) * t + o)) / 2.0f + 1.0f;
}

bool EaseAction::initWithAction(IntervalAction* inner) {
    inner_ = inner;
    IntervalAction::initWithDuration(inner ? inner->getDuration() : 0.0f);
    return true;
}

void EaseAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseAction::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    IntervalAction::stop();
}

void EaseAction::update(float t) {
    // The exact 1 makes the inner action land on its final value whatever rounding the curve has.
    if (inner_ && target_) inner_->update(t >= 1.0f ? 1.0f : curve(t));
}

EaseIn* EaseIn::create(IntervalAction* inner, float rate) {
    auto* e = make<EaseIn>(inner);
    e->rate_ = rate;
    return e;
}
EaseIn* EaseIn::copy() const { return create(copiedInner(inner_.get()), rate_); }
// Rate 2 reverses to rate 0.5, whose curve is the same as easing out at rate 2.
FiniteTimeAction* EaseIn::reverse() const { return EaseIn::create(reversedInner(inner_.get()), 1.0f / rate_); }

EaseOut* EaseOut::create(IntervalAction* inner, float rate) {
    auto* e = make<EaseOut>(inner);
    e->rate_ = rate;
    return e;
}
EaseOut* EaseOut::copy() const { return create(copiedInner(inner_.get()), rate_); }
FiniteTimeAction* EaseOut::reverse() const { return EaseOut::create(reversedInner(inner_.get()), 1.0f / rate_); }

BounceOut* BounceOut::create(IntervalAction* inner) { return make<BounceOut>(inner); }
BounceOut* BounceOut::copy() const { return create(copiedInner(inner_.get())); }
// Swapping out for in mirrors the curve exactly, because bounceInCurve(t) is 1 - bounceOutCurve(1
// - t). The back pair is swapped for the same reason.
FiniteTimeAction* BounceOut::reverse() const { return BounceIn::create(reversedInner(inner_.get())); }

BounceIn* BounceIn::create(IntervalAction* inner) { return make<BounceIn>(inner); }
BounceIn* BounceIn::copy() const { return create(copiedInner(inner_.get())); }
FiniteTimeAction* BounceIn::reverse() const { return BounceOut::create(reversedInner(inner_.get())); }

BackOut* BackOut::create(IntervalAction* inner) { return make<BackOut>(inner); }
BackOut* BackOut::copy() const { return create(copiedInner(inner_.get())); }
FiniteTimeAction* BackOut::reverse() const { return BackIn::create(reversedInner(inner_.get())); }

BackIn* BackIn::create(IntervalAction* inner) { return make<BackIn>(inner); }
BackIn* BackIn::copy() const { return create(copiedInner(inner_.get())); }
FiniteTimeAction* BackIn::reverse() const { return BackOut::create(reversedInner(inner_.get())); }

BackInOut* BackInOut::create(IntervalAction* inner) { return make<BackInOut>(inner); }
BackInOut* BackInOut::copy() const { return create(copiedInner(inner_.get())); }
// This curve is its own mirror, with the value at 1 - t being 1 minus the value at t, so no
// counterpart type is needed.
FiniteTimeAction* BackInOut::reverse() const { return BackInOut::create(reversedInner(inner_.get())); }

}  // namespace eng
