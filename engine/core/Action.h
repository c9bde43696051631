// Actions: things a node does over time. An action is started on a target,
// stepped by the scheduler with the frame time, updated with its progress t
// from 0 to 1 and stopped when done or when its node is cleaned up.
// IntervalAction is the base that game code derives from for its own timed
// actions (override startWithTarget, update, stop and copy).
// Depends on core (RefCounted, Node).
#pragma once

#include "engine/base/RefCounted.h"

namespace eng {

class Node;

class Action : public RefCounted {
public:
    virtual void startWithTarget(Node* target);
    // Clears the target; a stopped action does nothing more.
    virtual void stop();
    virtual void step(float dt) = 0;
    virtual void update(float t);
    virtual bool isDone() const = 0;
    // A fresh action of the same kind, not started, autoreleased.
    virtual Action* copy() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return original_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* original_ = nullptr;
    int tag_ = -1;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    // The action that undoes this one, autoreleased; null when it has none.
    virtual FiniteTimeAction* reverse() const { return nullptr; }
    FiniteTimeAction* copy() const override = 0;

protected:
    float duration_ = 0.0f;
};

// Runs for its duration; update() receives the progress clamped to 0..1.
class IntervalAction : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    double elapsed_ = 0.0;
};

// Does its work once, on its first step.
class InstantAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

}  // namespace eng
