// FrameTimes: how long each engine frame took on the engine thread, for
// `--frame-times` (app::frame, in the window without the swap that shows it).
// Depends on the C++ standard library only.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

class FrameTimes {
public:
    // One refresh at 60 Hz: a frame longer than this is a frame the player misses.
    static constexpr double kRefreshMs = 1000.0 / 60.0;

    // Frames are kept only once this is called (a run without `--frame-times`
    // would otherwise grow by a record a frame for as long as it plays). The
    // space for `frames` is made up front, so timing them allocates nothing.
    void record(std::size_t frames) {
        recording_ = true;
        times_.reserve(frames);
    }
    bool recording() const { return recording_; }
    void start() {
        if (recording_) began_ = Clock::now();
    }
    // `frame` is the session's frame the time belongs to.
    void stop(long frame) {
        if (!recording_) return;
        times_.push_back({frame, std::chrono::duration<double, std::micro>(Clock::now() - began_).count()});
    }

    long count() const { return static_cast<long>(times_.size()); }
    // The longest frame in ms and its session frame; 0 and -1 with no frames.
    double worstMs(long& frame) const;
    double medianMs() const;
    long countOver(double ms) const;
    // One line: "blockrise: frame times: N frames, worst X ms (frame F), median Y ms, K over 16.7 ms".
    void print(std::FILE* out) const;
    // Every frame's time, one "frame ms" line each; false if it cannot be written.
    bool write(const std::string& path) const;
    // The line on stdout, and every frame into `file` unless it is empty.
    void report(const std::string& file) const;

private:
    using Clock = std::chrono::steady_clock;
    struct Timed {
        long frame;
        double micros;
    };
    bool recording_ = false;
    Clock::time_point began_;
    std::vector<Timed> times_;
};
