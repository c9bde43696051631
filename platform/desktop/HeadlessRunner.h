// HeadlessRunner: runs the game with no window and no sound, one fixed
// 1/60 s step per frame as fast as it can, input from a script, tree dumps
// and screenshots on request.
// Runs with the same seed and script are identical frame for frame.
#pragma once

#include "Autoplay.h"
#include "LaunchOptions.h"
#include "ScriptPlayer.h"

class HeadlessRunner {
public:
    // With `autoplay`, the run lasts until it has played its plan.
    HeadlessRunner(LaunchOptions options, ScriptPlayer script, Autoplay* autoplay = nullptr)
        : options_(std::move(options)), script_(std::move(script)), autoplay_(autoplay) {}
    int run();

private:
    long lastFrame() const;

    LaunchOptions options_;
    ScriptPlayer script_;
    Autoplay* autoplay_;
};
