// An OpenGL ES 2.0 context with a 640 x 960 offscreen surface, current on
// the thread that makes it: Mesa's surfaceless EGL platform, no display.
#pragma once

#include <EGL/egl.h>

namespace phone_test {

class GlContext {
public:
    GlContext(int width, int height);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool current() const { return current_; }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
    bool current_ = false;
};

}  // namespace phone_test
