// FrameTimes: how long each engine frame took on the engine thread, for
// `--frame-times` (the soak figure of the bench summary). Depends on the
// C++ standard library only.
#pragma once

#include <chrono>
#include <cstdio>
#include <vector>

class FrameTimes {
public:
    void start() { began_ = Clock::now(); }
    void stop() { micros_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - began_).count()); }

    long count() const { return static_cast<long>(micros_.size()); }
    // The longest frame in ms and its index (from 0); 0 and -1 with no frames.
    double worstMs(long& frame) const;
    double medianMs() const;
    // One line: "blockrise: frame times: N frames, worst X ms (frame F), median Y ms".
    void print(std::FILE* out) const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point began_;
    std::vector<double> micros_;
};
