// HeadlessRunner: runs the game with no window and no sound, fixed 1/60 s
// frames, input from a script, tree dumps and screenshots on request.
// Runs with the same seed and script are identical frame for frame.
#pragma once

#include <vector>

#include "LaunchOptions.h"
#include "Script.h"

class HeadlessRunner {
public:
    HeadlessRunner(LaunchOptions options, std::vector<ScriptCommand> script)
        : options_(std::move(options)), script_(std::move(script)) {}
    int run();

private:
    long lastFrame() const;
    void input(const ScriptCommand& c);
    // False when the run should stop.
    bool output(const ScriptCommand& c);

    LaunchOptions options_;
    std::vector<ScriptCommand> script_;
};
