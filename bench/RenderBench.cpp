// Drawing one full board frame with the offscreen software renderer: the
// background, 8 x 13 blocks from an atlas texture, their tips and a HUD strip.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

using namespace eng;

namespace {

constexpr int kColumns = 8;
constexpr int kRows = 13;
constexpr float kCell = 80.0f;      // width of a block, and of its atlas picture
constexpr float kRowHeight = 62.0f;

Texture* solidTexture(const char* name, int w, int h, uint8_t shade) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w * h) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = shade;
        pixels[i + 1] = static_cast<uint8_t>(i / 4 % 251);
        pixels[i + 2] = static_cast<uint8_t>(255 - shade);
        pixels[i + 3] = 255;
    }
    return new Texture(name, w, h, std::move(pixels));
}

void drawBoard(SdlRenderer& r, Texture& background, Texture& atlas) {
    r.beginFrame();
    r.drawTexture(background, Rect(0, 0, 640, 960), Affine::identity(), {640, 960}, kWhite, 255);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const Rect src(static_cast<float>((row * kColumns + col) % 6) * kCell, 0, kCell, kCell);
            const Affine at =
                Affine::translation(static_cast<float>(col) * kCell, 30.0f + static_cast<float>(row) * kRowHeight);
            r.drawTexture(atlas, src, at, {kCell, kRowHeight}, kWhite, 255);
        }
    }
    for (int tip = 0; tip < 4; ++tip) {
        r.fillRect(Affine::translation(kCell * static_cast<float>(tip), 300), {kCell, kRowHeight}, {255, 255, 0}, 128);
    }
    r.fillRect(Affine::translation(0, 860), {640, 100}, kBlack, 160);
    r.endFrame();
}

void BM_BoardFrame(benchmark::State& state) {
    auto renderer = SdlRenderer::offscreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), {640, 960});
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Ref<Texture> background = solidTexture("background", 640, 960, 40);
    Ref<Texture> atlas = solidTexture("atlas", 512, 128, 200);
    background->release();
    atlas->release();
    for (auto _ : state) {
        drawBoard(*renderer, *background, *atlas);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_BoardFrame)->Args({640, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
