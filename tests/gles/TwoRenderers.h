// TwoRenderers: the GL ES renderer in a headless context and the software
// SDL renderer, both 640 x 960, drawing the director's running scene so
// their frames can be compared. When a comparison fails, both frames and
// an image of the differing pixels go to frames/ in the build tree.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlRenderer.h"
#include "support/FrameCompare.h"
#include "support/HeadlessGl.h"

namespace testing_support {

// A channel may be this far off: the two rasterisers filter and round
// differently at picture edges.
constexpr int kChannelTolerance = 8;
constexpr double kMatchingNeeded = 0.99;

inline std::string framesDir() {
    const auto dir = std::filesystem::path(BLOCKRISE_ASSET_DIR).parent_path() / "frames";
    std::filesystem::create_directories(dir);
    return dir.string();
}

class TwoRenderers {
public:
    TwoRenderers() : gl_(640, 960), soft_(eng::SdlRenderer::offscreen(640, 960)) {}

    bool ok() const { return gl_.ok() && soft_ != nullptr; }
    std::string error() const { return gl_.ok() ? "no offscreen SDL renderer" : gl_.error(); }
    HeadlessGl& gl() { return gl_; }
    eng::GlesRenderer& gles() { return gles_; }
    eng::SdlRenderer& soft() { return *soft_; }

    Frame glesFrame() {
        eng::Director::shared().drawInto(gles_);
        return {gl_.width(), gl_.height(), gles_.readPixels()};
    }
    Frame softFrame() {
        eng::Director::shared().drawInto(*soft_);
        return {640, 960, soft_->readPixels()};
    }

private:
    HeadlessGl gl_;
    eng::GlesRenderer gles_;
    std::unique_ptr<eng::SdlRenderer> soft_;
};

inline void saveFrame(const Frame& f, const std::string& path) { eng::writeRgbaPng(path, f.width, f.height, f.rgba); }

// Passes when at least 99 % of the pixels are within the tolerance; else
// writes <name>-gles.png, <name>-sdl.png and <name>-diff.png.
inline ::testing::AssertionResult framesAlike(const std::string& name, const Frame& gles, const Frame& soft) {
    const FrameDiff diff = compareFrames(gles, soft, kChannelTolerance);
    ::testing::Test::RecordProperty(name + "-matching", std::to_string(diff.matching()));
    if (diff.matching() >= kMatchingNeeded) return ::testing::AssertionSuccess();
    const std::string base = framesDir() + "/" + name;
    saveFrame(gles, base + "-gles.png");
    saveFrame(soft, base + "-sdl.png");
    writeDiffImage(gles, soft, kChannelTolerance, base + "-diff.png");
    return ::testing::AssertionFailure() << name << ": " << diff.differing << " of " << diff.pixels
                                         << " pixels differ by more than " << kChannelTolerance << " (largest gap "
                                         << diff.largestGap << "); see " << base << "-diff.png";
}

}  // namespace testing_support
