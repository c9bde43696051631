// Plain entry points: start-up, frames, touches, keys, lifecycle and the
// payment answers, handed to the director, the view, the game and Pay.
// Depends on the game (GameApp, Pay) and the engine.
#include "AppEntry.h"

#include <chrono>

#include "FramePacer.h"
#include "GameApp.h"
#include "Pay.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/data/Notifications.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace eng;

namespace {

// The phone's renderer: GL ES 2 into the platform's context. Lives until the
// process ends, like the context's owner.
GlesRenderer& phoneRenderer() {
    static auto* renderer = new GlesRenderer();
    return *renderer;
}

// A shell that installed a renderer of its own keeps it; otherwise the
// phone's drawing path is installed.
void installPhoneRendererIfNone(int width, int height) {
    Director& director = Director::shared();
    if (director.getRenderer() && director.getRenderer() != &phoneRenderer()) return;
    phoneRenderer().setOutputSize(width, height);
    phoneRenderer().setDesignSize({GameApp::kDesignWidth, GameApp::kDesignHeight});
    director.setRenderer(&phoneRenderer());
}

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Pacing {
    std::function<double()> clock = steadySeconds;
    FramePacer pacer;
    std::function<void()> beforeStep;
    std::function<void()> afterStep;
};

// Each due step on its own, the shell's work around it.
void runStepsOneByOne(Director& director, const Pacing& p, int due) {
    // A step that brings a new screen may start a wait for its pictures: the rest wait too.
    for (int i = 0; i < due && !director.isEndRequested() && !director.hasEnded() && !director.isWaitingForPictures();
         ++i) {
        if (p.beforeStep) p.beforeStep();
        director.runFrame(1);
        if (p.afterStep) p.afterStep();
    }
    if (due == 0) director.runFrame(0);
}

Pacing& pacing() {
    static auto* shared = new Pacing();
    return *shared;
}

}  // namespace

namespace app {

void start(int width, int height) {
    Director& director = Director::shared();
    if (!director.getView()) {
        installPhoneRendererIfNone(width, height);
        SettingsStore::shared().setAppFolder(GameApp::kDataFolder);
        View::shared()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        // Lives until the process ends, as the platform expects.
        auto* game = new GameApp();
        game->run();
        return;
    }
    // The graphics context was rebuilt: the renderer makes its shader,
    // buffers and textures again in the new one.
    if (Renderer* renderer = director.getRenderer()) {
        renderer->graphicsContextRebuilt();
    } else {
        TextureCache::shared().dropBackendHandles();
    }
    NotificationCenter::shared().post("event_come_to_foreground");
    director.restoreDefaultGraphicsState();
}

int frame() {
    Director& director = Director::shared();
    Pacing& p = pacing();
    if (director.hasEnded() || director.isEndRequested()) {
        director.runFrame(0);
        return 0;
    }
    p.pacer.setStepSeconds(director.getAnimationInterval());
    // A stopped game lets its steps pass (the director runs none of them).
    const int due = p.pacer.stepsDue(p.clock());
    if (director.isWaitingForPictures()) {
        // The time a new screen's pictures take is not owed either.
        director.runFrame(0);
        return 0;
    }
    if (p.beforeStep || p.afterStep) {
        runStepsOneByOne(director, p, due);
    } else {
        director.runFrame(due);
    }
    return due;
}

double secondsToNextStep() {
    Pacing& p = pacing();
    return p.pacer.secondsToNextStep(p.clock());
}

void aroundEachStep(std::function<void()> before, std::function<void()> after) {
    Pacing& p = pacing();
    p.beforeStep = std::move(before);
    p.afterStep = std::move(after);
}

void useClock(std::function<double()> secondsNow) {
    Pacing& p = pacing();
    p.clock = secondsNow ? std::move(secondsNow) : steadySeconds;
    p.pacer.restart();
}

void resize(int width, int height) {
    View::shared()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    if (Director::shared().getRenderer() == &phoneRenderer()) phoneRenderer().setOutputSize(width, height);
}

void setPictureArea(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    View* view = View::shared();
    view->setPictureArea(
        Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)));
    if (Director::shared().getRenderer() == &phoneRenderer()) {
        const int surfaceHeight = static_cast<int>(view->getFrameSize().height);
        phoneRenderer().setOutputArea(x, surfaceHeight - y - height, width, height);
    }
}

void touch(int action, float x, float y) {
    switch (action) {
        case static_cast<int>(TouchAction::Down): touch(TouchAction::Down, x, y); break;
        case static_cast<int>(TouchAction::Move): touch(TouchAction::Move, x, y); break;
        case static_cast<int>(TouchAction::Up): touch(TouchAction::Up, x, y); break;
        case static_cast<int>(TouchAction::Cancel): touch(TouchAction::Cancel, x, y); break;
        default: break;
    }
}

void touch(TouchAction action, float x, float y) {
    TouchDispatcher& touches = Director::shared().touchDispatcher();
    const Vec2 at = View::shared()->frameToDesign({x, y});
    switch (action) {
        case TouchAction::Down: touches.touchBegan(0, at); break;
        case TouchAction::Move: touches.touchMoved(0, at); break;
        case TouchAction::Up: touches.touchEnded(0, at); break;
        case TouchAction::Cancel: touches.touchCancelled(0, at); break;
    }
}

void back() { Director::shared().backKeyDispatcher().dispatchBack(); }

// The hold stays as it is: frames until the shell has gone still show a picture.
void finish() { PictureDecoder::shared().setMode(PictureDecoder::Mode::Off); }

void wheel(float dx, float dy) { Director::shared().backKeyDispatcher().dispatchWheel(dx, dy); }

void pause() {
    if (Application* game = Application::shared()) game->enterBackground();
}

void resume() {
    if (Application* game = Application::shared()) game->enterForeground();
    pacing().pacer.restart();
}

void payOk(int code) { Pay::getInstance()->payOK(code); }

void payFail(int code) { Pay::getInstance()->payFail(code); }

void setMusic(bool on) { Pay::getInstance()->setJniMusic(on); }

}  // namespace app
