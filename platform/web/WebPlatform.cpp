#include "WebPlatform.h"

#include <vector>

#include "DesktopPages.h"
#include "DesktopStore.h"
#include "MainMenuScene.h"
#include "PayBase.h"
#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "engine/system/PlatformBridge.h"

using namespace eng;

namespace {

void webPay(const std::vector<int>& args) { DesktopStore::request(args.empty() ? -1 : args[0]); }

void webMoreGames(const std::vector<int>&) { DesktopPages::showMoreGames(); }

void webAbout(const std::vector<int>&) { DesktopPages::showAbout(); }

// The exit question was answered yes: a page stays open, so the player is
// taken back to a fresh main menu, at the start of the next frame.
void webExit(const std::vector<int>&) {
    log("WebPlatform: exitGame, back to the main menu");
    Director::shared().callNextFrame([] {
        if (Scene* menu = MainMenuScene::create()) Director::shared().replaceScene(menu);
    });
}

}  // namespace

void WebPlatform::install() {
    DesktopStore::setMode(StoreMode::Ask);
    PlatformBridge& bridge = PlatformBridge::shared();
    bridge.registerStaticMethod(kPayClass, "payjni", "(I)V", webPay);
    bridge.registerStaticMethod(kPayClass, "platformRequest", "()V", webMoreGames);
    bridge.registerStaticMethod(kPayClass, "about", "()V", webAbout);
    bridge.registerStaticMethod(kPayClass, "exitGame", "()V", webExit);
}
