/*
 * Turns clock readings into whole fixed steps. stepsDue measures the time since the last frame in
 * steps, counted rounds it to the refresh learnt so far, and the result joins owed_, from which
 * whole steps are taken. What the rounding changed collects in drift_ until it makes a step.
 */
#include "FramePacer.h"

#include <cmath>

namespace {

// A frame of exactly n steps may come out a rounding error short of n.
constexpr double kRoundingSlack = 1e-6;

}  // namespace

double FramePacer::snapped(double steps, double seconds) const {
    const double tolerance = seconds / stepSeconds_;
    const double whole = std::round(steps);
    // With kSnapSeconds and a 1/60 s step the tolerance is 0.15 steps: 1.1 becomes 1, but 0.1
    // stays 0.1 rather than counting as no time.
    if (whole >= 1.0 && std::fabs(steps - whole) <= tolerance) return whole;
    if (std::fabs(steps - 0.5) <= tolerance) return 0.5;
    return steps;
}

void FramePacer::learnFrom(double now) {
    learntFrom_ = now;
    refreshes_ = 0;
}

double FramePacer::counted(double now, double lastedSteps) {
    if (refreshes_ >= kRefreshesToLearn) {
        // last_ must still be the previous frame here, so stepsDue moves it only after this call.
        const double refresh = (last_ - learntFrom_) / stepSeconds_ / static_cast<double>(refreshes_);
        const double times = std::round(lastedSteps / refresh);
        if (times >= 1.0 && std::fabs(lastedSteps - times * refresh) * stepSeconds_ <= kSnapSeconds) {
            refreshes_ += static_cast<long>(times);
            return times * snapped(refresh, kRefreshSnapSeconds);
        }
        // Off the refresh learnt (another display, a stall): learn it again.
        learnFrom(now);
        return snapped(lastedSteps, kSnapSeconds);
    }
    // Still learning: one frame's length, snapped.
    const double frame = snapped(lastedSteps, kSnapSeconds);
    if (frame <= kMaxStepsPerFrame) {
        ++refreshes_;
    } else {
        learnFrom(now);
    }
    return frame;
}

int FramePacer::stepsDue(double now) {
    if (!started_) {
        started_ = true;
        last_ = now;
        owed_ = 0.0;
        drift_ = 0.0;
        learnFrom(now);
        return 1;
    }
    const double lasted = (now - last_) / stepSeconds_;
    // A clock that stood still or ran back changes nothing; the next reading is measured from the
    // same last_.
    if (lasted <= 0.0) return 0;
    const double count = counted(now, lasted);
    last_ = now;
    owed_ += count;
    drift_ += lasted - count;
    if (std::fabs(drift_) >= 1.0 - kRoundingSlack) {
        const double correction = std::round(drift_);
        owed_ += correction;
        drift_ -= correction;
    }
    const double whole = std::floor(owed_ + kRoundingSlack);
    if (whole <= 0.0) return 0;
    // A stall of 0.2 s is 12 steps of 1/60 s: five are returned, seven dropped, and only a
    // fraction stays owed.
    if (whole > kMaxStepsPerFrame) {
        // The time beyond the catch-up is let go.
        owed_ = std::fmax(owed_ - whole, 0.0);
        drift_ = 0.0;
        return kMaxStepsPerFrame;
    }
    owed_ -= whole;
    return static_cast<int>(whole);
}

double FramePacer::secondsToNextStep(double now) const {
    if (!started_) return 0.0;
    const double next = last_ + (1.0 - owed_ - drift_) * stepSeconds_;
    return next > now ? next - now : 0.0;
}

void FramePacer::setStepSeconds(double seconds) {
    // An unchanged length must return early, as app::frame sets it before each count and a restart
    // would owe one step every time.
    if (seconds <= 0.0 || seconds == stepSeconds_) return;
    stepSeconds_ = seconds;
    restart();
}
