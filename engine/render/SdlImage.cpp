// Picture decoding on the desktop: SDL_image reads the file into a surface,
// copied as RGBA pixels. Depends on AssetFiles and SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/data/AssetFiles.h"
#include "engine/render/Texture.h"

namespace eng {

Texture* Texture::loadAsset(const std::string& name) {
    SDL_Surface* decoded = IMG_Load(AssetFiles::fullPath(name).c_str());
    if (!decoded) return nullptr;
    Texture* texture = fromSurface(name, decoded);
    SDL_FreeSurface(decoded);
    return texture;
}

Texture* Texture::fromSurface(const std::string& name, SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    const int w = rgba->w;
    const int h = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    std::vector<uint8_t> pixels(rowBytes * static_cast<std::size_t>(h));
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < h; ++y) {
        std::memcpy(pixels.data() + rowBytes * static_cast<std::size_t>(y),
                    src + static_cast<std::ptrdiff_t>(y) * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return new Texture(name, w, h, std::move(pixels));
}

}  // namespace eng
