// SdlRenderer: textured and filled quads through SDL_RenderGeometry.
// Depends on render/Renderer, render/Texture, the log, SDL and SDL_image.
#include "engine/render/SdlRenderer.h"

#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include <cmath>

#include "engine/system/Log.h"

namespace eng {
namespace {

// Vertices go round the quad; the two triangles share a diagonal.
const int kDiagonal02[6] = {0, 1, 2, 0, 2, 3};
// The same quad split from vertex 1 to vertex 3. Both lists hold one triangle in their first three
// indices and the other in the last three, which is what lets drawQuad pass indices + 3.
const int kDiagonal13[6] = {1, 2, 3, 1, 3, 0};

// SDL's software renderer copies axis-aligned quads as rectangles (fast, with
// exact edges) but only spots them when the shared diagonal runs from the
// top-left to the bottom-right corner. That copy cannot turn a texture a
// quarter, so quarter-turned quads go one triangle at a time.
void drawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex (&v)[4], bool quarterTurned) {
    // Vertices 0 and 2 are opposite corners, in output pixels with y running down. An upright quad
    // with v0 at (0, 100) and v2 at (50, 0) gives -50 * 100, below zero, so diagonal 1-3 is taken,
    // from (50, 100) to (0, 0). Mirrored in x the product is positive, and diagonal 0-2 is then
    // the one from top-left to bottom-right.
    const float dx = v[0].position.x - v[2].position.x;
    const float dy = v[0].position.y - v[2].position.y;
    const int* indices = dx * dy < 0 ? kDiagonal13 : kDiagonal02;
    if (quarterTurned) {
        SDL_RenderGeometry(renderer, texture, v, 4, indices, 3);
        SDL_RenderGeometry(renderer, texture, v, 4, indices + 3, 3);
    } else {
        SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
    }
}

// Signs do not matter, just the sizes of the two products. A tie gives false, so such a quad is
// drawn in one call.
bool turnedMoreThanAnEighth(const Affine& t) { return std::abs(t.a * t.d) < std::abs(t.b * t.c); }

SDL_Surface* rgbaSurface(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32); }

}  // namespace

