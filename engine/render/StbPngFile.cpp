// PngFile on the phone: RGBA pixels to a PNG through stb_image_write.
// Depends on the log and stb_image_write.h (compiled in here, kept static).
#include "engine/render/PngFile.h"

#include <string>

#include "engine/data/WholeFile.h"
#include "engine/system/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace eng {

bool writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (!fillsPngSize(path, width, height, rgba)) return false;
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0) {
        logWarning("PngFile: cannot encode \"%s\"", path.c_str());
        return false;
    }
    std::string why;
    if (!writeWholeFile(path, png, &why)) {
        logWarning("PngFile: cannot write \"%s\" (%s)", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
