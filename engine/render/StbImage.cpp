// Pictures on the phone: the file is read through AssetFiles (the app's
// packaged assets), measured with stb_image when it is loaded and decoded
// from memory when its pixels are first asked for; PNG only.
// Depends on AssetFiles, the log and stb_image.h (compiled in here, kept static).
#include <climits>

#include "engine/base/Text.h"
#include "engine/data/AssetFiles.h"
#include "engine/render/Texture.h"
#include "engine/system/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace eng {
namespace {

// The whole file, or nothing when it is missing, empty or too big for stb.
std::optional<std::vector<char>> readAsset(const std::string& name) {
    auto data = AssetFiles::read(name);
    if (!data || data->empty() || data->size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    return data;
}

const stbi_uc* bytes(const std::vector<char>& data) { return reinterpret_cast<const stbi_uc*>(data.data()); }
int length(const std::vector<char>& data) { return static_cast<int>(data.size()); }

}  // namespace

Texture* Texture::loadAsset(const std::string& name, std::string* why) {
    const auto data = readAsset(name);
    int w = 0;
    int h = 0;
    int channels = 0;
    if (!data || !stbi_info_from_memory(bytes(*data), length(*data), &w, &h, &channels) || w <= 0 || h <= 0) {
        return nullptr;
    }
    if (!fitsLargestPicture(static_cast<uint32_t>(w), static_cast<uint32_t>(h))) {
        if (why) {
            *why = stringf("its header claims %d x %d pixels, over the largest picture (%d a side, %ld pixels); not decoded",
                           w, h, kLargestSide, kMostPixels);
        }
        return nullptr;
    }
    return new Texture(name, name, w, h);
}

bool Texture::decodeFile(const std::string& file, int width, int height, std::vector<uint8_t>& out) {
    const auto data = readAsset(file);
    int w = 0;
    int h = 0;
    int channels = 0;
    // Only the size the file had when it was measured is decoded.
    const bool same = data && stbi_info_from_memory(bytes(*data), length(*data), &w, &h, &channels) &&
                      w == width && h == height;
    stbi_uc* pixels = same ? stbi_load_from_memory(bytes(*data), length(*data), &w, &h, &channels, 4) : nullptr;
    const bool ok = pixels && w == width && h == height;
    if (ok) out.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return ok;
}

}  // namespace eng
