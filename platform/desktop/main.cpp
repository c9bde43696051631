// The desktop launcher of Blockrise: a window to play in with the mouse, or
// a headless run driven by a script.
#include <cstdio>

#include "LaunchOptions.h"
#include "Launcher.h"
#include "StopSignals.h"
#include "engine/system/Log.h"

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
