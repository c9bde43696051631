#include "Reduce.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace art {
namespace fs = std::filesystem;
namespace {

constexpr int kKeptBits = 5;
// A palette has to clear the bar with room to spare to be chosen. One
// without dithering is smallest, but shows bands in a smooth gradient; it
// is taken only when it comes very close (within kCloseTolerance), else one
// dithered at half strength (full dithering speckles).
constexpr double kPaletteShare = 0.994;
constexpr int kCloseTolerance = 8;
constexpr unsigned kMostWorkers = 6;

std::mutex reportLock;

void report(const std::string& line) {
    std::lock_guard<std::mutex> hold(reportLock);
    std::fprintf(stderr, "assetgen: %s\n", line.c_str());
}

// Runs a program with fixed arguments (no shell); true when it exits with 0.
bool runProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Their chatter on stdout is not wanted; errors still reach stderr.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) {
        report("cannot run " + args[0]);
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Pixels {
    SDL_Surface* surface = nullptr;
    explicit Pixels(const std::string& path) {
        if (SDL_Surface* any = IMG_Load(path.c_str())) {
            surface = SDL_ConvertSurfaceFormat(any, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(any);
        }
    }
    ~Pixels() {
        if (surface) SDL_FreeSurface(surface);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    uint8_t* at(int x, int y) const { return static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4; }
};

int premultiplied(const uint8_t* p, int channel) { return p[channel] * p[3] / 255; }

// The share of pixels whose colours, premultiplied, and alpha stay within
// the tolerance; 0 when the sizes differ.
double shareAlike(const Pixels& a, const Pixels& b, int tolerance) {
    if (!a.surface || !b.surface || a.surface->w != b.surface->w || a.surface->h != b.surface->h) return 0.0;
    long alike = 0;
    for (int y = 0; y < a.surface->h; ++y) {
        for (int x = 0; x < a.surface->w; ++x) {
            const uint8_t* p = a.at(x, y);
            const uint8_t* q = b.at(x, y);
            int most = std::abs(p[3] - q[3]);
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(premultiplied(p, c) - premultiplied(q, c)));
            if (most <= tolerance) ++alike;
        }
    }
    return static_cast<double>(alike) / (static_cast<double>(a.surface->w) * a.surface->h);
}

// Every channel rounded to kKeptBits bits, and the unseen colour of clear
// pixels dropped, so the packer finds more repeats.
bool writeFewerBits(const Pixels& drawn, const std::string& out) {
    const int step = 1 << (8 - kKeptBits);
    for (int y = 0; y < drawn.surface->h; ++y) {
        for (int x = 0; x < drawn.surface->w; ++x) {
            uint8_t* p = drawn.at(x, y);
            for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(std::min(255, (p[c] + step / 2) / step * step));
            if (p[3] == 0) p[0] = p[1] = p[2] = 0;
        }
    }
    return IMG_SavePNG(drawn.surface, out.c_str()) == 0;
}

// Writes the picture as a palette PNG into `out`; false if no palette keeps
// it looking the same.
bool quantize(const Pixels& original, const std::string& drawn, const std::string& out) {
    auto pngquant = [&](const std::string& dithering) {
        return runProgram({"pngquant", dithering, "--speed", "1", "--strip", "--force", "--output", out, "--", drawn});
    };
    if (pngquant("--nofs") && shareAlike(original, Pixels(out), kCloseTolerance) >= kPaletteShare) return true;
    return pngquant("--floyd=0.5") && shareAlike(original, Pixels(out), kReducedTolerance) >= kPaletteShare;
}

bool reduceOne(const fs::path& picture, const fs::path& drawnDir) {
    const fs::path drawn = drawnDir / picture.filename();
    const std::string palette = picture.string() + ".palette";
    const std::string reduced = picture.string() + ".reduced";
    std::error_code error;
    fs::copy_file(picture, drawn, fs::copy_options::overwrite_existing, error);
    if (error) {
        report("cannot copy " + picture.string() + ": " + error.message());
        return false;
    }
    Pixels original(drawn.string());
    if (!original.surface) {
        report("cannot read " + drawn.string());
        return false;
    }
    const bool usePalette = quantize(original, drawn.string(), palette);
    if (!usePalette && !writeFewerBits(original, palette)) {
        report("cannot write " + palette);
        return false;
    }
    // Packing only ever shrinks: zopflipng keeps the pixels exactly.
    // A palette picture packs best unfiltered and is quick to pack hard; a
    // full-colour one needs the filters tried and is slow.
    const std::string filters = usePalette ? "--filters=0" : "--filters=0me";
    const std::string iterations = usePalette ? "--iterations=15" : "--iterations=1";
    if (!runProgram({"zopflipng", "-y", iterations, filters, palette, reduced})) {
        fs::copy_file(palette, reduced, fs::copy_options::overwrite_existing, error);
    }
    fs::remove(palette, error);
    fs::rename(reduced, picture, error);
    if (error) {
        report("cannot replace " + picture.string() + ": " + error.message());
        return false;
    }
    return true;
}

}  // namespace

bool reducePictures(const std::string& assetDir, const std::string& drawnDir) {
    std::error_code error;
    fs::create_directories(drawnDir, error);
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(assetDir, error)) {
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    }
    if (error) {
        report("cannot list " + assetDir + ": " + error.message());
        return false;
    }
    // The biggest first, so the slowest one starts at once.
    std::sort(pictures.begin(), pictures.end(),
              [](const fs::path& a, const fs::path& b) { return fs::file_size(a) > fs::file_size(b); });
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> workers;
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
    for (unsigned i = 0; i < count; ++i) {
        workers.emplace_back([&] {
            for (std::size_t at = next++; at < pictures.size(); at = next++) {
                if (!reduceOne(pictures[at], drawnDir)) ok = false;
            }
        });
    }
    for (auto& w : workers) w.join();
    return ok;
}

}  // namespace art
