/*
 * Sets up SDL for OpenGL ES 2, opens a context on an existing window and shows its finished
 * frames. The attributes have to be set before the window is created, then open() makes the
 * context and hands it to an object that deletes it when destroyed. The window itself is only
 * borrowed.
 */
#include "GlesWindowContext.h"

#include <SDL.h>

#include "engine/render/GlesLibrary.h"
#include "engine/system/Log.h"

using namespace eng;

void GlesWindowContext::requestForNextWindow() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::unique_ptr<GlesWindowContext> GlesWindowContext::open(SDL_Window* window) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        logWarning("GlesWindowContext: no GL ES 2 context: %s", SDL_GetError());
        return nullptr;
    }
    // No object owns the context yet, so a refusal here has to delete it by hand.
    if (!glesLibraryLoaded()) {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    // The runner paces frames itself.
    SDL_GL_SetSwapInterval(0);
    using GetString = const unsigned char* (*)(unsigned);
    // SDL_GL_CreateContext left the context current, which glGetString needs to give an answer.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* renderer = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
    log("GlesWindowContext: drawing with OpenGL ES on %s", renderer ? reinterpret_cast<const char*>(renderer) : "?");
    return std::unique_ptr<GlesWindowContext>(new GlesWindowContext(window, context));
}

GlesWindowContext::~GlesWindowContext() { SDL_GL_DeleteContext(context_); }

void GlesWindowContext::present() { SDL_GL_SwapWindow(window_); }
