// WindowEvents: SDL's window events as the game's input. The left mouse
// button is the touch, the wheel scrolls, Escape and Backspace the back
// key; minimising or losing focus sends the game to the background, coming
// back restores it; a new window size resizes the view; closing the window
// ends the director.
// Depends on SDL, the plain entry points and the engine's Director.
#pragma once

#include <SDL.h>

class WindowEvents {
public:
    // Handles every event waiting in SDL's queue.
    void pump();

private:
    void handle(const SDL_Event& e);
    void handleWindow(const SDL_WindowEvent& e);
    void background();
    void foreground();

    bool mouseDown_ = false;
    bool inBackground_ = false;
};
