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
    // The largest picture the game loads: a file whose header claims more is
    // refused before anything is decoded (the game's own largest is 2048 wide).
    static constexpr int kLargestSide = 4096;
    static constexpr long kMostPixels = 2048L * 2048L;
    static bool fitsLargestPicture(uint32_t width, uint32_t height) {
        return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide &&
               static_cast<long>(width) * static_cast<long>(height) <= kMostPixels;
    }
    // An image file below the asset root, measured now and decoded on first
    // use; null (no log) if it is missing or not a picture, with `why` set
    // when there is more to say (too large, not a regular file).
    // The caller owns the returned reference.
    static Texture* loadAsset(const std::string& name, std::string* why = nullptr);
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
    // Decodes the file on first use. A file that cannot be decoded logs once
    // and is blank: no pixels at all (an empty vector, whatever size the file
    // claimed), and renderers draw nothing for it.
    const std::vector<uint8_t>& rgba() const;
    bool isBlank() const { return blank_; }
    bool pixelsInMemory() const { return decoded_; }
    // Frees the pixels of a texture that can decode them again from its file;
    // a texture made from pixels keeps them.
    void releasePixels();
    // The file to decode the pixels from; empty for a texture made from pixels.
    const std::string& file() const { return file_; }
    // Pixels decoded elsewhere (PictureDecoder); false (not decoded) makes
    // it blank, with the same log line as decoding here.
    void adoptPixels(std::vector<uint8_t> rgba, bool decoded);
    // Decodes a picture file into RGBA rows; false unless it is whole and of
    // the given size. Touches no texture, so any thread may call it.
    static bool decodeFile(const std::string& file, int width, int height, std::vector<uint8_t>& out);
    // Frees what decoding keeps for the calling thread (SDL's error text on
    // the desktop); a thread that called decodeFile calls it as it ends.
    static void endDecodingThread();

    // Backend handle: set by a renderer, freed with the texture or when the
    // graphics context is lost.
    void* backendHandle() const { return handle_; }
    void setBackendHandle(void* handle, void (*freeHandle)(void*));
    void dropBackendHandle();

private:
    Texture(std::string name, std::string file, int width, int height);
    void decode() const;
    void setPixels(std::vector<uint8_t> rgba, bool decoded) const;
    // A failed decode: one log line and no pixels.
    void showNothing() const;

    std::string name_;
    std::string file_;  // file to decode from (desktop: its path, phone: its asset name); empty for made textures
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> rgba_;
    mutable bool decoded_ = true;
    mutable bool blank_ = false;
    void* handle_ = nullptr;
    void (*freeHandle_)(void*) = nullptr;
};

// Every image file is decoded once and shared. While a PictureDecoder is on,
// each new picture is handed to it as soon as it is loaded.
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
