#include "FrameTimes.h"

#include <algorithm>

double FrameTimes::worstMs(long& frame) const {
    frame = -1;
    if (micros_.empty()) return 0.0;
    auto it = std::max_element(micros_.begin(), micros_.end());
    frame = static_cast<long>(it - micros_.begin());
    return *it / 1000.0;
}

double FrameTimes::medianMs() const {
    if (micros_.empty()) return 0.0;
    std::vector<double> sorted = micros_;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    return sorted[sorted.size() / 2] / 1000.0;
}

void FrameTimes::print(std::FILE* out) const {
    long frame = -1;
    const double worst = worstMs(frame);
    std::fprintf(out, "blockrise: frame times: %ld frames, worst %.3f ms (frame %ld), median %.4f ms\n", count(), worst,
                 frame, medianMs());
    std::fflush(out);
}
