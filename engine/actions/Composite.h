// Actions made of actions: a sequence runs its steps one after the other
// (an instant step such as a call-back runs once, when every step before it
// has finished), a repeat runs one action n times, repeat-forever until it
// is stopped. A step may stop the whole action (for example by removing
// the node); the composite then does nothing more.
// Depends on core/Action.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/Action.h"

namespace eng {

class Sequence : public IntervalAction {
public:
    // Null entries are skipped.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> steps);
    static Sequence* create(const std::vector<FiniteTimeAction*>& steps);
    bool initWithSteps(const std::vector<FiniteTimeAction*>& steps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Sequence* copy() const override;
    Sequence* reverse() const override;

private:
    std::vector<Ref<FiniteTimeAction>> steps_;
    std::vector<double> starts_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

class Repeat : public IntervalAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool initWithAction(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Repeat* copy() const override;

private:
    Ref<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(IntervalAction* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    RepeatForever* copy() const override;

private:
    Ref<IntervalAction> inner_;
};

}  // namespace eng
