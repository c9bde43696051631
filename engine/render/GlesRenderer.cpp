// GlesRenderer: batched textured quads through OpenGL ES 2.0.
// Depends on render/Renderer, render/Texture, render/PngFile, the log and GL ES 2.
#include "engine/render/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/render/PngFile.h"
#include "engine/system/Log.h"

namespace eng {
namespace {

// 16-bit indices reach 65536 corners: a frame with more quads is drawn in parts.
constexpr int kMaxQuadsPerFlush = 65536 / 4;
// Enough for a full level frame without growing.
constexpr int kInitialQuads = 1024;
// One call sends at most this many bytes of a texture: a browser's WebGL
// waits for its GPU process on larger ones (tens of milliseconds), GL does
// not mind.
constexpr std::size_t kMostBytesACall = 256 * 1024;
// WebGL answers glGetError only once the GPU process has done every call
// before it: a wait of up to tens of milliseconds, in the frame that makes a
// texture. There a texture is only checked against the largest size GL takes.
#if defined(__EMSCRIPTEN__)
constexpr bool kAskForUploadErrors = false;
#else
constexpr bool kAskForUploadErrors = true;
#endif

const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_uvBounds;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_uv;
varying vec4 v_uvBounds;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_uv = a_uv;
    v_uvBounds = a_uvBounds;
    v_color = a_color;
}
)";

// Sampling stays inside the picture's own texels, so a stretched frame of an
// atlas never shows a sliver of its neighbour. Texture coordinates need high
// precision: at medium (16 bits) a 2048-texel atlas is addressed to a texel at best.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_uvBounds;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, clamp(v_uv, v_uvBounds.xy, v_uvBounds.zw)) * v_color;
}
)";

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    if (shader == 0) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        logWarning("GlesRenderer: shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = vertex && fragment ? glCreateProgram() : 0;
    if (program) {
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char info[512] = {};
            glGetProgramInfoLog(program, sizeof info, nullptr, info);
            logWarning("GlesRenderer: shader program does not link: %s", info);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // The program keeps what it needs.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return program;
}

const uint8_t kWhitePixel[4] = {255, 255, 255, 255};

}  // namespace

// One GL texture of one renderer, attached to a Texture as its backend handle.
struct GlesRenderer::Handle {
    GLuint name;
    GlesRenderer* owner;
    int rowsUploaded;  // the texture's height once it is whole
};

GlesRenderer::GlesRenderer() {
    vertices_.reserve(static_cast<std::size_t>(kInitialQuads) * 4);
    batches_.reserve(256);
}

GlesRenderer::~GlesRenderer() {
    lastTextures_.clear();
    frameTextures_.clear();
    // Each drop calls freeHandle, which deletes the GL texture and the entry.
    while (!textures_.empty()) textures_.begin()->second->dropBackendHandle();
    deleteGlObjects();
}

void GlesRenderer::setOutputSize(int width, int height) { setOutputArea(0, 0, width, height); }

void GlesRenderer::setOutputArea(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        logWarning("GlesRenderer: ignoring output size %d x %d", width, height);
        return;
    }
    // The last frame's vertices are in the old output's pixels.
    if (x != outputX_ || y != outputY_ || width != outputW_ || height != outputH_) {
        lastFrameKept_ = false;
        shownKept_ = false;
    }
    outputW_ = width;
    outputH_ = height;
    outputX_ = x;
    outputY_ = y;
    outputSet_ = true;
}

void GlesRenderer::setDesignSize(Size size) {
    if (size.width <= 0 || size.height <= 0) {
        logWarning("GlesRenderer: ignoring design size %.1f x %.1f", static_cast<double>(size.width),
                   static_cast<double>(size.height));
        return;
    }
    if (size.width != design_.width || size.height != design_.height) {
        lastFrameKept_ = false;
        shownKept_ = false;
    }
    design_ = size;
}

// --- GL objects ---

