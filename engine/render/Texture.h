// Textures: decoded pictures kept in memory as RGBA pixels; a renderer
// backend attaches its own handle to each lazily.
// Depends on core (RefCounted, Geometry); decoders (SDL_image or stb) in their .cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RefCounted.h"

struct SDL_Surface;

namespace eng {

class Texture : public RefCounted {
public:
    // Decodes an image file below the asset root; null (no log) if it fails.
    // The caller owns the returned reference.
    static Texture* loadAsset(const std::string& name);
    // Desktop only: copies any SDL surface as RGBA pixels; null if it cannot be converted.
    // The caller owns the returned reference.
    static Texture* fromSurface(const std::string& name, SDL_Surface* surface);
    // Wraps RGBA pixels (row-major, width*height*4 bytes).
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);
    ~Texture() override;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }

    // Backend handle: set by a renderer, freed with the texture or when the
    // graphics context is lost.
    void* backendHandle() const { return handle_; }
    void setBackendHandle(void* handle, void (*freeHandle)(void*));
    void dropBackendHandle();

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;
    void* handle_ = nullptr;
    void (*freeHandle_)(void*) = nullptr;
};

// Every image file is decoded once and shared.
class TextureCache {
public:
    static TextureCache& shared();

    // The texture of an image file; null with a log line if it is missing.
    Texture* get(const std::string& name);
    // A visible magenta-and-black checker, for pictures that are missing.
    Texture* placeholder();
    // Graphics context rebuilt: every backend handle is dropped and made again
    // on use, including those of textures outside the cache (rendered text).
    void dropBackendHandles();
    void clear();

private:
    std::vector<std::pair<std::string, Ref<Texture>>> textures_;
    Ref<Texture> placeholder_;
};

}  // namespace eng
