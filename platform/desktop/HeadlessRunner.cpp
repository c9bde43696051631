#include "HeadlessRunner.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

#include "AppEntry.h"
#include "DesktopInput.h"
#include "FrameTimes.h"
#include "GameApp.h"
#include "Launcher.h"
#include "StopSignals.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/system/Log.h"

using namespace eng;

namespace {

constexpr long kDefaultFrames = 300;
constexpr long kFramesTimedUpFront = 1L << 20;

}  // namespace

long HeadlessRunner::lastFrame() const {
    if (options_.frames) return *options_.frames;
    if (autoplay_) return std::numeric_limits<long>::max();
    if (!script_.empty()) return script_.end();
    return kDefaultFrames;
}

int HeadlessRunner::run() {
    // Nothing may look for a display or a sound card, whatever the machine has.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // StopSignals has them

    NullRenderer nothing;
    Director::shared().setRenderer(&nothing);
    // The surface of a headless run is exactly the design area.
    startGame(static_cast<int>(GameApp::kDesignWidth), static_cast<int>(GameApp::kDesignHeight),
              autoplay_ ? std::nullopt : options_.level);
    const long frames = lastFrame();
    // As fast as it can, yet each frame is exactly one step: the clock the
    // frames are paced by moves one step per frame.
    long frame = 0;
    app::useClock([&frame] { return static_cast<double>(frame) * Director::shared().getAnimationInterval(); });
    FrameTimes times;
    if (options_.frameTimes) times.record(static_cast<std::size_t>(std::min(frames, kFramesTimedUpFront)));
    for (; frame < frames && !Director::shared().hasEnded(); ++frame) {
        if (StopSignals::received()) {
            Director::shared().end();
            app::frame();  // lets the scene go and writes what is pending
            break;
        }
        DesktopInput::setFrame(frame);
        script_.beforeFrame(frame);
        if (autoplay_) autoplay_->beforeFrame();
        times.start();
        app::frame();
        times.stop(frame);
        if (!script_.afterFrame(frame)) break;
        if (autoplay_ && !autoplay_->afterFrame()) break;
    }
    app::useClock(nullptr);
    Log::flush();
    if (options_.frameTimes) times.report(options_.frameTimesFile);
    Director::shared().setRenderer(nullptr);
    return 0;
}
