// PngFile: writes RGBA pixels (row-major, top row first) as a PNG file.
// Depends on nothing of ours; SDL_image inside the .cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// False with a log line if the pixels do not fill width x height or the
// file cannot be written.
bool writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace eng
