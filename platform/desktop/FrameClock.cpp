/*
 * Turns performance-counter time into whole 1/60 s steps and carries the remainder in owed_, so
 * fractions add up over calls. idleMilliseconds works from that remainder, so call it after
 * stepsDue.
 */
#include "FrameClock.h"

namespace {

// After a stall, catch up at most this many frames instead of racing.
constexpr int kMaxCatchUpFrames = 5;

}  // namespace

FrameClock::FrameClock()
    : tickHz_(static_cast<double>(SDL_GetPerformanceFrequency())), last_(SDL_GetPerformanceCounter()) {}

int FrameClock::stepsDue() {
    const Uint64 now = SDL_GetPerformanceCounter();
    owed_ += static_cast<double>(now - last_) / tickHz_;
    last_ = now;
    if (owed_ > kMaxCatchUpFrames * kFrameSeconds) owed_ = kMaxCatchUpFrames * kFrameSeconds;
    int steps = 0;
    while (owed_ >= kFrameSeconds) {
        owed_ -= kFrameSeconds;
        ++steps;
    }
    return steps;
}

Uint32 FrameClock::idleMilliseconds() const {
    const double wait = kFrameSeconds - owed_;
    if (wait <= 0.002) return 0;
    // Wakes early: a 10 ms wait sleeps about 9. The check above keeps the subtraction from
    // wrapping below zero.
    return static_cast<Uint32>(wait * 1000.0) - 1;
}