bool GlesRenderer::makeGlObjects() {
    if (program_) return true;
    // With no current context GL answers nothing; try again next frame.
    if (!glGetString(GL_VERSION)) {
        if (!warnedNoContext_) logWarning("GlesRenderer: no current GL ES context, drawing nothing");
        warnedNoContext_ = true;
        return false;
    }
    if (shaderFailed_) return false;
    program_ = link(kVertexShader, kFragmentShader);
    if (!program_) {
        shaderFailed_ = true;  // logged once; the same driver would fail the same way
        return false;
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    largestTexture_ = largest > 0 ? largest : INT_MAX;
    positionAt_ = glGetAttribLocation(program_, "a_position");
    uvAt_ = glGetAttribLocation(program_, "a_uv");
    uvBoundsAt_ = glGetAttribLocation(program_, "a_uvBounds");
    colorAt_ = glGetAttribLocation(program_, "a_color");
    projectionAt_ = glGetUniformLocation(program_, "u_projection");
    samplerAt_ = glGetUniformLocation(program_, "u_texture");

    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    bufferBytes_ = 0;
    indexQuads_ = 0;
    growIndicesFor(kInitialQuads);

    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kWhitePixel);

    for (auto& [handle, texture] : textures_) {
        handle->name = uploadTexture(*texture, texture->height());
        handle->rowsUploaded = texture->height();
    }
    warnedNoContext_ = false;
    return true;
}

void GlesRenderer::forgetGlObjects() {
    program_ = 0;
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    white_ = 0;
    bufferBytes_ = 0;
    indexQuads_ = 0;
    for (auto& entry : textures_) entry.first->name = 0;
}

void GlesRenderer::deleteGlObjects() {
    if (program_) glDeleteProgram(program_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (white_) glDeleteTextures(1, &white_);
    forgetGlObjects();
}

void GlesRenderer::graphicsContextRebuilt() {
    // The old context took its objects with it; their names mean nothing
    // (or something else) in the new one, so they are never deleted.
    forgetGlObjects();
    vertices_.clear();
    batches_.clear();
    lastFrameKept_ = false;
    shownKept_ = false;
    lastBatches_.clear();
    lastTextures_.clear();
    shaderFailed_ = false;
    makeGlObjects();
}

void GlesRenderer::freeHandle(void* handle) {
    auto* h = static_cast<Handle*>(handle);
    h->owner->textures_.erase(h);
    ++h->owner->texturesDeleted_;
    // Its GL texture goes (a dropped handle): the last frame cannot be drawn again without it.
    for (const Batch& batch : h->owner->lastBatches_) {
        if (h->name && batch.texture == h->name) h->owner->lastFrameKept_ = false;
    }
    if (h->name) glDeleteTextures(1, &h->name);
    delete h;
}

unsigned GlesRenderer::uploadTexture(const Texture& texture, int rows) const {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Any size: no mipmaps and clamped edges, as GL ES 2 wants for such textures.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool tooLarge = largestTexture_ > 0 &&
                          (texture.width() > largestTexture_ || texture.height() > largestTexture_);
    // Only the upload's own error counts.
    for (int i = 0; kAskForUploadErrors && i < 8 && glGetError() != GL_NO_ERROR; ++i) {}
    const int sent = std::min(rows, texture.height());
    const bool oneCall = sent == texture.height() &&
                         static_cast<std::size_t>(texture.width()) * 4 * static_cast<std::size_t>(sent) <=
                             kMostBytesACall;
    // Else the storage first, then the first rows.
    if (!tooLarge) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     oneCall ? texture.rgba().data() : nullptr);
        if (!oneCall) uploadRows(texture, 0, sent);
    }
    if (tooLarge || (kAskForUploadErrors && glGetError() != GL_NO_ERROR)) {
        logWarning("GlesRenderer: cannot make a %d x %d texture for \"%s\"", texture.width(), texture.height(),
                   texture.name().c_str());
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

void GlesRenderer::uploadRows(const Texture& texture, int from, int to) const {
    const std::size_t rowBytes = static_cast<std::size_t>(texture.width()) * 4;
    const int rowsACall = std::max(1, static_cast<int>(kMostBytesACall / rowBytes));
    for (int at = from; at < to; at += rowsACall) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, at, texture.width(), std::min(rowsACall, to - at), GL_RGBA,
                        GL_UNSIGNED_BYTE, texture.rgba().data() + rowBytes * static_cast<std::size_t>(at));
    }
}

GlesRenderer::Handle* GlesRenderer::handleOf(Texture& texture) const {
    auto* h = static_cast<Handle*>(texture.backendHandle());
    return h && textures_.count(h) ? h : nullptr;
}

GlesRenderer::Handle* GlesRenderer::startTexture(Texture& texture, int rows) {
    auto* handle = new Handle{uploadTexture(texture, rows), this, std::min(rows, texture.height())};
    if (!handle->name) handle->rowsUploaded = texture.height();  // failed: nothing more to send
    texture.setBackendHandle(handle, &GlesRenderer::freeHandle);
    textures_[handle] = &texture;
    return handle;
}

