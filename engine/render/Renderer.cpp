// Renderer base and the null backend.
// Depends on render/Renderer.h and the texture cache.
#include "engine/render/Renderer.h"

namespace eng {

Renderer::~Renderer() = default;

bool Renderer::prepare(Texture&) { return true; }

bool Renderer::drawLastFrameAgain() { return false; }

void Renderer::leaveUnchangedFramesUndrawn(bool) {}

bool Renderer::leftLastFrameUndrawn() const { return false; }

void Renderer::forgetShownFrame() {}

bool Renderer::writePng(const std::string&) { return false; }

void Renderer::graphicsContextRebuilt() { TextureCache::shared().dropBackendHandles(); }

void NullRenderer::beginFrame() { draws_ = 0; }

void NullRenderer::drawTexture(Texture&, const Rect&, const Affine&, Size, Color3, uint8_t) { ++draws_; }

void NullRenderer::fillRect(const Affine&, Size, Color3, uint8_t) { ++draws_; }

}  // namespace eng
