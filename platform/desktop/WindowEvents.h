// WindowEvents: SDL's window events as the game's input. The left mouse
// button is the touch, the wheel scrolls, Escape and Backspace the back
// key; minimising or losing focus sends the game to the background, coming
// back restores it; a new window size resizes the view (letterboxed by
// WindowSurface), F11 switches fullscreen; closing the window ends the
// director.
// Depends on SDL, the plain entry points and the engine's Director.
#pragma once

#include <SDL.h>

class WindowSurface;

class WindowEvents {
public:
    // A new window size goes to `surface` (which letterboxes the picture), F11
    // switches it to fullscreen and back; without one the view is just resized.
    explicit WindowEvents(WindowSurface* surface = nullptr) : surface_(surface) {}

    // Handles every event waiting in SDL's queue.
    void pump();

private:
    void handle(const SDL_Event& e);
    void handleWindow(const SDL_WindowEvent& e);
    void background();
    void foreground();

    WindowSurface* surface_;
    bool mouseDown_ = false;
    bool inBackground_ = false;
};