void GlesRenderer::finishTexture(Texture& texture, Handle& handle, int rows) {
    const int to = std::min(texture.height(), handle.rowsUploaded + rows);
    if (handle.name && to > handle.rowsUploaded) {
        glBindTexture(GL_TEXTURE_2D, handle.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        uploadRows(texture, handle.rowsUploaded, to);
    }
    handle.rowsUploaded = to;
    // GL keeps its own copy once it is whole; the file gives the pixels again if ever needed.
    if (to >= texture.height() && handle.name) texture.releasePixels();
}

unsigned GlesRenderer::glTextureFor(Texture& texture) {
    Handle* h = handleOf(texture);
    // No handle yet, or one of another renderer: make ours.
    if (!h) {
        if (texture.width() <= 0 || texture.height() <= 0) return 0;
        texture.rgba();
        if (texture.isBlank()) return 0;  // drawn transparent, at no cost
        h = startTexture(texture, texture.height());
        finishTexture(texture, *h, 0);
    } else if (h->rowsUploaded < texture.height()) {
        finishTexture(texture, *h, texture.height());  // drawn before it was all sent ahead: the rest now
    }
    return h->name;
}

bool GlesRenderer::prepare(Texture& texture) {
    if (!makeGlObjects() || texture.width() <= 0 || texture.height() <= 0) return true;
    // A strip of rows a frame, so no frame spends long on one big picture.
    const int rows = std::max(1, static_cast<int>(kUploadStripBytes / (static_cast<std::size_t>(texture.width()) * 4)));
    Handle* h = handleOf(texture);
    if (!h) {
        texture.rgba();
        if (texture.isBlank()) return true;  // nothing to send: drawn transparent
        h = startTexture(texture, rows);
        if (h->rowsUploaded >= texture.height()) finishTexture(texture, *h, 0);
    } else {
        finishTexture(texture, *h, rows);
    }
    return h->rowsUploaded >= texture.height();
}

// --- a frame ---

void GlesRenderer::beginFrame() {
    vertices_.clear();
    batches_.clear();
    frameTextures_.clear();
    flushesThisFrame_ = 0;
    keptBeforeThisFrame_ = lastFrameKept_;
    lastFrameKept_ = false;
    clearedThisFrame_ = false;
    leftUndrawn_ = false;
    drawCalls_ = 0;
    if (!makeGlObjects()) return;
    if (!outputSet_) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (viewport[2] != outputW_ || viewport[3] != outputH_) shownKept_ = false;
        outputW_ = viewport[2];
        outputH_ = viewport[3];
    }
}

