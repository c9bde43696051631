// WindowRunner: the game in a resizable desktop window. The left mouse
// button is the touch, Escape and Backspace the back key; minimising or
// losing focus sends the game to the background, coming back restores it;
// closing the window ends the program. The game advances 60 fixed steps a
// second, whatever the monitor's refresh rate (app::frame paces them). A script, when
// given, plays along (its frames count from the first one); so does
// autoplay. SDL, the window and the renderer free themselves (SdlHandles.h);
// WindowEvents turns SDL's events into input.
// With --record the session is written as a headless script (SessionRecorder).
// With --renderer gles the window has a GL ES 2 context (GlesWindowContext)
// and the phone's renderer. WindowSurface keeps the picture 2:3 (letterbox,
// fullscreen with --fullscreen or F11) unless --stretch. With --frame-times
// the engine thread's part of each frame is timed (not the swap) and the
// figures printed at the end (FrameTimes), with when the first frame was
// shown on the steady clock and how many frames were shown.
#pragma once

#include "Autoplay.h"
#include "FrameTimes.h"
#include "LaunchOptions.h"
#include "ScriptPlayer.h"

class GlesWindowContext;
class WindowSurface;
class SessionRecorder;

class WindowRunner {
public:
    // With `autoplay`, a demo: it plays its plan, then the window stays open.
    WindowRunner(LaunchOptions options, ScriptPlayer script, Autoplay* autoplay = nullptr)
        : options_(std::move(options)), script_(std::move(script)), autoplay_(autoplay) {}
    int run();

private:
    void startRecording(SessionRecorder& recorder) const;
    void finishRecording(SessionRecorder& recorder) const;
    void playUntilTheEnd(WindowSurface& surface);
    // Around each step: the script's input and autoplay's move before it;
    // showing it, the script's checks and the frame count after it.
    void beforeStep();
    void afterStep();
    void present();

    LaunchOptions options_;
    ScriptPlayer script_;
    Autoplay* autoplay_;
    long frame_ = 0;
    FrameTimes times_;                 // with --frame-times
    GlesWindowContext* gl_ = nullptr;  // shows each frame; null when SDL's renderer draws
    double firstShown_ = -1.0;         // the steady clock when the first frame was shown
    long framesShown_ = 0;
};
