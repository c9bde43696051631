// PNG pictures read with stb_image from memory: what the phone and the web
// page decode with, on the engine thread and in the web page's picture
// worker alike, so both give the same pixels and refuse the same files.
// Depends on Texture (the largest picture) and stb_image.h (compiled in
// StbPng.cpp, kept static).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::stbpng {

// The size a PNG's header claims; false if stb cannot read it as a PNG.
bool measure(const uint8_t* data, std::size_t size, int& width, int& height);
// The picture as RGBA rows into `out`; false (out untouched) unless the
// header claims exactly `width` x `height`, no more than the largest picture,
// and the whole picture decodes.
bool decode(const uint8_t* data, std::size_t size, int width, int height, std::vector<uint8_t>& out);

}  // namespace eng::stbpng
