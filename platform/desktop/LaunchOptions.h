// LaunchOptions: what the desktop launcher was asked to do, read from the
// command line.
#pragma once

#include <optional>
#include <string>
#include <utility>

// How the desktop store answers a purchase: asks the player in the window,
// or approves or declines every one (tests and scripts).
enum class StoreMode { Ask, Approve, Decline };

// What draws the window: the phone's GL ES 2 renderer in a GL ES context
// made through SDL, or the SDL_Renderer backend.
enum class WindowRenderer { Gles, Sdl };

struct LaunchOptions {
    bool headless = false;
    std::optional<long> seed;
    std::optional<long> frames;
    std::string dataDir;
    std::string assetDir;
    std::string scriptFile;
    std::string logFile;
    // The window writes its session here as a headless script.
    std::string recordFile;
    std::optional<StoreMode> store;  // ask when not given
    bool quiet = false;
    bool frameTimes = false;     // print the engine-thread time of the frames at the end
    std::string frameTimesFile;  // and write every frame's time there (implies frameTimes)
    int windowWidth = 540;
    int windowHeight = 810;
    std::optional<int> level;
    WindowRenderer renderer = WindowRenderer::Gles;
    bool help = false;
    bool version = false;
    // The window: fullscreen from the start (F11 switches); the picture
    // stretched over the whole window instead of kept 2:3 with bars.
    bool fullscreen = false;
    bool stretch = false;
    // Autoplay: plays levels through touches (see Autoplay.h).
    bool autoplay = false;
    bool props = false;
    std::optional<int> paceMs = 1500;           // nothing: "--pace-ms off", never touches the board
    std::optional<std::pair<int, int>> levels;  // level numbers from 1, both included
    int seeds = 1;
};

// The options, or nothing with `error` set (e.g. "--frames needs a number").
std::optional<LaunchOptions> parseLaunchOptions(int argc, const char* const* argv, std::string& error);

// The short synopsis (printed with an error) and the full help of --help.
const char* launchUsage();
const char* launchHelp();
// "blockrise 0.1.0".
const char* launchVersion();
