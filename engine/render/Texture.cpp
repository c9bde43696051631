// Textures and the texture cache: RGBA pixels in memory, decoded from their
// file on first use. Measuring and decoding live in SdlImage.cpp (desktop)
// or StbImage.cpp (phone). Depends on the log.
#include "engine/render/Texture.h"

#include <unordered_set>

#include "engine/render/PictureDecoder.h"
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

}  // namespace

Texture::Texture(std::string name, std::string file, int width, int height)
    : name_(std::move(name)), file_(std::move(file)), width_(width), height_(height), decoded_(false) {}

const std::vector<uint8_t>& Texture::rgba() const {
    if (!decoded_) decode();
    return rgba_;
}

void Texture::decode() const {
    // A picture being decoded ahead is taken from the decoder, not decoded twice.
    if (PictureDecoder::shared().finish(*this)) return;
    std::vector<uint8_t> pixels;
    const bool ok = decodeFile(file_, width_, height_, pixels);
    setPixels(std::move(pixels), ok);
}

void Texture::adoptPixels(std::vector<uint8_t> rgba, bool decoded) { setPixels(std::move(rgba), decoded); }

void Texture::setPixels(std::vector<uint8_t> rgba, bool decoded) const {
    decoded_ = true;
    if (decoded) {
        rgba_ = std::move(rgba);
        return;
    }
    showNothing();
}

void Texture::showNothing() const {
    logWarning("Texture: cannot decode \"%s\"; drawn transparent", name_.c_str());
    std::vector<uint8_t>().swap(rgba_);
    blank_ = true;
}

void Texture::releasePixels() {
    if (file_.empty() || !decoded_ || blank_) return;
    std::vector<uint8_t>().swap(rgba_);
    decoded_ = false;
}

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {
    const std::size_t expected = static_cast<std::size_t>(width > 0 ? width : 0) *
                                 static_cast<std::size_t>(height > 0 ? height : 0) * 4;
    if (rgba_.size() != expected) {
        logWarning("Texture: \"%s\" has %zu bytes for %d x %d pixels", name_.c_str(), rgba_.size(), width, height);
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
    std::string why;
    Texture* texture = name.empty() ? nullptr : Texture::loadAsset(name, &why);
    if (!texture) {
        if (why.empty())
            logWarning("TextureCache: missing image \"%s\"", name.c_str());
        else
            logWarning("TextureCache: cannot load image \"%s\" (%s)", name.c_str(), why.c_str());
        return nullptr;
    }
    textures_.emplace_back(name, texture);
    texture->release();  // the cache's Ref holds it now
    if (!texture->pixelsInMemory()) PictureDecoder::shared().request(*texture);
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
