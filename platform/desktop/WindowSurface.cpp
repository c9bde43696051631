/*
 * Fits a 2:3 picture into whatever size the desktop window takes and passes that placement on to
 * the game and the renderer. Each reported size goes through resized(), which may first ask SDL
 * for a corrected window size, then places the picture for the size it was given. A fullscreen
 * switch raises a flag that the next player-marked resize consumes, so that size is left
 * uncorrected.
 */
#include "WindowSurface.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "AppEntry.h"
#include "GameApp.h"
#include "engine/render/SdlRenderer.h"

namespace {

constexpr int kShapeW = GameApp::kDesignWidth;
constexpr int kShapeH = GameApp::kDesignHeight;

// Cross-multiplied to stay in integers; the slack is one pixel of width. At height 901 the exact
// width is 600.67, so 600 and 601 pass and 602 does not. Sizes rounded by keepTwoByThree therefore
// pass too and are not corrected again.
bool isTwoByThree(int width, int height) { return std::abs(width * kShapeH - height * kShapeW) <= kShapeH; }

}  // namespace

PictureArea letterbox(int width, int height, bool stretch) {
    if (stretch || width <= 0 || height <= 0) return {0, 0, width, height};
    // Wider than 2:3: full height, bars left and right; taller: full width, bars above and below.
    if (static_cast<long>(width) * kShapeH > static_cast<long>(height) * kShapeW) {
        // A 1000x900 surface gives w = 600 and bars of 200 on each side.
        const int w = static_cast<int>(std::lround(static_cast<double>(height) * kShapeW / kShapeH));
        return {(width - w) / 2, 0, w, height};
    }
    const int h = static_cast<int>(std::lround(static_cast<double>(width) * kShapeH / kShapeW));
    return {0, (height - h) / 2, width, h};
}

void WindowSurface::resized(int width, int height, bool byThePlayer) {
    if (byThePlayer && !switching_ && !stretch_ && !isFullscreen() && !isTwoByThree(width, height)) {
        keepTwoByThree(width, height);
    }
    if (byThePlayer) switching_ = false;
    lastWidth_ = width;
    // Stored only after keepTwoByThree has compared the new height with the previous one.
    lastHeight_ = height;
    // Must precede setPictureArea, which reads the frame size set here to flip y for GL.
    app::resize(width, height);
    const PictureArea area = letterbox(width, height, stretch_);
    app::setPictureArea(area.x, area.y, area.width, area.height);
    if (!renderer_) return;
    // SDL's renderer draws in output pixels, which a high-density screen has more of than points.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &outW, &outH);
    const float sx = width > 0 ? static_cast<float>(outW) / static_cast<float>(width) : 1.0f;
    const float sy = height > 0 ? static_cast<float>(outH) / static_cast<float>(height) : 1.0f;
    renderer_->setOutputArea(eng::Rect(std::round(area.x * sx), std::round(area.y * sy), std::round(area.width * sx),
                                       std::round(area.height * sy)));
}

// Keeps the side the player changed; the window manager may still refuse,
// and the letterbox covers that.
void WindowSurface::keepTwoByThree(int width, int height) {
    // When both sides change, height wins: 600x900 dragged to 700x960 becomes 640x960.
    const bool heightChanged = height != lastHeight_;
    int w = width, h = height;
    if (heightChanged) {
        w = static_cast<int>(std::lround(static_cast<double>(height) * kShapeW / kShapeH));
    } else {
        h = static_cast<int>(std::lround(static_cast<double>(width) * kShapeH / kShapeW));
    }
    // Never larger than the screen's usable part.
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable) == 0 && usable.h > 0) {
        if (h > usable.h) {
            h = usable.h;
            w = static_cast<int>(std::lround(static_cast<double>(h) * kShapeW / kShapeH));
        }
        // Checked after the height limit; this can only shrink h further, so both limits hold.
        if (w > usable.w) {
            w = usable.w;
            h = static_cast<int>(std::lround(static_cast<double>(w) * kShapeH / kShapeW));
        }
    }
    SDL_SetWindowSize(window_, w, h);
}

bool WindowSurface::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void WindowSurface::toggleFullscreen() {
    // Raised before the SDL call so the resize it causes already finds it set.
    switching_ = true;
    SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}
