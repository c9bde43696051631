#include "DesktopInput.h"

#include "AppEntry.h"
#include "SessionRecorder.h"
#include "engine/base/Text.h"
#include "engine/core/Director.h"

using namespace eng;

namespace {
long currentFrame = 0;
SessionRecorder* recorder = nullptr;
}  // namespace

void DesktopInput::setFrame(long frame) { currentFrame = frame; }

// Later events use this pointer, so detach with null before the recorder is destroyed.
void DesktopInput::setRecorder(SessionRecorder* r) { recorder = r; }

// Straight to the dispatcher in design units, so a replay on a surface of
// another size sees exactly the same points.
// A touch that begins while the window holds the last picture for a new
// screen is dropped before it is recorded, so a replay never plays it.
void DesktopInput::touch(app::TouchAction phase, Vec2 design) {
    TouchDispatcher& touches = Director::shared().touchDispatcher();
    if (phase == app::TouchAction::Down && touches.isDroppingNewTouches()) return;
    if (recorder) recorder->touch(currentFrame, phase, design);
    switch (phase) {
        case app::TouchAction::Down: touches.touchBegan(0, design); break;
        case app::TouchAction::Move: touches.touchMoved(0, design); break;
        case app::TouchAction::Up: touches.touchEnded(0, design); break;
        case app::TouchAction::Cancel: touches.touchCancelled(0, design); break;
    }
}

void DesktopInput::backKey() {
    if (recorder) recorder->event(currentFrame, "key back");
    app::back();
}

void DesktopInput::wheel(float dx, float dy) {
    if (recorder) {
        recorder->event(currentFrame, stringf("wheel %g %g", static_cast<double>(dx), static_cast<double>(dy)).c_str());
    }
    app::wheel(dx, dy);
}

void DesktopInput::background() {
    if (recorder) recorder->event(currentFrame, "background");
    app::pause();
}

void DesktopInput::foreground() {
    if (recorder) recorder->event(currentFrame, "foreground");
    app::resume();
}
