/*
 * Reads PNG data from memory in two steps: measure() takes the size from the header, and decode()
 * measures again and unpacks the pixels only if that size matches the caller's and is within the
 * limit.
 */
#include "engine/render/StbPng.h"

#include <climits>

#include "engine/render/Texture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace eng::stbpng {

bool measure(const uint8_t* data, std::size_t size, int& width, int& height) {
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
    int channels = 0;
    return stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) && width > 0 && height > 0;
}

bool decode(const uint8_t* data, std::size_t size, int width, int height, std::vector<uint8_t>& out) {
    int w = 0;
    int h = 0;
    // Only the size the file had when it was measured is decoded.
    if (!measure(data, size, w, h) || w != width || h != height ||
        !Texture::fitsLargestPicture(static_cast<uint32_t>(w), static_cast<uint32_t>(h))) {
        return false;
    }
    int channels = 0;
    // The last argument asks for 4 channels whatever the file has, so 2 x 3 pixels give 24 bytes.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    const bool ok = pixels && w == width && h == height;
    if (ok) out.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Also reached after a failed decode, as freeing null does nothing.
    stbi_image_free(pixels);
    return ok;
}

}  // namespace eng::stbpng
