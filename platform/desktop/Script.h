// Script: timed input for headless runs, one command per line:
//   at FRAME down X Y | move X Y | up X Y     (design units)
//   at FRAME key back | background | foreground | wheel DX DY
//   at FRAME dump [FILE] | shot FILE | quit
// and set-up lines that say how the run starts (a recorded session begins
// with them; the command line's own options win):
//   seed N | level N | store ask|approve|decline
// Blank lines and lines starting with '#' are skipped. Input commands of a
// frame run before that frame, dump, shot and quit after it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LaunchOptions.h"

struct ScriptCommand {
    enum class Kind { Down, Move, Up, KeyBack, Wheel, Background, Foreground, Dump, Shot, Quit, Seed, Level, Store };
    long frame = 0;
    Kind kind = Kind::Quit;
    float x = 0.0f;
    float y = 0.0f;
    std::string file;
    long number = 0;  // seed, level
    StoreMode store = StoreMode::Ask;
    int line = 0;

    // Commands that act after their frame has run.
    bool runsAfterFrame() const { return kind == Kind::Dump || kind == Kind::Shot || kind == Kind::Quit; }
    bool isSetUp() const { return kind == Kind::Seed || kind == Kind::Level || kind == Kind::Store; }
};

// No script line is longer than this; a longer one is refused as soon as it is read.
constexpr std::size_t kLongestScriptLine = 4096;

// What one frame may run (set-up lines aside): a script that asks more of a
// frame is refused when it is read, as every press is kept until its frame ends.
constexpr std::size_t kMostCommandsInAFrame = 1000;

// The commands in file order, or nothing with `error` set to "LINE: what"
// (what the script says is quoted with its unprintable bytes as \xNN). A
// UTF-8 byte order mark at the start is allowed.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error);

// Reads a script file line by line: only a regular file, opened without
// waiting on a named pipe. Unreadable sets `error` to why; Bad to "LINE: what".
enum class ScriptRead { Ok, Unreadable, Bad };
ScriptRead readScriptFile(const std::string& path, std::vector<ScriptCommand>& commands, std::string& error);

// Fills in the options the command line left open from the script's set-up lines.
void applyScriptSetUp(const std::vector<ScriptCommand>& script, LaunchOptions& options);

// Text from outside (a script's line, a path) fit to print: control bytes,
// NULs and anything not plain ASCII are shown as \xNN, so a message never
// writes them to a terminal and a line written with it stays one line.
std::string printable(const std::string& text);

// The word of a store mode in scripts and on the command line.
const char* storeModeName(StoreMode mode);
