// Sequences and repeats.
#include "engine/actions/Composite.h"

#include <cmath>

namespace eng {
namespace {
// Drives child actions from one parent clock. Sequence turns its progress into seconds and walks
// its steps in order, Repeat turns progress into a number of finished rounds, and RepeatForever
// steps its inner action directly and restarts it when done. After a child's update the code looks
// at target_ again, since the child may have stopped the parent. The tolerance counts seconds in
// Sequence and rounds in Repeat, and absorbs rounding at the boundaries.
constexpr double kStepTolerance = 1e-6;
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> steps) {
    return create(std::vector<FiniteTimeAction*>(steps));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& steps) {
    auto* s = new Sequence();
    s->initWithSteps(steps);
    return autoreleased(s);
}

bool Sequence::initWithSteps(const std::vector<FiniteTimeAction*>& steps) {
    double total = 0.0;
    for (FiniteTimeAction* a : steps) {
        if (!a) continue;
        steps_.emplace_back(a);
        // Start time of the step in seconds: steps of 1, 0 and 2 seconds start at 0, 1 and 1, with
        // a total of 3.
        starts_.push_back(total);
        total += a->getDuration();
    }
    IntervalAction::initWithDuration(static_cast<float>(total));
    return true;
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    const double now = t * static_cast<double>(duration_);
    // One call can finish several steps, so a long frame skips none of them: each is started,
    // brought to 1 and stopped in order.
    while (target_ && current_ < steps_.size()) {
        FiniteTimeAction* step = steps_[current_].get();
        if (!currentStarted_) {
            step->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double length = step->getDuration();
        const double end = starts_[current_] + length;
        // With steps of 1 and 3 seconds, t = 0.5 gives now = 2: the first step is finished and the
        // second gets (2 - 1) / 3 = 0.33. At t = 1 the remaining steps are finished whatever the
        // rounding.
        if (t < 1.0f && now + kStepTolerance < end) {
            const double local = length > 0 ? (now - starts_[current_]) / length : 1.0;
            step->update(static_cast<float>(local < 0 ? 0 : local));
            return;
        }
        // Keep the step alive: finishing it may stop and release this sequence.
        Ref<FiniteTimeAction> keep(step);
        step->update(1.0f);
        // The sequence was stopped from inside the step. currentStarted_ was still set then, so
        // Sequence::stop has stopped the step already.
        if (!target_) return;
        step->stop();
        ++current_;
        currentStarted_ = false;
    }
}

void Sequence::stop() {
    if (currentStarted_ && current_ < steps_.size()) {
        steps_[current_]->stop();
        currentStarted_ = false;
    }
    IntervalAction::stop();
}

Sequence* Sequence::copy() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& s : steps_) copies.push_back(s->copy());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // One step without a reverse, such as a MoveTo, makes the whole sequence irreversible, so
        // callers must expect null.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    r->initWithAction(action, times);
    return autoreleased(r);
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    inner_ = action;
    times_ = times;
    IntervalAction::initWithDuration(action ? action->getDuration() * static_cast<float>(times) : 0.0f);
    return true;
}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    completed_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    if (!inner_ || times_ == 0) return;
    const double progress = static_cast<double>(t) * times_;
    // With times_ = 4, t = 0.6 gives progress 2.4, so 2 rounds are due and the third gets 0.4
    // below. At t = 1 all rounds are due, whatever the rounding.
    const unsigned due = t >= 1.0f ? times_ : static_cast<unsigned>(std::floor(progress + kStepTolerance));
    Ref<Repeat> keep(this);
    while (target_ && completed_ < due && completed_ < times_) {
        inner_->update(1.0f);
        if (!target_) return;
        inner_->stop();
        ++completed_;
        // After the last round inner_ stays stopped, which is why stop() tests completed_ before
        // touching it.
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    if (target_ && completed_ < times_) {
        // The tolerance can finish a round slightly early, leaving progress just under completed_;
        // the clamp keeps that from becoming a negative value.
        double local = progress - completed_;
        inner_->update(static_cast<float>(local < 0 ? 0 : local));
    }
}

void Repeat::stop() {
    if (inner_ && completed_ < times_ && inner_->getTarget()) inner_->stop();
    IntervalAction::stop();
}

Repeat* Repeat::copy() const { return create(inner_ ? inner_->copy() : nullptr, times_); }

RepeatForever* RepeatForever::create(IntervalAction* action) {
    auto* r = new RepeatForever();
    r->inner_ = action;
    return autoreleased(r);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    Ref<RepeatForever> keep(this);
    inner_->step(dt);
    if (!target_) return;
    if (inner_->isDone()) {
        // Time past the end is carried into the next round so that loops do not drift: an inner
        // action of 0.5 seconds at 0.53 restarts and is stepped by 0.03.
        const double overshoot = inner_->getElapsed() - inner_->getDuration();
        inner_->startWithTarget(target_);
        inner_->step(0.0f);
        if (overshoot > 0 && target_) inner_->step(static_cast<float>(overshoot));
    }
}

void RepeatForever::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    Action::stop();
}

RepeatForever* RepeatForever::copy() const {
    return create(inner_ ? static_cast<IntervalAction*>(inner_->copy()) : nullptr);
}

}  // namespace eng
