// Picture decoding on the phone: the file is read through AssetFiles (the
// app's packaged assets) and decoded from memory with stb_image, PNG only.
// Depends on AssetFiles and stb_image.h (compiled in here, kept static).
#include <climits>

#include "engine/data/AssetFiles.h"
#include "engine/render/Texture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace eng {

Texture* Texture::loadAsset(const std::string& name) {
    const auto data = AssetFiles::read(name);
    if (!data || data->empty() || data->size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data->data()),
                                            static_cast<int>(data->size()), &w, &h, &channels, 4);
    if (!pixels) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    std::vector<uint8_t> rgba(pixels, pixels + bytes);
    stbi_image_free(pixels);
    return new Texture(name, w, h, std::move(rgba));
}

}  // namespace eng
