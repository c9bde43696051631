// GlesRenderer: the Renderer over OpenGL ES 2.0, the one the phone draws
// with. It draws into whatever context is current when a frame begins (the
// phone's surface, or one the desktop or a test makes) and never binds a
// framebuffer of its own, so it draws into the one that is bound.
//
// The design area is stretched over the whole output, x and y scaled apart
// (exact fit), with the design origin at the bottom left. Upright quads land
// on whole pixels as the software renderer puts them. A fill is a quad of
// a 1 x 1 white texture, so fills and pictures take one path. Textures hold
// straight (not premultiplied) alpha; every quad blends the same way, so
// consecutive quads of one texture go in one draw call. The frame's vertices
// collect in one buffer that is reused from frame to frame: a steady frame
// allocates nothing.
//
// The last frame is kept (its draw calls, the textures they use and the
// vertices still in the GL buffer), so it can be drawn once more as it was
// while a new screen's pictures arrive: drawLastFrameAgain.
//
// Nothing reaches GL's framebuffer before the frame ends: a frame whose
// quads and textures are all those of the last one drawn is, when asked
// (leaveUnchangedFramesUndrawn), not drawn at all, not even cleared.
//
// Context rebuild: when the platform makes a new context (the old one and
// every object in it are gone), call graphicsContextRebuilt() with the new
// one current: the shader, the buffers and every texture this renderer had
// are made again from their sources before it returns.
//
// Self-contained: depends on render/Renderer, render/Texture, render/PngFile
// (writePng only) and the log; GL ES 2 inside the .cpp, nothing of SDL.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class GlesRenderer : public Renderer {
public:
    // Touches no GL: the objects are made at the first frame, in the context
    // current then.
    GlesRenderer();
    // Deletes its GL objects; the context they live in must be current.
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // The output in pixels (the surface size). Until it is set, the viewport
    // that is current when a frame begins is used.
    void setOutputSize(int width, int height);
    // The output is a part of the surface: `width` x `height` pixels whose
    // lower-left corner is (x, y) from the surface's lower-left (GL's way).
    // The whole surface is still cleared to black each frame.
    void setOutputArea(int x, int y, int width, int height);
    void setDesignSize(Size size);
    Size designSize() const { return design_; }

    void beginFrame() override;
    void drawTexture(Texture& texture, const Rect& src, const Affine& toDesign, Size size, Color3 tint,
                     uint8_t opacity) override;
    void fillRect(const Affine& toDesign, Size size, Color3 color, uint8_t opacity) override;
    void endFrame() override;
    // Sends the texture to GL a strip of rows a call (kUploadStripBytes).
    bool prepare(Texture& texture) override;
    static constexpr std::size_t kUploadStripBytes = 1 << 20;
    void graphicsContextRebuilt() override;
    // The last frame again, from what it left in GL: the same draw calls
    // over the same vertices and textures (kept alive until the next frame).
    // False before the first frame, after a rebuilt context or a new output
    // size or place, and after a frame too big for one vertex upload.
    bool drawLastFrameAgain() override;
    bool keepsLastFrame() const { return lastFrameKept_; }
    void leaveUnchangedFramesUndrawn(bool on) override { leaveUnchanged_ = on; }
    bool leftLastFrameUndrawn() const override { return leftUndrawn_; }
    void forgetShownFrame() override { shownKept_ = false; }

    // The bound framebuffer's pixels of the output, RGBA, top row first.
    std::vector<uint8_t> readPixels();
    bool writePng(const std::string& path) override;

    // True once the shader and buffers exist in the current context.
    bool ready() const { return program_ != 0; }
    int drawCallsLastFrame() const { return drawCallsLastFrame_; }
    int quadsLastFrame() const { return quadsLastFrame_; }
    int outputWidth() const { return outputW_; }
    int outputHeight() const { return outputH_; }
    // Number of textures that hold a GL texture of this renderer.
    std::size_t textureCount() const { return textures_.size(); }

