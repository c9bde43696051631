// DesktopInput: the one road of input into the game on the desktop, for
// the window's mouse and keys and for scripts alike: touches in design
// units, the back key, the mouse wheel, going to the background and coming back. With a
// recorder attached every event is also written down at the frame it
// arrives before, so a session can be replayed exactly.
// Depends on the engine (Director, TouchDispatcher) and the plain entry points (AppEntry).
#pragma once

#include "AppEntry.h"
#include "engine/base/Geometry.h"

class SessionRecorder;

class DesktopInput {
public:
    static void touch(app::TouchAction phase, eng::Vec2 design);
    static void backKey();
    // Mouse wheel steps (see app::wheel).
    static void wheel(float dx, float dy);
    static void background();
    static void foreground();

    // The frame the next events arrive before.
    static void setFrame(long frame);
    // Not owned; null detaches.
    static void setRecorder(SessionRecorder* recorder);
};
