/*
 * Connects the game's calls to its platform class with desktop code, by registering plain
 * functions in the bridge under a class, a method name and a signature. Each function only passes
 * the call on to the store, the pages or the Director.
 */
#include "DesktopPlatform.h"

#include <vector>

#include "DesktopPages.h"
#include "DesktopStore.h"
#include "PayBase.h"
#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "engine/system/PlatformBridge.h"

using namespace eng;

namespace {

// A call without arguments becomes code -1, which the store lists as an unknown product.
void desktopPay(const std::vector<int>& args) { DesktopStore::request(args.empty() ? -1 : args[0]); }

void desktopMoreGames(const std::vector<int>&) { DesktopPages::showMoreGames(); }

void desktopAbout(const std::vector<int>&) { DesktopPages::showAbout(); }

void desktopExit(const std::vector<int>&) {
    log("DesktopPlatform: exitGame");
    Director::shared().end();
}

}  // namespace

void DesktopPlatform::install(StoreMode store) {
    DesktopStore::setMode(store);
    PlatformBridge& bridge = PlatformBridge::shared();
    // "(I)V" is the JNI signature for one int and no result; "()V" takes nothing.
    bridge.registerStaticMethod(kPayClass, "payjni", "(I)V", desktopPay);
    bridge.registerStaticMethod(kPayClass, "platformRequest", "()V", desktopMoreGames);
    bridge.registerStaticMethod(kPayClass, "about", "()V", desktopAbout);
    bridge.registerStaticMethod(kPayClass, "exitGame", "()V", desktopExit);
}
