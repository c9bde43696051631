// Script: timed input for headless runs, one command per line:
//   at FRAME down X Y | move X Y | up X Y     (design units)
//   at FRAME key back | background | foreground
//   at FRAME dump [FILE] | shot FILE | quit
// Blank lines and lines starting with '#' are skipped. Input commands of a
// frame run before that frame, dump, shot and quit after it.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ScriptCommand {
    enum class Kind { Down, Move, Up, KeyBack, Background, Foreground, Dump, Shot, Quit };
    long frame = 0;
    Kind kind = Kind::Quit;
    float x = 0.0f;
    float y = 0.0f;
    std::string file;
    int line = 0;

    // Commands that act after their frame has run.
    bool runsAfterFrame() const { return kind == Kind::Dump || kind == Kind::Shot || kind == Kind::Quit; }
};

// The commands in file order, or nothing with `error` set to "LINE: what".
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error);
