/*
 * Turns the recorded frame times into a worst, a median and a count of slow frames, then prints
 * them and can write the full list. Times are kept in microseconds and divided by 1000 on the way
 * out.
 */
#include "FrameTimes.h"

#include <algorithm>

double FrameTimes::worstMs(long& frame) const {
    frame = -1;
    if (times_.empty()) return 0.0;
    // Among equal times the earliest recorded frame wins.
    auto it = std::max_element(times_.begin(), times_.end(),
                               [](const Timed& a, const Timed& b) { return a.micros < b.micros; });
    frame = it->frame;
    return it->micros / 1000.0;
}

// Works on a copy, so the records keep their frame order for write(). With four frames it takes
// index 2, the third smallest, and does not average the middle two.
double FrameTimes::medianMs() const {
    if (times_.empty()) return 0.0;
    std::vector<double> sorted;
    sorted.reserve(times_.size());
    for (const Timed& t : times_) sorted.push_back(t.micros);
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    return sorted[sorted.size() / 2] / 1000.0;
}

long FrameTimes::countOver(double ms) const {
    return static_cast<long>(
        std::count_if(times_.begin(), times_.end(), [&](const Timed& t) { return t.micros > ms * 1000.0; }));
}

void FrameTimes::print(std::FILE* out) const {
    long frame = -1;
    // Called in its own statement because it also sets the frame number printed below.
    const double worst = worstMs(frame);
    std::fprintf(out,
                 "blockrise: frame times: %ld frames, worst %.3f ms (frame %ld), median %.4f ms, %ld over %.1f ms\n",
                 count(), worst, frame, medianMs(), countOver(kRefreshMs), kRefreshMs);
    std::fflush(out);
}

bool FrameTimes::write(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    for (const Timed& t : times_) std::fprintf(f, "%ld %.3f\n", t.frame, t.micros / 1000.0);
    // Buffered text may fail to reach the disk only at closing, so that result decides.
    return std::fclose(f) == 0;
}

void FrameTimes::report(const std::string& file) const {
    print(stdout);
    if (!file.empty() && !write(file))
        std::fprintf(stderr, "blockrise: cannot write the frame times to %s\n", file.c_str());
}
