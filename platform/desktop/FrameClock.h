// FrameClock: fixed 60 Hz steps from the wall clock. Each call to
// stepsDue() adds the time since the last call and says how many frames
// are owed; after a stall it owes at most a few, so the game catches up
// without racing. Depends on SDL's performance counter.
#pragma once

#include <SDL.h>

class FrameClock {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    FrameClock();
    // Frames owed since the last call; they count as taken.
    int stepsDue();
    // Milliseconds to sleep before the next frame is due (0 when it nearly is).
    Uint32 idleMilliseconds() const;

private:
    double tickHz_;
    Uint64 last_;
    double owed_ = 0.0;
};
