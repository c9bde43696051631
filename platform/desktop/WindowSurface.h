// WindowSurface: what the desktop window hands the game. The game always
// draws its 2:3 picture undistorted: in a window of another shape, or in
// fullscreen, the picture stands centred as large as fits, with black bars
// beside or above it; as the player resizes the window, it is brought back
// to 2:3. With `stretch` the picture fills the whole window instead, as on
// the phone. F11 switches fullscreen on and off.
// Depends on SDL, the plain entry points and the engine's SdlRenderer.
#pragma once

struct SDL_Window;

namespace eng {
class SdlRenderer;
}

// The part of a surface the picture takes, in pixels from the top-left corner.
struct PictureArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PictureArea&) const = default;
};

// The largest 2:3 area centred in a surface of this size (the whole surface with `stretch`).
PictureArea letterbox(int width, int height, bool stretch);

class WindowSurface {
public:
    // `renderer`: the SDL renderer drawing the window, or null when GL ES draws it.
    WindowSurface(SDL_Window* window, eng::SdlRenderer* renderer, bool stretch)
        : window_(window), renderer_(renderer), stretch_(stretch) {}

    // The window has (or starts with) this size in points: the game is told,
    // the picture area is placed, and a window the player resized is made 2:3.
    void resized(int width, int height, bool byThePlayer);
    void toggleFullscreen();
    bool isFullscreen() const;

private:
    void keepTwoByThree(int width, int height);

    SDL_Window* window_;
    eng::SdlRenderer* renderer_;
    bool stretch_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    // The size that follows a switch to or from fullscreen is the screen's or the old window's, not the player's.
    bool switching_ = false;
};
