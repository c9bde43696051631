// TempAssetRoot: a fresh asset root in a temporary folder for one test,
// with helpers to write text files and small PNGs into it. The previous
// root comes back when it goes.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/data/AssetFiles.h"

namespace testing_support {

struct Rgba {
    uint8_t r, g, b, a;
    // Compares all four channels, so two fully transparent pixels with different colours are not
    // equal.
    bool operator==(const Rgba&) const = default;
};

class TempAssetRoot {
public:
    // The old root is read in the initialiser, before setRoot() below replaces it.
    TempAssetRoot() : previous_(eng::AssetFiles::root()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "blockrise-assets-XXXXXX").string();
        // mkdtemp() overwrites the X's in place, so it needs a writable buffer, and pattern then
        // holds the real folder name. On failure dir_ stays empty.
        dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
        eng::AssetFiles::setRoot(dir_);
    }
    ~TempAssetRoot() {
        eng::AssetFiles::setRoot(previous_);
        // The error_code overload reports failure without throwing, which matters in a destructor.
        // An empty dir_ means no folder was made, so there is nothing to remove.
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    // A copy would remove the same folder and restore the root a second time.
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    void writeText(const std::string& name, const std::string& text) const {
        makeParent(name);
        // Binary mode keeps every byte, zeros included, so tests can write damaged PNGs with it
        // too. The temporary stream closes at the end of the statement, so the file is complete on
        // return.
        std::ofstream(path(name), std::ios::binary) << text;
    }

    // Row-major pixels, top row first.
    bool writePng(const std::string& name, int w, int h, const std::vector<Rgba>& pixels) const {
        makeParent(name);
        // RGBA32 means the bytes r, g, b, a in memory order on any machine, which the loop below
        // relies on.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return false;
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by pitch, since a surface may pad them beyond w * 4 bytes.
            auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) {
                // The list must hold w * h entries: in a 3 x 2 picture, (1, 1) is entry 1 * 3 + 1
                // = 4.
                const Rgba& p = pixels[static_cast<std::size_t>(y * w + x)];
                row[x * 4 + 0] = p.r;
                row[x * 4 + 1] = p.g;
                row[x * 4 + 2] = p.b;
                row[x * 4 + 3] = p.a;
            }
        }
        const bool ok = IMG_SavePNG(s, path(name).c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }

    void link(const std::string& name, const std::string& target) const {
        makeParent(name);
        // A relative target is resolved from the link's own folder, not from the asset root.
        std::filesystem::create_symlink(target, path(name));
    }

private:
    void makeParent(const std::string& name) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    }

    std::string previous_;
    std::string dir_;
};

// The pixels of a PNG as RGBA, top row first.
class PngPixels {
public:
    explicit PngPixels(const std::string& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        // After a failure the size stays 0 x 0 and the list empty, which loaded() reports as
        // false.
        if (!loaded) return;
        // A PNG may load in another pixel layout, so it is converted before four bytes a pixel are
        // read.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return;
        w_ = rgba->w;
        h_ = rgba->h;
        pixels_.resize(static_cast<std::size_t>(w_ * h_));
        for (int y = 0; y < h_; ++y) {
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < w_; ++x) {
                pixels_[static_cast<std::size_t>(y * w_ + x)] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2],
                                                                 row[x * 4 + 3]};
            }
        }
        SDL_FreeSurface(rgba);
    }

    bool loaded() const { return !pixels_.empty(); }
    int width() const { return w_; }
    int height() const { return h_; }
    // Coordinates are not checked; callers make sure of loaded() and the size first.
    Rgba at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * w_ + x)]; }

private:
    int w_ = 0;
    int h_ = 0;
    std::vector<Rgba> pixels_;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& p) {
    // Without the casts a uint8_t would print as a character.
    return out << "rgba(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}

}  // namespace testing_support