// One SDL texture of one renderer; the renderer keeps a list of them so it
// can free them all before the SDL_Renderer goes.
struct SdlRenderer::Handle {
    SDL_Texture* texture;
    // freeHandle is static and receives just the handle, so this is how it reaches the right map.
    SdlRenderer* owner;
};

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window, Size design) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        logWarning("SdlRenderer: no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    // The null target marks a window renderer: endFrame and writePng branch on it.
    auto renderer = std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
    renderer->useDesignSize(design);
    return renderer;
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int w, int h) {
    return offscreen(w, h, Size(static_cast<float>(w), static_cast<float>(h)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int w, int h, Size design) {
    SDL_Surface* surface = w > 0 && h > 0 ? rgbaSurface(w, h) : nullptr;
    if (!surface) {
        logWarning("SdlRenderer: no %d x %d offscreen surface: %s", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        logWarning("SdlRenderer: no software renderer: %s", SDL_GetError());
        // No SdlRenderer owns the surface yet, so it has to be freed here; once the constructor
        // below has it, the destructor does that.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto renderer = std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface));
    renderer->useDesignSize(design);
    return renderer;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target) : renderer_(renderer), target_(target) {
    // Quads without a texture blend by the renderer's draw mode, so fillRect's opacity depends on
    // this. Textured quads use the mode set on their texture in sdlTextureFor.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    // Each drop calls freeHandle, which takes the entry out of the map.
    while (!textures_.empty()) textures_.begin()->second->dropBackendHandle();
    // The order matters: SDL_DestroyRenderer also destroys the textures left in it, so the handles
    // go first, and the target surface must outlive the software renderer that draws into it.
    SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    if (kept_) SDL_FreeSurface(kept_);
}

// The callback registered with each texture in sdlTextureFor. The map entry is erased along with
// the handle, because sdlTextureFor takes a pointer found in the map as a live handle.
void SdlRenderer::freeHandle(void* handle) {
    auto* h = static_cast<Handle*>(handle);
    h->owner->textures_.erase(h);
    SDL_DestroyTexture(h->texture);
    delete h;
}

// A size that cannot be a design size leaves the output's pixels as design units.
void SdlRenderer::useDesignSize(Size size) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Set before the requested size is tried, so a refused size still leaves a usable one. At
    // least 1 a side, even if the output size is unknown, because beginFrame divides by it.
    design_ = Size(static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1)));
    setDesignSize(size);
}

// Call it between frames: the scales are worked out in beginFrame, while the draws read
// design_.height directly, so a change halfway would mix old and new sizes.
void SdlRenderer::setDesignSize(Size size) {
    if (size.width <= 0 || size.height <= 0) {
        logWarning("SdlRenderer: ignoring design size %.1f x %.1f", static_cast<double>(size.width),
                   static_cast<double>(size.height));
        return;
    }
    design_ = size;
}

void SdlRenderer::beginFrame() {
    // Read every frame: a window may have been resized since the last one.
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Lifts the viewport an earlier frame may have set, or an area since made empty would still
    // confine the drawing.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // SDL places vertices relative to the viewport's corner, so the draws need not add the area's
    // origin; they just need scales that fit its size. Fractions of a pixel are cut off.
    if (area_.size.width > 0 && area_.size.height > 0) {
        const SDL_Rect view{static_cast<int>(area_.origin.x), static_cast<int>(area_.origin.y),
                            static_cast<int>(area_.size.width), static_cast<int>(area_.size.height)};
        SDL_RenderSetViewport(renderer_, &view);
        w = view.w;
        h = view.h;
    }
    // A design of 800 x 600 on an output of 1600 x 900 gives scales of 2 and 1.5.
    scaleX_ = static_cast<float>(w) / design_.width;
    scaleY_ = static_cast<float>(h) / design_.height;
}

// The whole upload happens in one call. The answer is true even when no SDL texture was made, so a
// caller waiting for it moves on; drawTexture will ask sdlTextureFor again.
bool SdlRenderer::prepare(Texture& texture) {
    sdlTextureFor(texture);
    return true;
}

SDL_Texture* SdlRenderer::sdlTextureFor(Texture& texture) {
    auto* h = static_cast<Handle*>(texture.backendHandle());
    // The handle is looked up by address before it is read, since it may belong to another
    // renderer.
    if (h && textures_.count(h)) return h->texture;
    // No handle yet, or one of another renderer: make ours.
    if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
    const std::vector<uint8_t>& pixels = texture.rgba();
    if (texture.isBlank()) return nullptr;  // drawn transparent, at no cost
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                       texture.height());
    if (!t) {
        logWarning("SdlRenderer: cannot make a texture for \"%s\": %s", texture.name().c_str(), SDL_GetError());
        return nullptr;
    }
    // Rows are packed with four bytes a pixel, so a 300-pixel row takes 1200 bytes.
    SDL_UpdateTexture(t, nullptr, pixels.data(), texture.width() * 4);
    // Keep this after the upload: `pixels` may refer to the texture's own storage and must not be
    // read from here on.
    texture.releasePixels();  // SDL keeps its own copy; the file gives them again if ever needed
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto* handle = new Handle{t, this};
    texture.setBackendHandle(handle, &SdlRenderer::freeHandle);
    // The entry marks the handle as ours and lets the destructor reach the texture. It is a plain
    // pointer, so a texture must drop its handle before it is destroyed.
    textures_[handle] = &texture;
    return t;
}

