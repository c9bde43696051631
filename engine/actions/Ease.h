// Eases: wrap a timed action and bend its progress by a curve. The curves
// are plain functions of t in 0..1 so they can be checked on their own.
// Depends on core/Action.
#pragma once

#include "engine/core/Action.h"

namespace eng {

// Gives each curve both as a free function and as an action type. Progress goes from
// EaseAction::update through the virtual curve, which the subclasses forward to one of these
// functions, and on to the inner action. An ease holds a reference to its inner action and drives
// its start, updates and stop. Copying or reversing an ease builds a new one around a copied or
// reversed inner action, so the two share no running state.
float easeInCurve(float t, float rate);   // t^rate
float easeOutCurve(float t, float rate);  // t^(1/rate)
float bounceOutCurve(float t);
float bounceInCurve(float t);
float backOutCurve(float t);
float backInCurve(float t);
float backInOutCurve(float t);

class EaseAction : public IntervalAction {
public:
    // Takes the inner action's duration at this moment; a later change to it does not reach the
    // ease.
    bool initWithAction(IntervalAction* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    IntervalAction* getInner() const { return inner_.get(); }

protected:
    // Called only for t below 1, as update passes the final 1 itself. The result may lie outside
    // 0..1.
    virtual float curve(float t) const = 0;
    // May be null; update, startWithTarget and stop then skip it.
    Ref<IntervalAction> inner_;
};

// A rate above 1 starts slowly: at rate 2, t = 0.5 gives 0.25. Rate 1 leaves the progress
// unchanged.
class EaseIn : public EaseAction {
public:
    static EaseIn* create(IntervalAction* inner, float rate);
    EaseIn* copy() const override;
    FiniteTimeAction* reverse() const override;

protected:
    float curve(float t) const override { return easeInCurve(t, rate_); }

private:
    // Must not be 0, as reverse takes its inverse.
    float rate_ = 1.0f;
};

// A rate above 1 starts fast: at rate 2, t = 0.25 gives 0.5.
class EaseOut : public EaseAction {
public:
    static EaseOut* create(IntervalAction* inner, float rate);
    EaseOut* copy() const override;
    // The reversed inner action eased out at the inverse rate.
    FiniteTimeAction* reverse() const override;

protected:
    float curve(float t) const override { return easeOutCurve(t, rate_); }

private:
    // Must not be 0, as both the curve and reverse divide by it.
    float rate_ = 1.0f;
};

// Reaches the end value first at about t = 0.36, then falls back three times, less each time.
class BounceOut : public EaseAction {
public:
    static BounceOut* create(IntervalAction* inner);
    BounceOut* copy() const override;
    FiniteTimeAction* reverse() const override;

protected:
    float curve(float t) const override { return bounceOutCurve(t); }
};

class BounceIn : public EaseAction {
public:
    static BounceIn* create(IntervalAction* inner);
    BounceIn* copy() const override;
    FiniteTimeAction* reverse() const override;

protected:
    float curve(float t) const override { return bounceInCurve(t); }
};

class BackOut : public EaseAction {
public:
    static BackOut* create(IntervalAction* inner);
    BackOut* copy() const override;
    FiniteTimeAction* reverse() const override;

protected:
    float curve(float t) const override { return backOutCurve(t); }
};

class BackIn : public EaseAction {
public:
    static BackIn* create(IntervalAction* inner);
    BackIn* copy() const override;
    FiniteTimeAction* reverse() const override;

protected:
    float curve(float t) const override { return backInCurve(t); }
};

// Swings below 0 in the first half and above 1 in the second, passing 0.5 at the middle.
class BackInOut : public EaseAction {
public:
    static BackInOut* create(IntervalAction* inner);
    BackInOut* copy() const override;
    FiniteTimeAction* reverse() const override;

protected:
    float curve(float t) const override { return backInOutCurve(t); }
};

}  // namespace eng
