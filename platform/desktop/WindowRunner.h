// WindowRunner: the game in a resizable desktop window. The left mouse
// button is the touch, Escape and Backspace the back key; minimising or
// losing focus sends the game to the background, coming back restores it;
// closing the window ends the program. Frames advance 60 times a second
// with a fixed step, whatever the monitor's refresh rate.
#pragma once

#include "LaunchOptions.h"

class WindowRunner {
public:
    explicit WindowRunner(LaunchOptions options) : options_(std::move(options)) {}
    int run();

private:
    LaunchOptions options_;
};
