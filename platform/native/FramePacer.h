// FramePacer: how many fixed steps a frame owes, from a steady clock. The
// game advances by a fixed step (1/60 s) whatever the screen's refresh
// rate: a frame that comes before the next step is due only draws, a late
// one catches up. After a stall (a slow frame, the debugger, a busy phone)
// it catches up at most kMaxStepsPerFrame and lets the rest of the time go,
// so the game slows down rather than racing through seconds of play at once.
// Depends on nothing but the standard language.
#pragma once

#include <cstdint>

class FramePacer {
public:
    static constexpr int kMaxStepsPerFrame = 5;

    explicit FramePacer(double stepSeconds = 1.0 / 60.0) : stepSeconds_(stepSeconds) {}

    // Steps owed at `now` (seconds on a steady clock); they count as taken.
    // The first frame after a restart owes one step.
    int stepsDue(double now);
    // Seconds from `now` until the next step is due (0 when it is).
    double secondsToNextStep(double now) const;
    // Time before the next frame is not owed (after the game was stopped).
    void restart() { started_ = false; }
    void setStepSeconds(double seconds);
    double stepSeconds() const { return stepSeconds_; }

private:
    // Whole steps from the origin to `now`, within a hair of the step so a
    // clock read at exact multiples of it never loses one to rounding.
    int64_t stepsSinceOrigin(double now) const;

    double stepSeconds_;
    double origin_ = 0.0;
    int64_t taken_ = 0;
    bool started_ = false;
};
