// DesktopPlatform: desktop stand-ins for the phone's payment and service
// class "android/pay/PayQuillo", registered in the engine's platform bridge
// (which uses its registry while no Java VM is attached). There is no store
// on the desktop: every purchase is reported as failed.
// Depends on the engine (PlatformBridge, Director, Log) and the payment entry points.
#pragma once

class DesktopPlatform {
public:
    // Registers the four static methods; registering again replaces them.
    static void install();
};
