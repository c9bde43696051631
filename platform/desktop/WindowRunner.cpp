#include "WindowRunner.h"

#include <chrono>
#include <cstdio>

#include "AppEntry.h"
#include "DesktopInput.h"
#include "GameApp.h"
#include "GlesWindowContext.h"
#include "Launcher.h"
#include "SdlHandles.h"
#include "SessionRecorder.h"
#include "StopSignals.h"
#include "WindowEvents.h"
#include "WindowSurface.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudio.h"
#include "engine/core/Director.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/system/Log.h"

using namespace eng;

namespace {

// An hour of frames: timing them allocates nothing for that long.
constexpr std::size_t kFramesTimedUpFront = 60 * 60 * 60;

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

WindowHandle openWindow(int width, int height, bool gles, bool fullscreen) {
    if (gles) GlesWindowContext::requestForNextWindow();
    // A GL ES window has as many pixels as points, so the size the game is
    // given (touches are in points) is also the size it draws.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (gles ? SDL_WINDOW_OPENGL : SDL_WINDOW_ALLOW_HIGHDPI) |
                         (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    WindowHandle window(
        SDL_CreateWindow("Blockrise", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags));
    if (!window) logWarning("WindowRunner: no window: %s", SDL_GetError());
    return window;
}

void installAudio() {
    if (auto mixer = MixerAudio::open()) {
        AudioEngine::installBackend(std::move(mixer));
    } else {
        AudioEngine::installBackend(nullptr);
    }
}

// The director draws through the window's renderer while this lives (with
// none, app::start installs the phone's GL ES renderer, as on the phone); at
// the end it lets go of the renderer, the scenes, the textures' GPU copies
// (while their context still exists) and the audio.
class DirectorOnWindow {
public:
    explicit DirectorOnWindow(SdlRenderer* renderer) {
        Director::shared().setRenderer(renderer);
        // A new screen's pictures are decoded on a worker and uploaded before
        // it shows; until then the window keeps showing the last frame.
        PictureDecoder::shared().setMode(PictureDecoder::Mode::Worker);
        Director::shared().holdFramesForPictures(Director::PictureHold::LeaveUndrawn);
    }
    ~DirectorOnWindow() {
        Director::shared().holdFramesForPictures(Director::PictureHold::Off);
        PictureDecoder::shared().setMode(PictureDecoder::Mode::Off);
        Director::shared().setRenderer(nullptr);
        Director::shared().reset();
        TextureCache::shared().dropBackendHandles();
        AudioEngine::end();
    }
    DirectorOnWindow(const DirectorOnWindow&) = delete;
    DirectorOnWindow& operator=(const DirectorOnWindow&) = delete;
};

}  // namespace

int WindowRunner::run() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // StopSignals has them
    {
        SdlSession sdl;
        if (!sdl.started()) {
            logWarning("WindowRunner: SDL could not start: %s", SDL_GetError());
            return 1;
        }
        const bool wantsGles = options_.renderer == WindowRenderer::Gles;
        WindowHandle window = openWindow(options_.windowWidth, options_.windowHeight, wantsGles, options_.fullscreen);
        if (!window) return 1;
        std::unique_ptr<GlesWindowContext> gl = wantsGles ? GlesWindowContext::open(window.get()) : nullptr;
        if (wantsGles && !gl) logWarning("WindowRunner: no GL ES 2, drawing through the SDL renderer");
        std::unique_ptr<SdlRenderer> renderer = gl ? nullptr
                                                   : SdlRenderer::forWindow(
                                                         window.get(), {GameApp::kDesignWidth, GameApp::kDesignHeight});
        if (!gl && !renderer) return 1;
        gl_ = gl.get();
        installAudio();
        DirectorOnWindow director(renderer.get());

        int w = 0, h = 0;
        SDL_GetWindowSize(window.get(), &w, &h);
        startGame(w, h, autoplay_ ? std::nullopt : options_.level);
        WindowSurface surface(window.get(), renderer.get(), options_.stretch);
        surface.resized(w, h, false);
        SessionRecorder recorder;
        startRecording(recorder);
        if (options_.frameTimes) times_.record(kFramesTimedUpFront);
        playUntilTheEnd(surface);
        finishRecording(recorder);
        if (options_.frameTimes) {
            times_.report(options_.frameTimesFile);
            if (firstShown_ >= 0.0)
                std::printf("blockrise: first frame shown at %.6f s on the steady clock\n", firstShown_);
            if (gl_) std::printf("blockrise: %ld frames shown in %ld steps\n", framesShown_, frame_);
        }
        gl_ = nullptr;
    }
    Log::flush();
    return 0;
}

void WindowRunner::startRecording(SessionRecorder& recorder) const {
    if (options_.recordFile.empty()) return;
    if (recorder.open(options_.recordFile, options_)) {
        DesktopInput::setRecorder(&recorder);
    } else {
        std::fprintf(stderr, "blockrise: cannot write the recording %s (%s)\n", options_.recordFile.c_str(),
                     recorder.error().c_str());
    }
}

void WindowRunner::finishRecording(SessionRecorder& recorder) const {
    DesktopInput::setRecorder(nullptr);
    if (!recorder.isOpen()) return;
    if (recorder.finish(frame_)) {
        std::printf("blockrise: session recorded in %s\n", options_.recordFile.c_str());
    } else if (!recorder.error().empty()) {
        std::fprintf(stderr, "blockrise: the recording %s is incomplete (%s)\n", options_.recordFile.c_str(),
                     recorder.error().c_str());
    }
}

void WindowRunner::playUntilTheEnd(WindowSurface& surface) {
    WindowEvents events(&surface);
    Director& director = Director::shared();
    // The frames are paced by app::frame; every step it runs is a frame of
    // the session, with the script's input before it and its checks after.
    app::aroundEachStep([this] { beforeStep(); }, [this] { afterStep(); });
    while (!director.hasEnded()) {
        if (StopSignals::received() && !director.isEndRequested()) director.end();
        DesktopInput::setFrame(frame_);
        events.pump();
        // Less than a millisecond early is on time: the pacer counts a frame
        // near a whole step as that step, and spinning out the rest would cost
        // more than a still screen does.
        if (const double wait = app::secondsToNextStep(); wait >= 0.001) {
            SDL_Delay(static_cast<Uint32>(wait * 1000.0));
            continue;
        }
        // A frame that ran no step (it waited for a new screen's pictures)
        // is shown here once it drew; the others after each step.
        if (app::frame() == 0) present();
    }
    app::aroundEachStep(nullptr, nullptr);
}

void WindowRunner::beforeStep() {
    DesktopInput::setFrame(frame_);
    script_.beforeFrame(frame_);
    if (autoplay_) autoplay_->beforeFrame();
    // Each step is drawn: the engine thread's time from here to the end of
    // its draw is the frame's (decoding, uploads and draw calls included, the
    // swap not: with a software GL, the swap is where the pixels are filled).
    times_.start();
}

// A frame that waited for its pictures, or would show what is up already,
// was not drawn: the last one stays up.
void WindowRunner::present() {
    if (!gl_ || !Director::shared().drewLastFrame()) return;
    gl_->present();
    ++framesShown_;
    if (firstShown_ < 0.0) firstShown_ = steadySeconds();
}

void WindowRunner::afterStep() {
    times_.stop(frame_);
    present();
    if (!script_.afterFrame(frame_)) Director::shared().end();
    if (autoplay_ && !autoplay_->afterFrame()) autoplay_ = nullptr;
    ++frame_;
    if (options_.frames && frame_ >= *options_.frames) Director::shared().end();
}
