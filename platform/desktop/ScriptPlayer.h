// ScriptPlayer: plays a script against the running game, frame by frame.
// Input of a frame goes in before the frame runs; dumps, screenshots and
// quit come after it. Coordinates are design units, handed to the game as
// they are (DesktopInput), whatever the surface's size. Set-up lines are
// the launcher's, not played.
#pragma once

#include <vector>

#include "Script.h"

class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptCommand> script) : script_(std::move(script)) {}

    void beforeFrame(long frame) const;
    // False when the script asks to quit.
    bool afterFrame(long frame) const;
    // The frame after the script's last command (0 for an empty script).
    long end() const;
    bool empty() const { return script_.empty(); }

private:
    void input(const ScriptCommand& c) const;
    bool output(const ScriptCommand& c) const;

    std::vector<ScriptCommand> script_;
};
