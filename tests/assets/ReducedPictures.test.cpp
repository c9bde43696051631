// The pictures the game ships were made small after they were drawn (palette
// or fewer bits a channel). Each must still look as drawn: at least 99 % of
// its pixels within a small tolerance of the drawn picture, colours compared
// as they show (premultiplied by alpha), alpha too. A picture that fails
// leaves an image of where it differs in build/frames/.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/FrameCompare.h"

namespace fs = std::filesystem;
using testing_support::Frame;

namespace {

constexpr int kTolerance = 16;
constexpr double kLeastShare = 0.99;

std::set<std::string> pngNames(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
    }
    return names;
}

// The picture's pixels with each colour premultiplied by its alpha: what it
// adds over any background. Empty if it cannot be read.
Frame shownPixels(const fs::path& file) {
    Frame frame;
    SDL_Surface* any = IMG_Load(file.c_str());
    if (!any) return frame;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(any, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(any);
    if (!rgba) return frame;
    frame.width = rgba->w;
    frame.height = rgba->h;
    frame.rgba.reserve(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* p = row + x * 4;
            for (int c = 0; c < 3; ++c) frame.rgba.push_back(static_cast<uint8_t>(p[c] * p[3] / 255));
            frame.rgba.push_back(p[3]);
        }
    }
    SDL_FreeSurface(rgba);
    return frame;
}

TEST(ReducedPictures, EveryShippedPictureHasItsDrawnOriginal) {
    const auto shipped = pngNames(BLOCKRISE_ASSET_DIR);
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(shipped, pngNames(BLOCKRISE_DRAWN_DIR));
}

TEST(ReducedPictures, LookAsDrawn) {
    const fs::path diffs = fs::path(BLOCKRISE_ASSET_DIR).parent_path() / "frames";
    for (const std::string& name : pngNames(BLOCKRISE_DRAWN_DIR)) {
        SCOPED_TRACE(name);
        const Frame drawn = shownPixels(fs::path(BLOCKRISE_DRAWN_DIR) / name);
        const Frame shipped = shownPixels(fs::path(BLOCKRISE_ASSET_DIR) / name);
        ASSERT_FALSE(drawn.empty());
        ASSERT_FALSE(shipped.empty());
        const auto diff = testing_support::compareFrames(drawn, shipped, kTolerance);
        if (diff.matching() >= kLeastShare) continue;
        std::error_code error;
        fs::create_directories(diffs, error);
        const fs::path image = diffs / ("reduced-" + name);
        testing_support::writeDiffImage(drawn, shipped, kTolerance, image.string());
        ADD_FAILURE() << 100.0 * diff.matching() << " % of the pixels within " << kTolerance << " (largest gap "
                      << diff.largestGap << "); where they differ: " << image;
    }
}

}  // namespace
