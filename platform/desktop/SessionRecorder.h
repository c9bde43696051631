// SessionRecorder: writes a window session as a headless script: the
// set-up lines first (seed, level, store), then every touch, key and
// lifecycle event at its frame, and a quit after the last frame, so
// `blockrise --headless --script FILE` replays it frame for frame.
// Touches are written in design units with every digit a float needs.
#pragma once

#include <cstdio>
#include <string>

#include "DesktopInput.h"
#include "LaunchOptions.h"

class SessionRecorder {
public:
    // Opens `path` and writes the set-up lines; false when it cannot be written.
    bool open(const std::string& path, const LaunchOptions& options);
    ~SessionRecorder();

    void touch(long frame, app::TouchAction phase, eng::Vec2 design);
    void event(long frame, const char* what);
    // `frames` frames have run: the replay quits after the last of them.
    // Closes the file; false when any write or the close failed.
    bool finish(long frames);
    bool isOpen() const { return file_ != nullptr; }
    // Why open() or finish() failed.
    const std::string& error() const { return error_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
};
