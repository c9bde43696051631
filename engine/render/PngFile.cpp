// PngFile: RGBA pixels to a PNG through SDL_image.
// Depends on the log, SDL and SDL_image.
#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/system/Log.h"

namespace eng {

bool writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    const std::size_t expected = static_cast<std::size_t>(width > 0 ? width : 0) *
                                 static_cast<std::size_t>(height > 0 ? height : 0) * 4;
    if (expected == 0 || rgba.size() != expected) {
        log("PngFile: %zu bytes are not %d x %d pixels for \"%s\"", rgba.size(), width, height, path.c_str());
        return false;
    }
    // SDL only reads the pixels here, whatever the pointer's constness.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("PngFile: no surface for \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) log("PngFile: cannot write \"%s\": %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng
