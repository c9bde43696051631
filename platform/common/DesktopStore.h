// DesktopStore: the desktop's stand-in for the phone's store. A purchase
// request is answered through the payment entry points one frame later,
// never inside the request: by the player, in a confirm-or-cancel panel
// over the game (ask), or at once by the launcher's choice (approve,
// decline). Confirm reports success, cancel or the back key failure.
// Depends on the engine (Director, ModalPanel, Log), the plain payment entry
// points and LaunchOptions' StoreMode.
#pragma once

#include <string>

#include "LaunchOptions.h"

struct DesktopProduct {
    const char* name;
    const char* gives;
};

// What the store shows for a purchase code (codes 1 to 6; anything else is unknown).
DesktopProduct desktopProduct(int code);

class DesktopStore {
public:
    static void setMode(StoreMode mode);
    // The line under the product that says what kind of store this is.
    static void setStoreNote(const std::string& note);
    static StoreMode mode();
    // The "payjni" request of the platform class.
    static void request(int code);
};
