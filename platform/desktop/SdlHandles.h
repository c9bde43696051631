// SDL resources that free themselves: SdlSession starts SDL's video and
// event subsystems and quits SDL when it goes; WindowHandle owns a window.
// Depends on SDL.
#pragma once

#include <SDL.h>

#include <memory>

class SdlSession {
public:
    SdlSession() : started_(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
    ~SdlSession() {
        if (started_) SDL_Quit();
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    bool started() const { return started_; }

private:
    bool started_;
};

struct WindowDestroyer {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDestroyer>;
