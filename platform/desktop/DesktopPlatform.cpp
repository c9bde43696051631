#include "DesktopPlatform.h"

#include <vector>

#include "AppEntry.h"
#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "engine/system/PlatformBridge.h"

using namespace eng;

namespace {

const char* const kPayClass = "android/pay/PayQuillo";

void desktopPay(const std::vector<int>& args) {
    const int code = args.empty() ? -1 : args[0];
    log("DesktopPlatform: payjni %d, no store on the desktop", code);
    app::payFail(code);
}

void desktopMoreGames(const std::vector<int>&) { log("DesktopPlatform: platformRequest, no more-games page"); }

void desktopAbout(const std::vector<int>&) { log("DesktopPlatform: about, Blockrise for the desktop"); }

void desktopExit(const std::vector<int>&) {
    log("DesktopPlatform: exitGame");
    Director::instance().end();
}

}  // namespace

void DesktopPlatform::install() {
    PlatformBridge& bridge = PlatformBridge::shared();
    bridge.registerStaticMethod(kPayClass, "payjni", "(I)V", desktopPay);
    bridge.registerStaticMethod(kPayClass, "platformRequest", "()V", desktopMoreGames);
    bridge.registerStaticMethod(kPayClass, "about", "()V", desktopAbout);
    bridge.registerStaticMethod(kPayClass, "exitGame", "()V", desktopExit);
}
