// Textures: pictures as RGBA pixels; a renderer backend attaches its own
// handle to each lazily. A picture file is only measured when it is loaded
// (its PNG header) and decoded the first time its pixels are asked for, so a
// screen that is built but never drawn costs no decoding. A renderer that
// keeps its own copy may let the pixels go again (releasePixels): they are
// decoded anew from the file if they are ever asked for again.
// Depends on core (RefCounted, Geometry); the decoder (SDL_image on the
// desktop, stb on the phone) is used inside SdlImage.cpp or StbImage.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

struct SDL_Surface;

namespace eng {

class Texture : public RefCounted {
public:
    // An image file below the asset root, measured now and decoded on first
    // use; null (no log) if it is missing or not a picture.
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
    // Decodes the file on first use; a file that cannot be decoded logs once
    // and gives transparent pixels.
    const std::vector<uint8_t>& rgba() const;
    bool pixelsInMemory() const { return decoded_; }
    // Frees the pixels of a texture that can decode them again from its file;
    // a texture made from pixels keeps them.
    void releasePixels();

    // Backend handle: set by a renderer, freed with the texture or when the
    // graphics context is lost.
    void* backendHandle() const { return handle_; }
    void setBackendHandle(void* handle, void (*freeHandle)(void*));
    void dropBackendHandle();

private:
    Texture(std::string name, std::string file, int width, int height);
    void decode() const;

    std::string name_;
    std::string file_;  // file to decode from (desktop: its path, phone: its asset name); empty for made textures
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> rgba_;
    mutable bool decoded_ = true;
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
