// ScriptPlayer: plays a script against the running game, frame by frame.
// Input of a frame goes in before the frame runs; dumps, screenshots and
// quit come after it. Coordinates are design units, handed to the game as
// they are (DesktopInput), whatever the surface's size. Set-up lines are
// the launcher's, not played. A frame's commands are found in constant time
// (the commands are kept ordered by frame, with a table of where each frame's
// run begins and ends), so long scripted runs cost nothing per idle frame.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "Script.h"

class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptCommand> script);

    void beforeFrame(long frame) const;
    // False when the script asks to quit.
    bool afterFrame(long frame) const;
    // The frame after the script's last command (0 for an empty script).
    long end() const;
    bool empty() const { return script_.empty(); }

private:
    void input(const ScriptCommand& c) const;
    bool output(const ScriptCommand& c) const;
    // The frame's commands, in script order (empty when it has none).
    std::pair<const ScriptCommand*, const ScriptCommand*> commandsAt(long frame) const;

    std::vector<ScriptCommand> script_;  // ordered by frame, script order within a frame
    std::unordered_map<long, std::pair<std::size_t, std::size_t>> frames_;
};
