// The phone app's launcher icon, as Android resources: an adaptive icon
// (Android 8 and later: a sky background and a foreground of blocks, each
// 108 dp square, the blocks inside the 66 dp circle every launcher mask
// keeps) and, for older versions, the same picture on a rounded tile at
// 48 dp, each at the five screen densities.
// Depends on Canvas and Kit.
#include <filesystem>
#include <fstream>

#include "Generator.h"
#include "Kit.h"

namespace art {
namespace {

struct Density {
    const char* folder;
    float scale;  // pixels per dp
};
const Density kDensities[] = {
    {"mipmap-mdpi", 1.0f},   {"mipmap-hdpi", 1.5f},    {"mipmap-xhdpi", 2.0f},
    {"mipmap-xxhdpi", 3.0f}, {"mipmap-xxxhdpi", 4.0f},
};

// A T of four blocks over a row of three, in a square of `side` at (x, y).
void blocks(Canvas& c, float x, float y, float side) {
    const float cell = side / 3;
    block(c, x + cell, y, cell, blockColor(0));
    for (int i = 0; i < 3; ++i) block(c, x + i * cell, y + cell, cell, blockColor(i == 1 ? 0 : i + 1));
    for (int i = 0; i < 3; ++i) block(c, x + i * cell, y + 2 * cell, cell, blockColor(4 - i));
}

Canvas background(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.fill(roundRect(-1, -1, s + 2, s + 2, 0), linear({0, 0}, {0, s}, pal::sky, pal::skyDeep));
    return c;
}

Canvas foreground(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    // The square of blocks inside the safe circle (66 of 108 dp across).
    const float side = s * kPhoneIconSafeDiameter / 108.0f * 0.68f;
    blocks(c, (s - side) / 2, (s - side) / 2, side);
    return c;
}

Canvas legacy(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const float inset = s / 24;
    Shape tile = roundRect(inset, inset, s - 2 * inset, s - 2 * inset, s * 0.18f);
    dropShadow(c, tile, s / 64, s / 42, 0.3f);
    c.fill(tile, linear({0, inset}, {0, s - inset}, pal::sky, pal::skyDeep));
    const float side = s * 0.68f;
    blocks(c, (s - side) / 2, (s - side) / 2, side);
    return c;
}

const char* const kAdaptiveIcon =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!-- Drawn by tools/assetgen (--phone-icons). -->\n"
    "<adaptive-icon xmlns:android=\"http://schemas.android.com/apk/res/android\">\n"
    "    <background android:drawable=\"@mipmap/ic_launcher_background\" />\n"
    "    <foreground android:drawable=\"@mipmap/ic_launcher_foreground\" />\n"
    "</adaptive-icon>\n";

}  // namespace

bool makePhoneIcons(const std::string& resDir) {
    namespace fs = std::filesystem;
    bool ok = true;
    for (const Density& d : kDensities) {
        const fs::path dir = fs::path(resDir) / d.folder;
        std::error_code error;
        fs::create_directories(dir, error);
        const int layer = static_cast<int>(kPhoneIconLayerDp * d.scale);
        ok = background(layer).savePng((dir / "ic_launcher_background.png").string()) && ok;
        ok = foreground(layer).savePng((dir / "ic_launcher_foreground.png").string()) && ok;
        ok = legacy(static_cast<int>(kPhoneIconLegacyDp * d.scale)).savePng((dir / "ic_launcher.png").string()) && ok;
    }
    const fs::path anydpi = fs::path(resDir) / "mipmap-anydpi-v26";
    std::error_code error;
    fs::create_directories(anydpi, error);
    std::ofstream xml(anydpi / "ic_launcher.xml", std::ios::binary);
    xml << kAdaptiveIcon;
    xml.close();
    return ok && xml.good();
}

}  // namespace art
