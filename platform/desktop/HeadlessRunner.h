// HeadlessRunner: runs the game with no window and no sound, fixed 1/60 s
// frames, input from a script, tree dumps and screenshots on request.
// Runs with the same seed and script are identical frame for frame.
#pragma once

#include "LaunchOptions.h"
#include "ScriptPlayer.h"

class HeadlessRunner {
public:
    HeadlessRunner(LaunchOptions options, ScriptPlayer script)
        : options_(std::move(options)), script_(std::move(script)) {}
    int run();

private:
    long lastFrame() const;

    LaunchOptions options_;
    ScriptPlayer script_;
};
