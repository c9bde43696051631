/*
 * Builds an offscreen OpenGL ES 2 context that tests can lose and get back. The constructor does
 * the work that happens once: it opens the display and picks a config. create() then makes the
 * surface and context from these, and recreate() runs that second half again after destroy().
 * Steps that fail leave their reason in error_ through fail(), and ok() depends on context_ alone.
 */
#include "support/HeadlessGl.h"

#include <EGL/eglext.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace testing_support {
namespace {

// The value starts at -1, so a query that fails can't pass for a real size.
bool hasSize(EGLDisplay display, EGLConfig config, EGLint attribute, EGLint size) {
    EGLint value = -1;
    return eglGetConfigAttrib(display, config, attribute, &value) && value == size;
}

}  // namespace

HeadlessGl::HeadlessGl(int width, int height) : width_(width), height_(height) {
    // The software rasteriser on every machine, GPU or not.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    display_ = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY) {
        fail("no surfaceless EGL display");
        return;
    }
    if (!eglInitialize(display_, nullptr, nullptr)) {
        fail("eglInitialize");
        // With the handle cleared, the destructor's destroy() returns at once instead of using a
        // display that was never initialised.
        display_ = EGL_NO_DISPLAY;
        return;
    }
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_PBUFFER_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES2_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_ALPHA_SIZE,
                             8,
                             EGL_NONE};
    EGLint count = 0;
    // The first call, with no array, only counts the matches; the second fills an array of that
    // size.
    eglChooseConfig(display_, wanted, nullptr, 0, &count);
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0) eglChooseConfig(display_, wanted, configs.data(), count, &count);
    // "At least 8 bits" may give 10: take exactly 8 of each, as phones have.
    for (EGLConfig c : configs) {
        if (hasSize(display_, c, EGL_RED_SIZE, 8) && hasSize(display_, c, EGL_GREEN_SIZE, 8) &&
            hasSize(display_, c, EGL_BLUE_SIZE, 8) && hasSize(display_, c, EGL_ALPHA_SIZE, 8)) {
            config_ = c;
            break;
        }
    }
    // config_ stays null here, which is also how recreate() knows there is nothing to build from.
    if (!config_) {
        fail("no 8-bit RGBA pbuffer config for GL ES 2");
        return;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    create();
}

// The display stays initialised to the end of the process: terminating it
// unloads Mesa's driver, whose caches the leak checker then reports as lost.
HeadlessGl::~HeadlessGl() { destroy(); }

bool HeadlessGl::create() {
    const EGLint size[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config_, size);
    if (surface_ == EGL_NO_SURFACE) return fail("eglCreatePbufferSurface");
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, version);
    if (context_ == EGL_NO_CONTEXT) return fail("eglCreateContext");
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) {
        destroy();
        return fail("eglMakeCurrent");
    }
    return true;
}

void HeadlessGl::destroy() {
    if (display_ == EGL_NO_DISPLAY) return;
    // EGL puts off destroying a context or surface while it is current, so both are released
    // first. Resetting the handles afterwards makes a second destroy() harmless and turns ok()
    // false.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    context_ = EGL_NO_CONTEXT;
    surface_ = EGL_NO_SURFACE;
}

bool HeadlessGl::recreate() {
    if (!config_) return false;
    destroy();
    return create();
}

// Returns false in every case so that create() can fail in one statement. eglGetError() also
// resets the stored code, so it is read once per failure.
bool HeadlessGl::fail(const char* what) {
    char code[32];
    std::snprintf(code, sizeof code, " (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
    error_ = std::string(what) + code;
    return false;
}

}  // namespace testing_support
