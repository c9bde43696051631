// PngFile on the phone: RGBA pixels to a PNG through stb_image_write.
// Depends on the log and stb_image_write.h (compiled in here, kept static).
#include "engine/render/PngFile.h"

#include "engine/system/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace eng {

bool writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (!fillsPngSize(path, width, height, rgba)) return false;
    const bool ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
    if (!ok) logWarning("PngFile: cannot write \"%s\"", path.c_str());
    return ok;
}

}  // namespace eng
