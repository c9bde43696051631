// FrameCompare: two frames of the same size compared pixel by pixel, with
// an image of where they differ for a look when a test fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// RGBA pixels, top row first.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
};

struct FrameDiff {
    long pixels = 0;
    long differing = 0;  // some channel further apart than the tolerance
    int largestGap = 0;  // over all channels and pixels
    double matching() const { return pixels ? 1.0 - static_cast<double>(differing) / pixels : 0.0; }
};

// Frames of different sizes differ in every pixel.
FrameDiff compareFrames(const Frame& a, const Frame& b, int tolerance);
// The first frame dimmed to grey with the differing pixels in red; false if
// it cannot be written.
bool writeDiffImage(const Frame& a, const Frame& b, int tolerance, const std::string& path);

}  // namespace testing_support
