/*
 * Measures how far two RGBA frames lie apart and draws where they do. Both public functions check
 * the sizes first and judge pixels by the same gap, so with equal tolerance the red pixels of the
 * image are those counted as differing.
 */
#include "support/FrameCompare.h"

#include <algorithm>
#include <cstdlib>

#include "engine/render/PngFile.h"

namespace testing_support {
namespace {

// The widest channel gap, not the sum: (10, 20, 30, 255) against (12, 20, 25, 255) gives 5.
int gapAt(const Frame& a, const Frame& b, std::size_t pixel) {
    int gap = 0;
    for (std::size_t c = 0; c < 4; ++c) {
        gap = std::max(gap, std::abs(int(a.rgba[pixel * 4 + c]) - int(b.rgba[pixel * 4 + c])));
    }
    return gap;
}

bool sameSize(const Frame& a, const Frame& b) {
    // The buffer lengths count too, so indexing by pixel * 4 + c stays inside both vectors.
    return a.width == b.width && a.height == b.height && a.rgba.size() == b.rgba.size() &&
           a.rgba.size() == static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height) * 4;
}

}  // namespace

FrameDiff compareFrames(const Frame& a, const Frame& b, int tolerance) {
    FrameDiff diff;
    diff.pixels = static_cast<long>(std::max(a.rgba.size(), b.rgba.size()) / 4);
    if (!sameSize(a, b)) {
        diff.differing = diff.pixels;
        diff.largestGap = 255;
        return diff;
    }
    for (std::size_t p = 0; p < a.rgba.size() / 4; ++p) {
        const int gap = gapAt(a, b, p);
        diff.largestGap = std::max(diff.largestGap, gap);
        if (gap > tolerance) ++diff.differing;
    }
    return diff;
}

bool writeDiffImage(const Frame& a, const Frame& b, int tolerance, const std::string& path) {
    if (!sameSize(a, b)) return false;
    std::vector<uint8_t> out(a.rgba.size());
    for (std::size_t p = 0; p < a.rgba.size() / 4; ++p) {
        const uint8_t* px = &a.rgba[p * 4];
        // Dividing the sum by 6 halves the average: white, 765 / 6, becomes 127, so the red stands
        // out.
        const auto grey = static_cast<uint8_t>((px[0] + px[1] + px[2]) / 6);
        const bool differs = gapAt(a, b, p) > tolerance;
        out[p * 4 + 0] = differs ? 255 : grey;
        out[p * 4 + 1] = differs ? 0 : grey;
        out[p * 4 + 2] = differs ? 0 : grey;
        out[p * 4 + 3] = 255;
    }
    return eng::writeRgbaPng(path, a.width, a.height, out);
}

}  // namespace testing_support
