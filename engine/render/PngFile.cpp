// PngFile: RGBA pixels to a PNG through SDL_image, encoded in memory and
// written with WholeFile. Depends on the log, WholeFile, SDL and SDL_image.
#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/data/WholeFile.h"
#include "engine/system/Log.h"

namespace eng {
namespace {

// An SDL stream that appends what is written to a string.
SDL_RWops* intoString(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // Only asked where the end is: the encoder writes straight through.
        if (whence != RW_SEEK_CUR && whence != RW_SEEK_END) return -1;
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool writeSurfacePng(const std::string& path, SDL_Surface* surface) {
    // Encoded in memory first, so the file is written, and checked, in one place.
    std::string png;
    SDL_RWops* out = intoString(png);
    if (!out || IMG_SavePNG_RW(surface, out, 1) != 0) {
        logWarning("PngFile: cannot encode \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    std::string why;
    if (!writeWholeFile(path, png, &why)) {
        logWarning("PngFile: cannot write \"%s\" (%s)", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

bool writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (!fillsPngSize(path, width, height, rgba)) return false;
    // SDL only reads the pixels here, whatever the pointer's constness.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logWarning("PngFile: no surface for \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    const bool ok = writeSurfacePng(path, surface);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng
