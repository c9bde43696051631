// HeadlessGl: an OpenGL ES 2 context with no display, for tests and
// benchmarks of the GL ES renderer: Mesa's surfaceless EGL platform with a
// pbuffer of 8-bit RGBA as the default framebuffer, drawn in software
// (llvmpipe), so every machine gives the same pixels.
#pragma once

#include <EGL/egl.h>

#include <string>

namespace testing_support {

class HeadlessGl {
public:
    // Makes the context and makes it current; error() says why when it cannot.
    HeadlessGl(int width = 640, int height = 960);
    ~HeadlessGl();
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;

    bool ok() const { return context_ != EGL_NO_CONTEXT; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Destroys the context and its surface, as a phone does when it loses them.
    void destroy();
    // A new context and surface, current, after destroy().
    bool recreate();

private:
    bool create();
    bool fail(const char* what);

    int width_;
    int height_;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
    std::string error_;
};

}  // namespace testing_support
