// The module of the page's picture worker (picture-worker.js): decodes the
// game's PNGs with the engine's own decoder (StbPng), so the pixels are the
// ones the page would decode itself and the same files are refused.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "engine/render/StbPng.h"

namespace {

std::vector<uint8_t> picture;  // the last decoded picture, until released

}  // namespace

extern "C" {

// The RGBA rows of a PNG of exactly this size (pictures_size bytes), or null
// when it is refused or does not decode.
EMSCRIPTEN_KEEPALIVE const uint8_t* pictures_decode(const uint8_t* png, int size, int width, int height) {
    picture.clear();
    if (size > 0 && eng::stbpng::decode(png, static_cast<std::size_t>(size), width, height, picture)) {
        return picture.data();
    }
    std::vector<uint8_t>().swap(picture);
    return nullptr;
}

EMSCRIPTEN_KEEPALIVE int pictures_size() { return static_cast<int>(picture.size()); }

EMSCRIPTEN_KEEPALIVE void pictures_release() { std::vector<uint8_t>().swap(picture); }

}  // extern "C"
