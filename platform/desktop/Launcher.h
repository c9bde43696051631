// Launcher: sets the engine up for a desktop run (log, random seed, asset
// root, settings store, audio) and starts the game through the plain entry
// point app::start, then hands over to the window or the headless runner.
#pragma once

#include "LaunchOptions.h"

class Launcher {
public:
    explicit Launcher(LaunchOptions options) : options_(std::move(options)) {}
    // The process exit status: 0 fine, 1 could not start, 2 bad script or
    // options; 128 + N after signal N asked the run to stop.
    int run();

private:
    int play();
    bool prepare(bool headless);

    LaunchOptions options_;
};

// Starts the game as the phone's renderer would, for a surface of the given
// size, and then, when asked, puts it on the ready board of `level`.
void startGame(int width, int height, const std::optional<int>& level);
