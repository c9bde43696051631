// The game library's entry points as plain C++: what every shell calls to
// drive the game. The phone's JNI functions forward to these; the desktop
// launcher and the tests call them directly, so both run the same code.
// Depends on nothing but the standard language.
#pragma once

#include <functional>

namespace app {

// A touch's phase, in the numbering the phone's renderer uses.
enum class TouchAction { Down = 0, Move = 1, Up = 2, Cancel = 3 };

// The drawing surface exists (again), in pixels: the first call starts the
// game, a later one restores graphics resources after the context was rebuilt.
void start(int width, int height);
// One frame, called once per display refresh or as often as the shell
// likes: runs as many fixed steps (the animation interval, 1/60 s) as are
// due on the clock, at most a few after a stall, then draws; a frame before
// the next step is due only draws. While the last picture is held for a
// new screen's pictures, a frame runs no step and the shell's work around
// steps does not run. Returns the steps that came due (run unless the game
// is stopped in the background), 0 while held.
int frame();
// Seconds until the next step is due (0 when it is): a shell with no
// display refresh to wait on may sleep this long between frames.
double secondsToNextStep();
// The clock frames are paced by, in seconds; empty: the steady clock.
// Tests and the headless runner give one they move themselves.
void useClock(std::function<double()> secondsNow);
// Work a shell does around every step (a script's input before it, its
// checks after it), so each step is a frame of its own even when a frame
// catches up several; then each step is also drawn. Empty: none.
void aroundEachStep(std::function<void()> before, std::function<void()> after);
// The surface changed size (pixels). The picture fills it all (the phone's stretch).
void resize(int width, int height);
// Draws the picture in a part of the surface only (pixels from the top-left
// corner), black around it; touches are read through that part. After resize.
void setPictureArea(int x, int y, int width, int height);
// A touch in surface pixels, origin top-left. Unknown actions are ignored.
void touch(int action, float x, float y);
void touch(TouchAction action, float x, float y);
void back();
// The shell is done with the game (its activity quits, the process is about
// to end): the engine's picture decoding stops being done ahead, and its
// worker thread ends now rather than at the process's end.
void finish();
// The desktop's mouse wheel, in steps: dy up (positive) or down, dx right or left.
void wheel(float dx, float dy);
void pause();
void resume();

// The payment platform's answers: a purchase succeeded or failed, and the
// platform's music setting.
void payOk(int code);
void payFail(int code);
void setMusic(bool on);

}  // namespace app
