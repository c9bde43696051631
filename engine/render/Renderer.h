// Renderer: the interface that the node tree draws through, and the null
// backend used by tests and headless runs. Coordinates given to a renderer
// are design units (the game's design size, origin bottom-left); the backend maps them
// onto its output with independent x and y scale (exact fit).
// Depends on core and render/Texture.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"

namespace eng {

class Renderer {
public:
    virtual ~Renderer();

    virtual void beginFrame() = 0;
    // Draws the pixels `src` of `texture` (pixels, origin top-left) over the
    // node-space rectangle (0, 0, size) mapped to design space by `toDesign`.
    virtual void drawTexture(Texture& texture, const Rect& src, const Affine& toDesign, Size size, Color3 tint,
                             uint8_t opacity) = 0;
    // Fills the node-space rectangle (0, 0, size).
    virtual void fillRect(const Affine& toDesign, Size size, Color3 color, uint8_t opacity) = 0;
    virtual void endFrame() = 0;

    // The platform made a new graphics context (the old one is gone with
    // everything in it) and made it current: rebuild what drawing needs.
    // By default every texture's backend handle is dropped, to be made again on use.
    virtual void graphicsContextRebuilt();

    // Makes the backend's own copy of a texture ahead of its first draw (a
    // texture arrived from the PictureDecoder), all at once or a part a
    // call; true once it is whole. By default nothing to make: a backend
    // without copies draws from the pixels.
    virtual bool prepare(Texture& texture);

    // Draws the last finished frame once more, exactly as it was (for a
    // shell that shows every frame it is handed, while a new screen's
    // pictures are still on their way). False where that frame is not kept
    // whole (none yet, the graphics context or the output changed since, a
    // backend that keeps no frame): the caller then draws as usual.
    virtual bool drawLastFrameAgain();

    // While on, a frame the same as the last one drawn (the same quads of the
    // same pictures on the same output: nothing moved by a pixel) is not
    // drawn at all, for a shell that keeps showing its last picture. By
    // default every frame is drawn.
    virtual void leaveUnchangedFramesUndrawn(bool on);
    // The last frame was the same as the one before and was left undrawn.
    virtual bool leftLastFrameUndrawn() const;
    // The shell lost the picture it showed (a window uncovered): the next
    // frame is drawn, changed or not.
    virtual void forgetShownFrame();

    // Writes the last finished frame as a PNG. False where the backend keeps
    // no pixels.
    virtual bool writePng(const std::string& path);
};

// Draws nothing; counts what it was asked to draw.
class NullRenderer : public Renderer {
public:
    void beginFrame() override;
    void drawTexture(Texture&, const Rect&, const Affine&, Size, Color3, uint8_t) override;
    void fillRect(const Affine&, Size, Color3, uint8_t) override;
    void endFrame() override {}

    int drawsLastFrame() const { return draws_; }

private:
    int draws_ = 0;
};

}  // namespace eng
