/*
 * Drains SDL's event queue and passes each event on as game input, a director request or a surface
 * change. pump() feeds handle(), which leaves window events to handleWindow(). Two flags carry
 * state from one event to the next: whether the left button is down, and whether the game was sent
 * to the background.
 */
#include "WindowEvents.h"

#include "AppEntry.h"
#include "DesktopInput.h"
#include "WindowSurface.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/render/Renderer.h"

namespace {

// Window pixels to design units here, so a recording holds the points the game saw.
void touch(app::TouchAction phase, int x, int y) {
    DesktopInput::touch(phase, eng::View::shared()->frameToDesign({static_cast<float>(x), static_cast<float>(y)}));
}

// Repeats are dropped, so holding Escape counts as one press.
bool isBackKey(const SDL_KeyboardEvent& key) {
    return !key.repeat && (key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_BACKSPACE);
}

}  // namespace

void WindowEvents::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void WindowEvents::handle(const SDL_Event& e) {
    switch (e.type) {
        // Only asks the director to end; the remaining queued events are still handled.
        case SDL_QUIT: eng::Director::shared().end(); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                touch(app::TouchAction::Down, e.button.x, e.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion without the left button held is no touch, so hovering sends nothing.
            if (mouseDown_) touch(app::TouchAction::Move, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            // An up is sent only after a down seen here, which keeps touches paired.
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                touch(app::TouchAction::Up, e.button.x, e.button.y);
            }
            break;
        case SDL_MOUSEWHEEL: {
            // SDL negates the amounts when it reports a flipped direction, so they are turned
            // back: a y of -1 becomes 1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            DesktopInput::wheel(flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y));
            break;
        }
        case SDL_KEYDOWN:
            if (isBackKey(e.key)) DesktopInput::backKey();
            if (surface_ && !e.key.repeat && e.key.keysym.sym == SDLK_F11) surface_->toggleFullscreen();
            break;
        case SDL_WINDOWEVENT: handleWindow(e.window); break;
        default: break;
    }
}

void WindowEvents::handleWindow(const SDL_WindowEvent& e) {
    switch (e.event) {
        // Minimising can bring both events; background() lets only the first through.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST: background(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: foreground(); break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The window's picture was lost: the next frame draws it, changed or not.
            if (eng::Renderer* renderer = eng::Director::shared().getRenderer()) renderer->forgetShownFrame();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (surface_) {
                // True marks the size as the player's doing, which lets the surface bring the
                // window back to its shape.
                surface_->resized(e.data1, e.data2, true);
            } else {
                app::resize(e.data1, e.data2);
            }
            break;
        default: break;
    }
}

// The flag makes the calls alternate: one background, then nothing more until a foreground.
void WindowEvents::background() {
    if (inBackground_) return;
    inBackground_ = true;
    DesktopInput::background();
}

void WindowEvents::foreground() {
    // Focus gained without an earlier background, as when the window first opens, is ignored.
    if (!inBackground_) return;
    inBackground_ = false;
    DesktopInput::foreground();
}
