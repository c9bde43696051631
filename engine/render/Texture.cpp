// Textures and the texture cache: images decoded with SDL_image into RGBA
// pixels. Depends on AssetFiles, the log and SDL_image.
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "engine/data/AssetFiles.h"
#include "engine/system/Log.h"

namespace eng {
namespace {

// Every texture that holds a backend handle, so a lost context can reach
// textures that no cache knows (rendered text). Never destroyed, so textures
// freed by other statics at exit can still unregister.
std::unordered_set<Texture*>& texturesWithHandles() {
    static auto* textures = new std::unordered_set<Texture*>();
    return *textures;
}

constexpr int kPlaceholderSize = 64;
constexpr int kPlaceholderCell = 8;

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

Texture::Texture(std::string name, std::string file, int width, int height)
    : name_(std::move(name)), file_(std::move(file)), width_(width), height_(height), decoded_(false) {}

const std::vector<uint8_t>& Texture::rgba() const {
    if (!decoded_) decode();
    return rgba_;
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
        log("Texture: cannot decode \"%s\"; drawn transparent", name_.c_str());
        rgba_.assign(expected, 0);
    }
}

void Texture::releasePixels() {
    if (file_.empty() || !decoded_) return;
    std::vector<uint8_t>().swap(rgba_);
    decoded_ = false;
}

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {
    const std::size_t expected = static_cast<std::size_t>(width > 0 ? width : 0) *
                                 static_cast<std::size_t>(height > 0 ? height : 0) * 4;
    if (rgba_.size() != expected) {
        log("Texture: \"%s\" has %zu bytes for %d x %d pixels", name_.c_str(), rgba_.size(), width, height);
        rgba_.resize(expected);
    }
}

Texture::~Texture() { dropBackendHandle(); }

void Texture::setBackendHandle(void* handle, void (*freeHandle)(void*)) {
    dropBackendHandle();
    handle_ = handle;
    freeHandle_ = freeHandle;
    if (handle_) texturesWithHandles().insert(this);
}

void Texture::dropBackendHandle() {
    if (!handle_) return;
    void* handle = handle_;
    void (*freeHandle)(void*) = freeHandle_;
    handle_ = nullptr;
    freeHandle_ = nullptr;
    texturesWithHandles().erase(this);
    if (freeHandle) freeHandle(handle);
}

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::get(const std::string& name) {
    for (auto& [known, texture] : textures_) {
        if (known == name) return texture.get();
    }
    Texture* texture = name.empty() ? nullptr : Texture::loadAsset(name);
    if (!texture) {
        log("TextureCache: missing image \"%s\"", name.c_str());
        return nullptr;
    }
    textures_.emplace_back(name, texture);
    texture->release();  // the cache's Ref holds it now
    return texture;
}

Texture* TextureCache::placeholder() {
    if (placeholder_) return placeholder_.get();
    std::vector<uint8_t> pixels(static_cast<std::size_t>(kPlaceholderSize * kPlaceholderSize) * 4);
    for (int y = 0; y < kPlaceholderSize; ++y) {
        for (int x = 0; x < kPlaceholderSize; ++x) {
            const bool magenta = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
            uint8_t* p = pixels.data() + static_cast<std::size_t>(y * kPlaceholderSize + x) * 4;
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    auto* texture = new Texture("placeholder", kPlaceholderSize, kPlaceholderSize, std::move(pixels));
    placeholder_ = texture;
    texture->release();
    return texture;
}

void TextureCache::dropBackendHandles() {
    // Copied: dropping a handle changes the set.
    const std::vector<Texture*> textures(texturesWithHandles().begin(), texturesWithHandles().end());
    for (Texture* t : textures) t->dropBackendHandle();
}

void TextureCache::clear() {
    textures_.clear();
    placeholder_ = Ref<Texture>();
}

}  // namespace eng