void GlesRenderer::clearOnce() {
    if (clearedThisFrame_) return;
    clearedThisFrame_ = true;
    applyState();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlesRenderer::applyState() {
    glViewport(outputX_, outputY_, outputW_, outputH_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Straight alpha, as the textures hold it; the output's alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform1i(samplerAt_, 0);
    // Vertices are in output pixels from the top-left corner.
    glUniform4f(projectionAt_, 2.0f / static_cast<float>(outputW_), -2.0f / static_cast<float>(outputH_), -1.0f, 1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(static_cast<GLuint>(positionAt_));
    glEnableVertexAttribArray(static_cast<GLuint>(uvAt_));
    glEnableVertexAttribArray(static_cast<GLuint>(uvBoundsAt_));
    glEnableVertexAttribArray(static_cast<GLuint>(colorAt_));
}

void GlesRenderer::drawTexture(Texture& texture, const Rect& src, const Affine& toDesign, Size size, Color3 tint,
                               uint8_t opacity) {
    if (!program_ || opacity == 0 || size.width <= 0 || size.height <= 0) return;
    const GLuint name = glTextureFor(texture);
    if (!name) return;
    const float tw = static_cast<float>(texture.width());
    const float th = static_cast<float>(texture.height());
    TexelArea area;
    // Texture rows run top-down, node y runs up: the source's top edge is the quad's top.
    area.left = src.minX() / tw;
    area.right = src.maxX() / tw;
    area.bottom = src.maxY() / th;
    area.top = src.minY() / th;
    // Texel centres bound the sampling; a source under a texel wide samples its middle.
    area.uMin = std::min(area.left + 0.5f / tw, (area.left + area.right) / 2);
    area.uMax = std::max(area.right - 0.5f / tw, (area.left + area.right) / 2);
    area.vMin = std::min(area.top + 0.5f / th, (area.top + area.bottom) / 2);
    area.vMax = std::max(area.bottom - 0.5f / th, (area.top + area.bottom) / 2);
    addQuad(name, &texture, toDesign, size, area, tint, opacity);
}

void GlesRenderer::fillRect(const Affine& toDesign, Size size, Color3 color, uint8_t opacity) {
    if (!program_ || opacity == 0 || size.width <= 0 || size.height <= 0) return;
    addQuad(white_, nullptr, toDesign, size, TexelArea{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, color, opacity);
}

void GlesRenderer::toPixels(const Affine& toDesign, Size size, Vec2 (&corners)[4]) const {
    const float sx = static_cast<float>(outputW_) / design_.width;
    const float sy = static_cast<float>(outputH_) / design_.height;
    const Vec2 quad[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toDesign.apply(quad[i]);
        corners[i] = {p.x * sx, (design_.height - p.y) * sy};
    }
    if (toDesign.b != 0.0f || toDesign.c != 0.0f) return;
    // An upright quad lands on whole pixels: its corner and its size cut to
    // whole numbers, as the software renderer places it, so edges stay crisp
    // while the board rises by fractions of a pixel.
    const float left = std::min(corners[0].x, corners[2].x);
    const float right = std::max(corners[0].x, corners[2].x);
    const float top = std::min(corners[0].y, corners[2].y);
    const float bottom = std::max(corners[0].y, corners[2].y);
    const float x0 = std::trunc(left);
    const float y0 = std::trunc(top);
    const float x1 = x0 + std::trunc(right - left);
    const float y1 = y0 + std::trunc(bottom - top);
    for (Vec2& c : corners) {
        c.x = c.x == left ? x0 : x1;
        c.y = c.y == top ? y0 : y1;
    }
}

bool GlesRenderer::offOutput(const Vec2 (&corners)[4]) const {
    const auto all = [&](auto outside) { return std::all_of(std::begin(corners), std::end(corners), outside); };
    const auto w = static_cast<float>(outputW_);
    const auto h = static_cast<float>(outputH_);
    return all([](Vec2 c) { return c.x <= 0.0f; }) || all([w](Vec2 c) { return c.x >= w; }) ||
           all([](Vec2 c) { return c.y <= 0.0f; }) || all([h](Vec2 c) { return c.y >= h; });
}

void GlesRenderer::addQuad(unsigned texture, Texture* owner, const Affine& toDesign, Size size, const TexelArea& area,
                           Color3 tint, uint8_t opacity) {
    Vec2 corners[4];
    toPixels(toDesign, size, corners);
    // A quad wholly off the output draws no pixel: it is not sent, and its
    // moves leave the frame as it was.
    if (offOutput(corners)) return;
    if (static_cast<int>(vertices_.size() / 4) >= kMaxQuadsPerFlush) flush();
    const int quad = static_cast<int>(vertices_.size() / 4);
    if (batches_.empty() || batches_.back().texture != texture) {
        batches_.push_back(Batch{texture, quad, 0});
        // Kept alive (and its GL texture with it) while this frame may be drawn again.
        if (owner) frameTextures_.emplace_back(owner);
    }
    ++batches_.back().quads;
    const float us[4] = {area.left, area.right, area.right, area.left};
    const float vs[4] = {area.bottom, area.bottom, area.top, area.top};
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back(Vertex{corners[i].x, corners[i].y, us[i], vs[i], area.uMin, area.vMin, area.uMax, area.vMax,
                                   tint.r, tint.g, tint.b, opacity});
    }
}

void GlesRenderer::growIndicesFor(int quads) {
    if (quads <= indexQuads_) return;
    int count = std::max(indexQuads_ * 2, kInitialQuads);
    count = std::min(std::max(count, quads), kMaxQuadsPerFlush);
    indices_.resize(static_cast<std::size_t>(count) * 6);
    for (int q = 0; q < count; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        uint16_t* i = indices_.data() + static_cast<std::size_t>(q) * 6;
        i[0] = base;
        i[1] = static_cast<uint16_t>(base + 1);
        i[2] = static_cast<uint16_t>(base + 2);
        i[3] = base;
        i[4] = static_cast<uint16_t>(base + 2);
        i[5] = static_cast<uint16_t>(base + 3);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)), indices_.data(),
                 GL_STATIC_DRAW);
    indexQuads_ = count;
}

void GlesRenderer::flush() {
    if (batches_.empty() || !program_) return;
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    growIndicesFor(static_cast<int>(vertices_.size() / 4));
    clearOnce();
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    if (bytes > bufferBytes_) {
        bufferBytes_ = std::max(bytes, static_cast<std::size_t>(kInitialQuads) * 4 * sizeof(Vertex));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    pointAttributes();
    drawBatches(batches_);
    ++flushesThisFrame_;
    // The buffer now holds these vertices: the draw calls are kept to draw them again
    // (copied, so that both lists keep their room and a steady frame allocates nothing).
    lastBatches_.assign(batches_.begin(), batches_.end());
    vertices_.clear();
    batches_.clear();
}

void GlesRenderer::pointAttributes() {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(static_cast<GLuint>(positionAt_), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(static_cast<GLuint>(uvAt_), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(static_cast<GLuint>(uvBoundsAt_), 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uMin)));
    glVertexAttribPointer(static_cast<GLuint>(colorAt_), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
}

void GlesRenderer::drawBatches(const std::vector<Batch>& batches) {
    for (const Batch& batch : batches) {
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawElements(GL_TRIANGLES, batch.quads * 6, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(batch.firstQuad) * 6 * sizeof(uint16_t)));
        ++drawCalls_;
    }
}

bool GlesRenderer::sameAsShown() const {
    return shownKept_ && flushesThisFrame_ == 0 && texturesDeleted_ == texturesDeletedWhenShown_ &&
           batches_.size() == shownBatches_.size() && vertices_.size() == shownVertices_.size() &&
           std::equal(batches_.begin(), batches_.end(), shownBatches_.begin(),
                      [](const Batch& a, const Batch& b) {
                          return a.texture == b.texture && a.firstQuad == b.firstQuad && a.quads == b.quads;
                      }) &&
           std::memcmp(vertices_.data(), shownVertices_.data(), vertices_.size() * sizeof(Vertex)) == 0;
}

void GlesRenderer::rememberShown() {
    // Copied into lists that keep their room: a steady frame allocates nothing.
    shownVertices_.assign(vertices_.begin(), vertices_.end());
    shownBatches_.assign(batches_.begin(), batches_.end());
    texturesDeletedWhenShown_ = texturesDeleted_;
    shownKept_ = flushesThisFrame_ == 0;
}

void GlesRenderer::endFrame() {
    quadsLastFrame_ = static_cast<int>(vertices_.size() / 4);
    if (program_ && leaveUnchanged_ && sameAsShown()) {
        // What the shell shows is this frame already.
        leftUndrawn_ = true;
        lastFrameKept_ = keptBeforeThisFrame_;
        vertices_.clear();
        batches_.clear();
        drawCallsLastFrame_ = 0;
        lastTextures_.swap(frameTextures_);
        frameTextures_.clear();
        return;
    }
    if (program_) rememberShown();
    flush();
    if (program_) clearOnce();  // a frame with nothing to draw is black
    drawCallsLastFrame_ = drawCalls_;
    if (!program_) return;
    // A frame drawn in parts left only its last part in the buffer.
    if (flushesThisFrame_ == 0) lastBatches_.clear();
    lastFrameKept_ = flushesThisFrame_ <= 1;
    // Textures only the frame before used may go now.
    lastTextures_ = frameTextures_;
    frameTextures_.clear();
}

bool GlesRenderer::drawLastFrameAgain() {
    if (!lastFrameKept_ || !program_) return false;
    drawCalls_ = 0;
    applyState();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    pointAttributes();
    drawBatches(lastBatches_);
    drawCallsLastFrame_ = drawCalls_;
    return true;
}

// --- reading back ---

std::vector<uint8_t> GlesRenderer::readPixels() {
    if (!program_ || outputW_ <= 0 || outputH_ <= 0) return {};
    flush();
    const std::size_t row = static_cast<std::size_t>(outputW_) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<std::size_t>(outputH_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(outputX_, outputY_, outputW_, outputH_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < outputH_; ++y) {
        std::memcpy(topDown.data() + row * static_cast<std::size_t>(y),
                    bottomUp.data() + row * static_cast<std::size_t>(outputH_ - 1 - y), row);
    }
    return topDown;
}

bool GlesRenderer::writePng(const std::string& path) {
    const std::vector<uint8_t> pixels = readPixels();
    if (pixels.empty()) {
        logWarning("GlesRenderer: no frame to write to \"%s\"", path.c_str());
        return false;
    }
    return writeRgbaPng(path, outputW_, outputH_, pixels);
}

}  // namespace eng
