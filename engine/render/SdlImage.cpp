// Pictures on the desktop: a PNG is measured from its header when it is
// loaded (and refused there when it claims more than the largest picture)
// and decoded by SDL_image when its pixels are first asked for; other
// formats are decoded at once. Files are opened only when they are regular. Depends on AssetFiles, the log and
// SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Text.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/WholeFile.h"
#include "engine/render/Texture.h"
#include "engine/system/Log.h"

namespace eng {
namespace {

// What a file's first bytes say: not a PNG, or a PNG of width x height, whole
// (its IEND chunk ends the file) or cut short.
enum class PngHeader { NotPng, Whole, CutShort };

PngHeader readPngHeader(FILE* f, uint32_t& width, uint32_t& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    unsigned char head[24];
    unsigned char tail[12];
    std::rewind(f);
    if (std::fread(head, 1, sizeof head, f) != sizeof head || std::memcmp(head, kSignature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        return PngHeader::NotPng;
    }
    auto bigEndian = [&](int at) {
        return (static_cast<uint32_t>(head[at]) << 24) | (static_cast<uint32_t>(head[at + 1]) << 16) |
               (static_cast<uint32_t>(head[at + 2]) << 8) | head[at + 3];
    };
    width = bigEndian(16);
    height = bigEndian(20);
    const bool whole = std::fseek(f, -static_cast<long>(sizeof tail), SEEK_END) == 0 &&
                       std::fread(tail, 1, sizeof tail, f) == sizeof tail && std::memcmp(tail, kEnd, sizeof kEnd) == 0;
    std::rewind(f);
    return whole ? PngHeader::Whole : PngHeader::CutShort;
}

// The file as an SDL stream that closes it; null with `why` set when it is not
// a regular file (a named pipe never holds the open up) or cannot be opened.
SDL_RWops* streamOf(FILE* f) {
    SDL_RWops* rw = f ? SDL_RWFromFP(f, SDL_TRUE) : nullptr;
    if (f && !rw) std::fclose(f);
    return rw;
}

std::string tooLarge(uint32_t width, uint32_t height) {
    return stringf("its header claims %u x %u pixels, over the largest picture (%d a side, %ld pixels); not decoded",
                   width, height, Texture::kLargestSide, Texture::kMostPixels);
}

// The surface's pixels as RGBA rows, copied once (converted first only
// when the decoder gave another format).
bool copyRgba(SDL_Surface* surface, std::vector<uint8_t>& out, int& width, int& height) {
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    width = rgba->w;
    height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    out.clear();
    if (static_cast<std::size_t>(rgba->pitch) == rowBytes) {
        out.assign(src, src + rowBytes * static_cast<std::size_t>(height));
    } else {
        out.reserve(rowBytes * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = src + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
            out.insert(out.end(), row, row + rowBytes);
        }
    }
    SDL_UnlockSurface(rgba);
    if (rgba != surface) SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

Texture* Texture::loadAsset(const std::string& name, std::string* why) {
    const std::string path = AssetFiles::fullPath(name);
    std::string problem;
    FILE* f = openRegularFileStream(path, &problem);
    if (!f) {
        if (why && problem != std::strerror(ENOENT)) *why = problem;
        return nullptr;
    }
    uint32_t w = 0;
    uint32_t h = 0;
    const PngHeader header = readPngHeader(f, w, h);
    if (header != PngHeader::NotPng && !fitsLargestPicture(w, h)) {
        std::fclose(f);
        if (why) *why = tooLarge(w, h);
        return nullptr;
    }
    if (header == PngHeader::Whole) {
        std::fclose(f);
        return new Texture(name, path, static_cast<int>(w), static_cast<int>(h));
    }
    // Not a whole PNG: decoded now, as there is no cheap way to measure it.
    SDL_Surface* decoded = IMG_Load_RW(streamOf(f), 1);
    if (!decoded) return nullptr;
    Texture* texture = fitsLargestPicture(static_cast<uint32_t>(decoded->w), static_cast<uint32_t>(decoded->h))
                           ? fromSurface(name, decoded)
                           : nullptr;
    if (!texture && why) *why = tooLarge(static_cast<uint32_t>(decoded->w), static_cast<uint32_t>(decoded->h));
    SDL_FreeSurface(decoded);
    return texture;
}

Texture* Texture::fromSurface(const std::string& name, SDL_Surface* surface) {
    if (!surface) return nullptr;
    std::vector<uint8_t> pixels;
    int w = 0;
    int h = 0;
    if (!copyRgba(surface, pixels, w, h)) return nullptr;
    return new Texture(name, w, h, std::move(pixels));
}

bool Texture::decodeFile(const std::string& file, int width, int height, std::vector<uint8_t>& out) {
    // The file may have changed since it was measured: only the size it had is decoded.
    FILE* f = openRegularFileStream(file);
    uint32_t w = 0;
    uint32_t h = 0;
    const bool same = f && readPngHeader(f, w, h) != PngHeader::NotPng && w == static_cast<uint32_t>(width) &&
                      h == static_cast<uint32_t>(height);
    if (f && !same) std::fclose(f);
    SDL_Surface* surface = same ? IMG_Load_RW(streamOf(f), 1) : nullptr;
    int dw = 0;
    int dh = 0;
    const bool ok = surface && copyRgba(surface, out, dw, dh) && dw == width && dh == height;
    if (surface) SDL_FreeSurface(surface);
    return ok;
}

// SDL keeps a failed call's error text per thread, and frees it by itself
// only on the threads it made.
void Texture::endDecodingThread() { SDL_TLSCleanup(); }

}  // namespace eng
