// Pictures on the phone and the web page: the file is read through
// AssetFiles (the app's packaged assets), measured when it is loaded and
// decoded from memory when its pixels are first asked for; PNG only.
// Depends on AssetFiles, the log and StbPng (stb_image).
#include <climits>

#include "engine/base/Text.h"
#include "engine/data/AssetFiles.h"
#include "engine/render/StbPng.h"
#include "engine/render/Texture.h"
#include "engine/system/Log.h"

namespace eng {
namespace {

// The whole file, or nothing when it is missing, empty or too big for stb.
std::optional<std::vector<char>> readAsset(const std::string& name) {
    auto data = AssetFiles::read(name);
    if (!data || data->empty() || data->size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    return data;
}

const uint8_t* bytes(const std::vector<char>& data) { return reinterpret_cast<const uint8_t*>(data.data()); }

}  // namespace

Texture* Texture::loadAsset(const std::string& name, std::string* why) {
    const auto data = readAsset(name);
    int w = 0;
    int h = 0;
    if (!data || !stbpng::measure(bytes(*data), data->size(), w, h)) return nullptr;
    if (!fitsLargestPicture(static_cast<uint32_t>(w), static_cast<uint32_t>(h))) {
        if (why) {
            *why = stringf(
                "its header claims %d x %d pixels, over the largest picture (%d a side, %ld pixels); not decoded", w, h,
                kLargestSide, kMostPixels);
        }
        return nullptr;
    }
    return new Texture(name, name, w, h);
}

bool Texture::decodeFile(const std::string& file, int width, int height, std::vector<uint8_t>& out) {
    const auto data = readAsset(file);
    return data && stbpng::decode(bytes(*data), data->size(), width, height, out);
}

// stb keeps nothing per thread.
void Texture::endDecodingThread() {}

}  // namespace eng
