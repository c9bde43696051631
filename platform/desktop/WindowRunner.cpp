#include "WindowRunner.h"

#include <SDL.h>

#include <memory>

#include "Launcher.h"
#include "NativeEntry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudio.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "engine/render/SdlRenderer.h"

using namespace eng;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// After a stall, catch up at most this many frames instead of racing.
constexpr int kMaxCatchUpFrames = 5;

void touch(int action, int x, int y) {
    Java_org_blockrise_game_BlockriseRenderer_nativeTouch(nullptr, nullptr, action, static_cast<float>(x),
                                                         static_cast<float>(y));
}

class Lifecycle {
public:
    void background() {
        if (inBackground_) return;
        inBackground_ = true;
        Java_org_blockrise_game_BlockriseRenderer_nativeOnPause(nullptr, nullptr);
    }
    void foreground() {
        if (!inBackground_) return;
        inBackground_ = false;
        Java_org_blockrise_game_BlockriseRenderer_nativeOnResume(nullptr, nullptr);
    }

private:
    bool inBackground_ = false;
};

}  // namespace

int WindowRunner::run() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("WindowRunner: SDL could not start: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Blockrise", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options_.windowWidth, options_.windowHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log("WindowRunner: no window: %s", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::forWindow(window);
    if (!renderer) {
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    if (auto mixer = MixerAudio::open()) {
        AudioEngine::installBackend(std::move(mixer));
    } else {
        AudioEngine::installBackend(nullptr);
    }
    Director::instance().setRenderer(renderer.get());

    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    startGame(w, h, autoplay_ ? std::nullopt : options_.level);

    Lifecycle lifecycle;
    bool mouseDown = false;
    long frame = 0;
    const double tickHz = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double owed = 0.0;
    while (!Director::instance().hasEnded()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: Director::instance().end(); break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        mouseDown = true;
                        touch(kNativeTouchDown, e.button.x, e.button.y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown) touch(kNativeTouchMove, e.motion.x, e.motion.y);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        mouseDown = false;
                        touch(kNativeTouchUp, e.button.x, e.button.y);
                    }
                    break;
                case SDL_KEYDOWN:
                    if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE)) {
                        Java_org_blockrise_game_BlockriseRenderer_nativeKeyBack(nullptr, nullptr);
                    }
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_FOCUS_LOST: lifecycle.background(); break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_FOCUS_GAINED: lifecycle.foreground(); break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            Java_org_blockrise_game_BlockriseRenderer_nativeResize(nullptr, nullptr, e.window.data1,
                                                                                   e.window.data2);
                            break;
                        default: break;
                    }
                    break;
                default: break;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        owed += static_cast<double>(now - last) / tickHz;
        last = now;
        if (owed > kMaxCatchUpFrames * kFrameSeconds) owed = kMaxCatchUpFrames * kFrameSeconds;
        while (owed >= kFrameSeconds && !Director::instance().hasEnded()) {
            owed -= kFrameSeconds;
            script_.beforeFrame(frame);
            if (autoplay_) autoplay_->beforeFrame();
            Java_org_blockrise_game_BlockriseRenderer_nativeRender(nullptr, nullptr);
            if (!script_.afterFrame(frame)) Director::instance().end();
            if (autoplay_ && !autoplay_->afterFrame()) autoplay_ = nullptr;
            ++frame;
            if (options_.frames && frame >= *options_.frames) Director::instance().end();
        }
        const double wait = kFrameSeconds - owed;
        if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000.0) - 1);
    }
    Director::instance().setRenderer(nullptr);
    Director::instance().reset();
    AudioEngine::end();
    renderer.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    Log::flush();
    return 0;
}
