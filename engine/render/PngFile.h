// PngFile: writes RGBA pixels (row-major, top row first) as a PNG file.
// Depends on the log; SDL_image (desktop) or stb_image_write (phone) inside
// the .cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/system/Log.h"

struct SDL_Surface;

namespace eng {

// Desktop only: a surface as a PNG file; false with a log line when it cannot
// be encoded or the file cannot be written whole (a full disk, a named pipe).
bool writeSurfacePng(const std::string& path, SDL_Surface* surface);

// False with a log line if the pixels do not fill width x height or the
// file cannot be written.
bool writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// True if `rgba` holds exactly width x height pixels; else a log line naming `path`.
inline bool fillsPngSize(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    const std::size_t expected = static_cast<std::size_t>(width > 0 ? width : 0) *
                                 static_cast<std::size_t>(height > 0 ? height : 0) * 4;
    if (expected != 0 && rgba.size() == expected) return true;
    log("PngFile: %zu bytes are not %d x %d pixels for \"%s\"", rgba.size(), width, height, path.c_str());
    return false;
}

}  // namespace eng
