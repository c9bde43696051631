#include "WindowEvents.h"

#include "AppEntry.h"
#include "engine/core/Director.h"

namespace {

void touch(app::TouchAction action, int x, int y) {
    app::touch(action, static_cast<float>(x), static_cast<float>(y));
}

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
        case SDL_QUIT: eng::Director::instance().end(); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                touch(app::TouchAction::Down, e.button.x, e.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) touch(app::TouchAction::Move, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                touch(app::TouchAction::Up, e.button.x, e.button.y);
            }
            break;
        case SDL_KEYDOWN:
            if (isBackKey(e.key)) app::back();
            break;
        case SDL_WINDOWEVENT: handleWindow(e.window); break;
        default: break;
    }
}

void WindowEvents::handleWindow(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST: background(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: foreground(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: app::resize(e.data1, e.data2); break;
        default: break;
    }
}

void WindowEvents::background() {
    if (inBackground_) return;
    inBackground_ = true;
    app::pause();
}

void WindowEvents::foreground() {
    if (!inBackground_) return;
    inBackground_ = false;
    app::resume();
}
