// Drawing one full board frame with the offscreen software renderer: the
// background, 8 x 13 blocks from an atlas texture, their tips and a HUD strip;
// and the same quads drawn by plain SDL calls, for the draw ratio.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

using namespace eng;

namespace {

// Times one board frame through the engine and again through bare SDL, so the gap between the two
// is the engine's own cost. BM_BoardFrame hands a renderer and two textures to drawBoard, while
// BM_RawSdlBoardFrame repeats that layout inline, converting coordinates itself. Both paint back
// to front: background, blocks, tips, strip. The ratio means something only while both draw the
// same quads, so a change to the layout has to be made in both. Textures are built before the
// timed loops, which leaves their creation out of the result.
constexpr int kColumns = 8;
constexpr int kRows = 13;
constexpr float kCell = 80.0f;  // width of a block, and of its atlas picture
constexpr float kRowHeight = 62.0f;

// The green channel cycles with the pixel index, so the picture is not one flat colour; alpha is
// 255 throughout. The caller receives the creator's reference and has to release it.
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
            // Six 80-wide pictures take up 480 of the atlas's 512 pixels, hence the modulo. Row 1,
            // column 0 is block 8, which gives picture 2 at x = 160.
            const Rect src(static_cast<float>((row * kColumns + col) % 6) * kCell, 0, kCell, kCell);
            const Affine at = Affine::translation(static_cast<float>(col) * kCell,
                                                  30.0f + static_cast<float>(row) * kRowHeight);
            // The 80 x 80 picture is squeezed to 80 x 62, so blocks are scaled even when the
            // output is 640 x 960.
            r.drawTexture(atlas, src, at, {kCell, kRowHeight}, kWhite, 255);
        }
    }
    // Half-transparent tips go over blocks already drawn: y 300 to 362 straddles the rows starting
    // at 278 and 340, so they have to come after the grid.
    for (int tip = 0; tip < 4; ++tip) {
        r.fillRect(Affine::translation(kCell * static_cast<float>(tip), 300), {kCell, kRowHeight}, {255, 255, 0}, 128);
    }
    r.fillRect(Affine::translation(0, 860), {640, 100}, kBlack, 160);
    r.endFrame();
}

void BM_BoardFrame(benchmark::State& state) {
    auto renderer = SdlRenderer::offscreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                           {640, 960});
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Ref<Texture> background = solidTexture("background", 640, 960, 40);
    Ref<Texture> atlas = solidTexture("atlas", 512, 128, 200);
    // Each Ref holds its own reference by now, so the creator's can be dropped. Releasing before
    // the Ref took hold would destroy the texture.
    background->release();
    atlas->release();
    for (auto _ : state) {
        drawBoard(*renderer, *background, *atlas);
    }
    // One item is one frame, so the reported items per second are frames per second.
    state.SetItemsProcessed(state.iterations());
}

// Two triangles over `to`, sampling `src` of a tw x th texture (what the
// engine's renderer hands SDL for every quad).
void geometryCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& to) {
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    // SDL_RenderGeometry takes texture coordinates from 0 to 1, not pixels. A source at x = 160,
    // 80 wide, in the 512-wide atlas gives u from 0.3125 to 0.46875; a null source covers the
    // whole texture.
    const float u0 = src ? static_cast<float>(src->x) / static_cast<float>(tw) : 0.0f;
    const float v0 = src ? static_cast<float>(src->y) / static_cast<float>(th) : 0.0f;
    const float u1 = src ? static_cast<float>(src->x + src->w) / static_cast<float>(tw) : 1.0f;
    const float v1 = src ? static_cast<float>(src->y + src->h) / static_cast<float>(th) : 1.0f;
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex v[4] = {{{to.x, to.y}, white, {u0, v0}},
                             {{to.x + to.w, to.y}, white, {u1, v0}},
                             {{to.x + to.w, to.y + to.h}, white, {u1, v1}},
                             {{to.x, to.y + to.h}, white, {u0, v1}}};
    // Both triangles share the diagonal from corner 0 to corner 2, so four vertices are enough.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, t, v, 4, indices, 6);
}

// The same quads straight through SDL on the same kind of software renderer,
// with no engine: by SDL_RenderCopyF (range 2 = 0) or by SDL_RenderGeometry,
// as the engine's renderer draws (range 2 = 1).
void BM_RawSdlBoardFrame(benchmark::State& state) {
    const bool geometry = state.range(2) != 0;
    auto copy = [&](SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& to) {
        if (geometry)
            geometryCopy(r, t, src, to);
        else
            SDL_RenderCopyF(r, t, src, &to);
    };
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    // The renderer draws straight into this surface, so the surface has to outlive it.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!r) {
        state.SkipWithError("no software renderer");
        return;
    }
    auto texture = [&](int tw, int th, uint8_t shade) {
        Texture* made = solidTexture("raw", tw, th, shade);
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tw, th);
        // The pitch is in bytes, four per pixel. SDL copies the pixels here, which is why the
        // engine texture can be released before returning.
        SDL_UpdateTexture(t, nullptr, made->rgba().data(), tw * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        made->release();
        return t;
    };
    SDL_Texture* background = texture(640, 960, 40);
    SDL_Texture* atlas = texture(512, 128, 200);
    // Fills use the renderer's blend mode, not a texture's. SDL's default is no blending, which
    // would make the tips and the strip overwrite what lies beneath.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const float sx = static_cast<float>(w) / 640.0f;
    const float sy = static_cast<float>(h) / 960.0f;
    // Design units (y up) to output pixels (y down).
    auto dst = [&](float x, float y, float dw, float dh) {
        // Flipping needs the height as well, since SDL places a rectangle by its top edge. The
        // first row, y = 30 and 62 high, lands at 960 - 30 - 62 = 868, or 1736 on a 1920-high
        // output.
        return SDL_FRect{x * sx, (960.0f - y - dh) * sy, dw * sx, dh * sy};
    };
    for (auto _ : state) {
        // The clear uses the current draw colour, which the previous frame left as the strip's, so
        // it is set again every frame.
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_FRect full = dst(0, 0, 640, 960);
        copy(r, background, nullptr, full);
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                const SDL_Rect src{((row * kColumns + col) % 6) * static_cast<int>(kCell), 0, static_cast<int>(kCell),
                                   static_cast<int>(kCell)};
                SDL_FRect to = dst(static_cast<float>(col) * kCell, 30.0f + static_cast<float>(row) * kRowHeight, kCell,
                                   kRowHeight);
                copy(r, atlas, &src, to);
            }
        }
        SDL_SetRenderDrawColor(r, 255, 255, 0, 128);
        for (int tip = 0; tip < 4; ++tip) {
            SDL_FRect box = dst(kCell * static_cast<float>(tip), 300, kCell, kRowHeight);
            SDL_RenderFillRectF(r, &box);
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 160);
        SDL_FRect hud = dst(0, 860, 640, 100);
        SDL_RenderFillRectF(r, &hud);
        // SDL may queue draw calls until the present, so it belongs inside the timed loop.
        SDL_RenderPresent(r);
    }
    state.SetItemsProcessed(state.iterations());
    // Textures go before the renderer that owns them, and the surface goes last because the
    // renderer targets it.
    SDL_DestroyTexture(background);
    SDL_DestroyTexture(atlas);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

}  // namespace

// The arguments are output width and height. The first size matches the design size; the second
// stretches it by 1.6875 across and 2 down.
BENCHMARK(BM_BoardFrame)->Args({640, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSdlBoardFrame)
    ->Args({640, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({640, 960, 1})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
