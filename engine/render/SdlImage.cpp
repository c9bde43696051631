// Pictures on the desktop: a PNG is measured from its header when it is
// loaded and decoded by SDL_image when its pixels are first asked for; other
// formats are decoded at once. Depends on AssetFiles, the log and SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "engine/data/AssetFiles.h"
#include "engine/render/Texture.h"
#include "engine/system/Log.h"

namespace eng {
namespace {

// Width and height from a PNG's header (signature, then the IHDR chunk);
// false for anything that is not a whole PNG (a file cut short has no IEND
// chunk at its end), which is then decoded at once like any other picture.
bool pngSize(const std::string& path, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    unsigned char head[24];
    unsigned char tail[12];
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool complete = std::fread(head, 1, sizeof head, f) == sizeof head &&
                          std::fseek(f, -static_cast<long>(sizeof tail), SEEK_END) == 0 &&
                          std::fread(tail, 1, sizeof tail, f) == sizeof tail;
    std::fclose(f);
    if (!complete || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0 ||
        std::memcmp(tail, kEnd, sizeof kEnd) != 0) {
        return false;
    }
    auto bigEndian = [&](int at) {
        return (static_cast<uint32_t>(head[at]) << 24) | (static_cast<uint32_t>(head[at + 1]) << 16) |
               (static_cast<uint32_t>(head[at + 2]) << 8) | head[at + 3];
    };
    const uint32_t w = bigEndian(16);
    const uint32_t h = bigEndian(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The surface's pixels as RGBA rows, copied once (converted first only
// when the decoder gave another format).
bool copyRgba(SDL_Surface* surface, std::vector<uint8_t>& out, int& width, int& height) {
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    width = rgba->w;
    height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    out.clear();
    if (static_cast<std::size_t>(rgba->pitch) == rowBytes) {
        out.assign(src, src + rowBytes * static_cast<std::size_t>(height));
    } else {
        out.reserve(rowBytes * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = src + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
            out.insert(out.end(), row, row + rowBytes);
        }
    }
    SDL_UnlockSurface(rgba);
    if (rgba != surface) SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

Texture* Texture::loadAsset(const std::string& name) {
    const std::string path = AssetFiles::fullPath(name);
    int w = 0;
    int h = 0;
    if (pngSize(path, w, h)) return new Texture(name, path, w, h);
    // Not a PNG: decoded now, as there is no cheap way to measure it.
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded) return nullptr;
    Texture* texture = fromSurface(name, decoded);
    SDL_FreeSurface(decoded);
    return texture;
}

Texture* Texture::fromSurface(const std::string& name, SDL_Surface* surface) {
    if (!surface) return nullptr;
    std::vector<uint8_t> pixels;
    int w = 0;
    int h = 0;
    if (!copyRgba(surface, pixels, w, h)) return nullptr;
    return new Texture(name, w, h, std::move(pixels));
}

void Texture::decode() const {
    decoded_ = true;
    const std::size_t expected = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    SDL_Surface* surface = IMG_Load(file_.c_str());
    int w = 0;
    int h = 0;
    const bool ok = surface && copyRgba(surface, rgba_, w, h) && w == width_ && h == height_;
    if (surface) SDL_FreeSurface(surface);
    if (!ok) {
        logWarning("Texture: cannot decode \"%s\"; drawn transparent", name_.c_str());
        rgba_.assign(expected, 0);
    }
}

}  // namespace eng