private:
    struct Vertex {
        float x, y;  // output pixels, origin top-left
        float u, v;
        float uMin, vMin, uMax, vMax;  // where sampling may reach
        uint8_t r, g, b, a;
    };
    // The part of a texture a quad shows, in texture coordinates.
    struct TexelArea {
        float left, right, bottom, top;
        float uMin, vMin, uMax, vMax;
    };
    struct Batch {
        unsigned texture;
        int firstQuad;
        int quads;
    };
    struct Handle;

    bool makeGlObjects();
    void forgetGlObjects();
    void deleteGlObjects();
    unsigned glTextureFor(Texture& texture);
    // A new GL texture with the first `rows` rows of the picture.
    unsigned uploadTexture(const Texture& texture, int rows) const;
    void uploadRows(const Texture& texture, int from, int to) const;
    Handle* handleOf(Texture& texture) const;
    Handle* startTexture(Texture& texture, int rows);
    // Up to `rows` more rows; the pixels go once the texture is whole.
    void finishTexture(Texture& texture, Handle& handle, int rows);
    // `owner` is the texture behind `texture` (null for the white one).
    void addQuad(unsigned texture, Texture* owner, const Affine& toDesign, Size size, const TexelArea& area,
                 Color3 tint, uint8_t opacity);
    void toPixels(const Affine& toDesign, Size size, Vec2 (&corners)[4]) const;
    bool offOutput(const Vec2 (&corners)[4]) const;
    void growIndicesFor(int quads);
    void flush();
    void pointAttributes();
    void drawBatches(const std::vector<Batch>& batches);
    void applyState();
    // The output cleared, once a frame, just before its first draw call.
    void clearOnce();
    // This frame's quads are those of the frame drawn last, over the same textures.
    bool sameAsShown() const;
    void rememberShown();
    static void freeHandle(void* handle);

    Size design_{640, 960};
    int outputW_ = 0;
    int outputH_ = 0;
    bool outputSet_ = false;
    int outputX_ = 0;  // the output's lower-left corner on the surface
    int outputY_ = 0;
    bool warnedNoContext_ = false;
    bool shaderFailed_ = false;
    int largestTexture_ = 0;  // a side, GL_MAX_TEXTURE_SIZE of the context

    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned white_ = 0;
    int positionAt_ = -1;
    int uvAt_ = -1;
    int uvBoundsAt_ = -1;
    int colorAt_ = -1;
    int projectionAt_ = -1;
    int samplerAt_ = -1;

    std::vector<Vertex> vertices_;  // this frame's quads, four corners each
    std::vector<Batch> batches_;
    // The last frame, as flushed: its draw calls and the textures behind them.
    std::vector<Batch> lastBatches_;
    std::vector<Ref<Texture>> lastTextures_;
    std::vector<Ref<Texture>> frameTextures_;  // this frame's, becoming the last frame's
    int flushesThisFrame_ = 0;
    bool lastFrameKept_ = false;
    bool keptBeforeThisFrame_ = false;
    bool clearedThisFrame_ = false;
    // The frame drawn last, to tell an unchanged frame by.
    std::vector<Vertex> shownVertices_;
    std::vector<Batch> shownBatches_;
    bool shownKept_ = false;
    unsigned long texturesDeleted_ = 0;  // a deleted texture's name may come back for another picture
    unsigned long texturesDeletedWhenShown_ = 0;
    bool leaveUnchanged_ = false;
    bool leftUndrawn_ = false;
    std::vector<uint16_t> indices_;
    int indexQuads_ = 0;           // quads the index buffer covers
    std::size_t bufferBytes_ = 0;  // size of the vertex buffer on the GL side
    int drawCalls_ = 0;
    int drawCallsLastFrame_ = 0;
    int quadsLastFrame_ = 0;
    std::unordered_map<Handle*, Texture*> textures_;
};

}  // namespace eng
