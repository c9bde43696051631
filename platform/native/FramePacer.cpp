#include "FramePacer.h"

#include <cmath>

namespace {

// A clock read at n steps may come out a rounding error short of n.
constexpr double kRoundingSlack = 1e-6;

}  // namespace

int64_t FramePacer::stepsSinceOrigin(double now) const {
    return static_cast<int64_t>(std::floor((now - origin_) / stepSeconds_ + kRoundingSlack));
}

int FramePacer::stepsDue(double now) {
    if (!started_) {
        started_ = true;
        origin_ = now;
        taken_ = 1;
        return 1;
    }
    const int64_t due = stepsSinceOrigin(now) + 1 - taken_;
    if (due <= 0) return 0;
    if (due > kMaxStepsPerFrame) {
        // The time beyond the catch-up is let go: the origin moves on with it.
        origin_ += static_cast<double>(due - kMaxStepsPerFrame) * stepSeconds_;
    }
    const int steps = due > kMaxStepsPerFrame ? kMaxStepsPerFrame : static_cast<int>(due);
    taken_ += steps;
    return steps;
}

double FramePacer::secondsToNextStep(double now) const {
    if (!started_) return 0.0;
    const double next = origin_ + static_cast<double>(taken_) * stepSeconds_;
    return next > now ? next - now : 0.0;
}

void FramePacer::setStepSeconds(double seconds) {
    if (seconds <= 0.0 || seconds == stepSeconds_) return;
    stepSeconds_ = seconds;
    restart();
}
