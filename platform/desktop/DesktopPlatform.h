// DesktopPlatform: desktop stand-ins for the phone's payment and service
// class "android/pay/PayQuillo", registered in the engine's platform bridge
// (which uses its registry while no Java VM is attached): the desktop store
// (DesktopStore), the about and more-games pages (DesktopPages), and exit,
// which ends the program.
// Depends on the engine (PlatformBridge, Director, Log) and the desktop store and pages.
#pragma once

#include "LaunchOptions.h"

class DesktopPlatform {
public:
    // Registers the four static methods; registering again replaces them.
    static void install(StoreMode store = StoreMode::Ask);
};
