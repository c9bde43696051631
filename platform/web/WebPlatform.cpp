/*
 * Routes the game's calls on the payment class to the desktop store, the desktop pages and the
 * main menu's exit dialog. The web shell's main calls install before it opens the storage whose
 * answer starts the game, so the handlers are in place by the first frame.
 */
#include "WebPlatform.h"

#include <vector>

#include "DesktopPages.h"
#include "DesktopStore.h"
#include "MainMenuLayer.h"
#include "MainMenuScene.h"
#include "PayBase.h"
#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "engine/system/PlatformBridge.h"

using namespace eng;

namespace {

// A call without arguments asks for -1 instead of reading an empty list.
void webPay(const std::vector<int>& args) { DesktopStore::request(args.empty() ? -1 : args[0]); }

void webMoreGames(const std::vector<int>&) { DesktopPages::showMoreGames(); }

void webAbout(const std::vector<int>&) { DesktopPages::showAbout(); }

// The exit button asks the quit question first; its yes ends the game,
// and the page then shows its thanks (a page cannot close itself).
void webExit(const std::vector<int>&) {
    log("WebPlatform: exitGame, asking first");
    auto* scene = dynamic_cast<MainMenuScene*>(Director::shared().getRunningScene());
    // With no running scene, or one other than the main menu, the cast gives null and the request
    // does nothing.
    if (MainMenuLayer* menu = scene ? scene->getMenuLayer() : nullptr) menu->openExitDialog();
}

}  // namespace

void WebPlatform::install() {
    DesktopStore::setMode(StoreMode::Ask);
    DesktopStore::setStoreNote("Test store: nothing is charged.");
    PlatformBridge& bridge = PlatformBridge::shared();
    bridge.registerStaticMethod(kPayClass, "payjni", "(I)V", webPay);
    bridge.registerStaticMethod(kPayClass, "platformRequest", "()V", webMoreGames);
    bridge.registerStaticMethod(kPayClass, "about", "()V", webAbout);
    bridge.registerStaticMethod(kPayClass, "exitGame", "()V", webExit);
}