void SdlRenderer::drawTexture(Texture& texture, const Rect& src, const Affine& toDesign, Size size, Color3 tint,
                              uint8_t opacity) {
    // Tested before sdlTextureFor, so an invisible quad does not cause a decode or an upload.
    if (opacity == 0 || size.width <= 0 || size.height <= 0) return;
    SDL_Texture* t = sdlTextureFor(texture);
    if (!t) return;
    const float tw = static_cast<float>(texture.width());
    const float th = static_cast<float>(texture.height());
    // Source pixels become fractions of the texture: x from 64 to 128 in a width of 256 gives 0.25
    // to 0.5.
    const float u0 = src.minX() / tw;
    const float u1 = src.maxX() / tw;
    // Texture rows run top-down, node y runs up: the source's top edge is the quad's top.
    const float vTop = src.minY() / th;
    const float vBottom = src.maxY() / th;
    // Round from the bottom-left: bottom-right, top-right, top-left. The uv list and drawQuad's
    // diagonals rely on this order.
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    const SDL_Color color{tint.r, tint.g, tint.b, opacity};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toDesign.apply(corners[i]);
        // Flips y before scaling: with a design height of 600 and a scale of 1.5, p.y = 600 lands
        // on row 0 and p.y = 0 on 900.
        v[i] = SDL_Vertex{{p.x * scaleX_, (design_.height - p.y) * scaleY_}, color, uv[i]};
    }
    drawQuad(renderer_, t, v, turnedMoreThanAnEighth(toDesign));
}

void SdlRenderer::fillRect(const Affine& toDesign, Size size, Color3 color, uint8_t opacity) {
    if (opacity == 0 || size.width <= 0 || size.height <= 0) return;
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    const SDL_Color c{color.r, color.g, color.b, opacity};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toDesign.apply(corners[i]);
        v[i] = SDL_Vertex{{p.x * scaleX_, (design_.height - p.y) * scaleY_}, c, {0, 0}};
    }
    // With no texture to turn, the two triangles can go in one call at any angle.
    drawQuad(renderer_, nullptr, v, false);
}

void SdlRenderer::endFrame() {
    SDL_RenderFlush(renderer_);
    // Has to come before the present. An offscreen renderer needs no copy, as target_ itself holds
    // the frame.
    if (!target_ && keepFrames_) keepFrame();
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::keepFrame() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The surface is reused from frame to frame and remade when the output size changes.
    if (!kept_ || kept_->w != w || kept_->h != h) {
        if (kept_) SDL_FreeSurface(kept_);
        kept_ = rgbaSurface(w, h);
        if (!kept_) return;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, kept_->pixels, kept_->pitch) != 0) {
        logWarning("SdlRenderer: cannot read the frame back: %s", SDL_GetError());
        // Dropped so that writeKeptFrame reports no frame instead of writing a stale or half-read
        // one.
        SDL_FreeSurface(kept_);
        kept_ = nullptr;
    }
}

std::vector<uint8_t> SdlRenderer::readPixels() {
    SDL_RenderFlush(renderer_);
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // An output without area gives an empty vector, which the next test turns away before reading.
    // 320 x 200 needs 256000 bytes.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w > 0 ? w : 0) * static_cast<std::size_t>(h > 0 ? h : 0) * 4);
    if (pixels.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        logWarning("SdlRenderer: cannot read the output back: %s", SDL_GetError());
        return {};
    }
    return pixels;
}

bool SdlRenderer::writePng(const std::string& path) {
    if (!target_) return writeKeptFrame(path);
    // SDL queues draw calls; this makes sure they have reached the surface before it is encoded.
    SDL_RenderFlush(renderer_);
    return writeSurfacePng(path, target_);
}

bool SdlRenderer::writeKeptFrame(const std::string& path) const {
    if (!kept_) {
        logWarning("SdlRenderer: no kept frame to write to \"%s\" (see setKeepFrames)", path.c_str());
        return false;
    }
    SDL_Surface* scaled = rgbaSurface(static_cast<int>(std::lround(design_.width)),
                                      static_cast<int>(std::lround(design_.height)));
    if (!scaled) return false;
    // Copies colour and alpha as they are; blending would mix translucent pixels with the empty
    // surface beneath.
    SDL_SetSurfaceBlendMode(kept_, SDL_BLENDMODE_NONE);
    const bool blitted = SDL_BlitScaled(kept_, nullptr, scaled, nullptr) == 0;
    if (!blitted) logWarning("SdlRenderer: cannot scale the frame for \"%s\": %s", path.c_str(), SDL_GetError());
    // A failed scaling stops here, so no PNG of an unfilled surface is written.
    const bool ok = blitted && writeSurfacePng(path, scaled);
    SDL_FreeSurface(scaled);
    return ok;
}

}  // namespace eng
