// SdlRenderer: the Renderer over an SDL_Renderer, for a window or for an
// offscreen surface (screenshots, tests, benchmarks; no display needed).
// The design area is stretched over the whole output, x and y scaled
// independently (exact fit), with y flipped so the design origin is at the
// bottom left. Every quad is two triangles, so any affine transform works.
// Depends on core, render/Renderer and render/Texture; SDL inside the .cpp.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

class SdlRenderer : public Renderer {
public:
    // Accelerated if possible, else software; no vsync (the caller paces
    // frames). Null with a log line if SDL cannot make a renderer.
    // `design` is the game's design size, stretched over the window.
    static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window, Size design);
    // Draws into an RGBA surface of w x h pixels, by default with a design
    // size of w x h. Null with a log line on failure.
    static std::unique_ptr<SdlRenderer> offscreen(int w, int h);
    static std::unique_ptr<SdlRenderer> offscreen(int w, int h, Size design);

    // Frees the SDL textures made for every texture drawn here.
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void setDesignSize(Size size);
    Size designSize() const { return design_; }
    // Draws the design area into this part of the output (pixels from the
    // top-left corner), the rest black; an empty area means the whole output.
    void setOutputArea(Rect area) { area_ = area; }

    void beginFrame() override;
    void drawTexture(Texture& texture, const Rect& src, const Affine& toDesign, Size size, Color3 tint,
                     uint8_t opacity) override;
    void fillRect(const Affine& toDesign, Size size, Color3 color, uint8_t opacity) override;
    void endFrame() override;
    bool prepare(Texture& texture) override;

    // Offscreen: the surface at its own size. Window: the frame kept by
    // setKeepFrames(true), scaled to the design size; false when none is kept.
    bool writePng(const std::string& path) override;
    // The output's pixels as they are now, RGBA, top row first; empty on failure.
    std::vector<uint8_t> readPixels();
    // A window's pixels are gone after it presents; keeping a copy of each
    // frame costs a read-back, so it is off unless asked for.
    void setKeepFrames(bool keep) { keepFrames_ = keep; }

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Number of textures that hold an SDL texture of this renderer.
    std::size_t textureCount() const { return textures_.size(); }

private:
    struct Handle;

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target);
    void useDesignSize(Size size);
    static void freeHandle(void* handle);
    SDL_Texture* sdlTextureFor(Texture& texture);
    void keepFrame();
    bool writeKeptFrame(const std::string& path) const;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // offscreen only; owned
    SDL_Surface* kept_ = nullptr;    // window only; the last kept frame
    bool keepFrames_ = false;
    Size design_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Rect area_;
    std::unordered_map<Handle*, Texture*> textures_;
};

}  // namespace eng
