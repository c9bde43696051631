// WebPlatform: the browser's answers for the phone's payment and service
// class "android/pay/PayQuillo", registered in the engine's platform bridge
// as on the desktop: a purchase asks in the desktop's confirm-or-cancel panel,
// as a test store (nothing is charged), about and more games show the
// desktop's pages, and quit asks the game's quit question, whose yes ends the
// game (the page then thanks the player: a page cannot close itself).
// Depends on the engine (PlatformBridge, Director, Log), the desktop store
// and pages, and the game's MainMenuScene and MainMenuLayer.
#pragma once

class WebPlatform {
public:
    static void install();
};
