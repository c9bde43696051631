// GlesWindowContext: an OpenGL ES 2 context on the launcher's SDL window,
// current on this thread, for the phone's renderer to draw into; present()
// shows the frame, as the phone's surface does after each draw call.
#pragma once

#include <memory>

struct SDL_Window;

class GlesWindowContext {
public:
    // Asks SDL for GL ES 2 windows; call before the window is made.
    static void requestForNextWindow();
    // Null with a log line if the window cannot have a GL ES 2 context.
    static std::unique_ptr<GlesWindowContext> open(SDL_Window* window);
    ~GlesWindowContext();
    GlesWindowContext(const GlesWindowContext&) = delete;
    GlesWindowContext& operator=(const GlesWindowContext&) = delete;

    void present();

private:
    GlesWindowContext(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_;
    void* context_;
};
