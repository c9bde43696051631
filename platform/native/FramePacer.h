// FramePacer: how many fixed steps a frame owes, from a steady clock. The
// game advances by a fixed step (1/60 s) whatever the screen's refresh
// rate. Frames come at the display's refresh, each read a little early or
// late, so the pacer snaps to the refresh: it learns the refresh interval
// from the frames themselves (their average over time, not one reading), and
// a frame that lasted within kSnapSeconds of a whole number of refreshes
// counts as exactly that many. An interval within kRefreshSnapSeconds of a
// whole or half step counts as exactly that: a 60 Hz display gives one step
// every frame, 120 Hz one every other frame, 30 Hz two; other rates keep the
// even pattern of their interval. What snapping leaves out is kept as drift:
// once it adds up to a whole step (a 59.94 Hz display, after some 1000
// frames) one frame takes a step more or less. After a stall (a slow frame,
// the debugger, a busy phone) a frame catches up at most kMaxStepsPerFrame
// and lets the rest of the time go, so the game slows down rather than
// racing through seconds of play at once.
// Depends on nothing but the standard language.
#pragma once

class FramePacer {
public:
    static constexpr int kMaxStepsPerFrame = 5;
    // More than a display clock's jitter between two frames (±1 ms a reading),
    // less than what tells 90 Hz from 120 Hz apart.
    static constexpr double kSnapSeconds = 0.0025;
    // How far a learnt refresh interval may be from a whole or half step.
    static constexpr double kRefreshSnapSeconds = 0.0005;
    // Frames before the refresh interval learnt is trusted.
    static constexpr int kRefreshesToLearn = 4;

    explicit FramePacer(double stepSeconds = 1.0 / 60.0) : stepSeconds_(stepSeconds) {}

    // Steps owed at `now` (seconds on a steady clock); they count as taken.
    // The first frame after a restart owes one step.
    int stepsDue(double now);
    // Seconds from `now` until the next step is due (0 when it is).
    double secondsToNextStep(double now) const;
    // Time before the next frame is not owed (after the game was stopped).
    void restart() { started_ = false; }
    void setStepSeconds(double seconds);
    double stepSeconds() const { return stepSeconds_; }

private:
    // The frame's length in steps as counted: whole refreshes when it came on one.
    double counted(double now, double lastedSteps);
    // Steps to a whole or half step when within `seconds` of one.
    double snapped(double steps, double seconds) const;
    void learnFrom(double now);

    double stepSeconds_;
    double last_ = 0.0;        // the clock at the last frame
    double owed_ = 0.0;        // steps owed and not yet taken (a fraction, or less than 0 after a missing step)
    double drift_ = 0.0;       // steps the snapping left out, either way
    double learntFrom_ = 0.0;  // the clock at the frame the refresh is learnt from
    long refreshes_ = 0;       // refreshes since then
    bool started_ = false;
};
