// The desktop launcher of Blockrise: a window to play in with the mouse, or
// a headless run driven by a script.
#include <cstdio>

#include "LaunchOptions.h"
#include "Launcher.h"
#include "StopSignals.h"
#include "engine/system/Log.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds keep every shared library loaded until the process ends,
// so that a leak inside one (SDL_Quit unloads the video driver's) is named by
// its library, which scripts/lsan-suppressions.txt can then match, instead
// of an "<unknown module>" that looks like ours.
extern "C" int dlclose(void*) { return 0; }
#endif

int main(int argc, char** argv) {
    eng::Log::flushOnFatalError();
    StopSignals::install();
    std::string error;
    auto options = parseLaunchOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "blockrise: %s\n%s", error.c_str(), launchUsage());
        return 2;
    }
    return Launcher(std::move(*options)).run();
}
