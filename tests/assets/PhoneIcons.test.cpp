// The phone's launcher icon as the generator draws it into Android
// resources: each of the five densities has the legacy icon and the
// adaptive icon's two layers at their sizes, the background opaque to the
// edge (a launcher crops it to its own mask), the foreground's blocks wholly
// inside the 66 dp circle every mask keeps, and the adaptive icon's XML
// names both layers.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    return {rgba, SDL_FreeSurface};
}

int alphaAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    return row[x * 4 + 3];
}

struct Coverage {
    int opaqueInside = 0, visibleOutside = 0, transparentAnywhere = 0;
};

// Alpha inside and outside a centred circle of `radius` pixels.
Coverage coverage(SDL_Surface* s, float radius) {
    Coverage c;
    const float centre = s->w / 2.0f;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            const int a = alphaAt(s, x, y);
            const bool inside = std::hypot(x + 0.5f - centre, y + 0.5f - centre) <= radius;
            if (inside && a == 255) ++c.opaqueInside;
            if (!inside && a > 0) ++c.visibleOutside;
            if (a < 255) ++c.transparentAnywhere;
        }
    }
    return c;
}

TEST(PhoneIcons, EveryDensityHasTheLegacyIconAndTheAdaptiveLayers) {
    const struct {
        const char* folder;
        float scale;
    } densities[] = {
        {"mipmap-mdpi", 1}, {"mipmap-hdpi", 1.5f}, {"mipmap-xhdpi", 2}, {"mipmap-xxhdpi", 3}, {"mipmap-xxxhdpi", 4}};
    for (const auto& d : densities) {
        SCOPED_TRACE(d.folder);
        const std::string dir = std::string(BLOCKRISE_PHONE_RES_DIR) + "/" + d.folder + "/";
        const int layer = static_cast<int>(108 * d.scale);
        SurfacePtr back = load(dir + "ic_launcher_background.png");
        SurfacePtr front = load(dir + "ic_launcher_foreground.png");
        SurfacePtr legacy = load(dir + "ic_launcher.png");
        ASSERT_TRUE(back && front && legacy) << IMG_GetError();
        EXPECT_EQ(back->w, layer);
        EXPECT_EQ(back->h, layer);
        EXPECT_EQ(front->w, layer);
        EXPECT_EQ(front->h, layer);
        EXPECT_EQ(legacy->w, static_cast<int>(48 * d.scale));
        EXPECT_EQ(legacy->h, static_cast<int>(48 * d.scale));

        EXPECT_EQ(coverage(back.get(), 0).transparentAnywhere, 0) << "the background fills the layer";
        const Coverage blocks = coverage(front.get(), 33 * d.scale);
        EXPECT_EQ(blocks.visibleOutside, 0) << "a launcher's mask may cut anything outside the 66 dp circle";
        EXPECT_GT(blocks.opaqueInside, layer * layer / 10) << "the blocks are there";
        const Coverage tile = coverage(legacy.get(), legacy->w / 2.0f);
        EXPECT_GT(tile.opaqueInside, legacy->w * legacy->w / 2);
        EXPECT_EQ(alphaAt(legacy.get(), 0, 0), 0) << "the tile's corner is rounded";
    }
    std::ifstream xml(std::string(BLOCKRISE_PHONE_RES_DIR) + "/mipmap-anydpi-v26/ic_launcher.xml");
    const std::string text{std::istreambuf_iterator<char>(xml), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("<adaptive-icon"), std::string::npos) << text;
    EXPECT_NE(text.find("<background android:drawable=\"@mipmap/ic_launcher_background\" />"), std::string::npos);
    EXPECT_NE(text.find("<foreground android:drawable=\"@mipmap/ic_launcher_foreground\" />"), std::string::npos);
}

}  // namespace
