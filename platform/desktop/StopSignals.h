// StopSignals: SIGINT, SIGTERM, SIGHUP and SIGQUIT end a headless or window
// run the way quitting does: the runner sees the signal between frames and
// ends the director, so pending settings are written and the log flushed,
// and the launcher exits with 128 + the signal's number.
#pragma once

class StopSignals {
public:
    // Catches the four signals from now on (before SDL starts, which then
    // leaves them to us).
    static void install();
    // The signal that asked the run to stop, or 0.
    static int received();
    // 128 + the signal's number, or `status` when none came.
    static int exitStatus(int status);
};
