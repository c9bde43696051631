// DesktopPages: the about and more-games pages of the desktop, short
// panels over the game closed by a tap or the back key.
// Depends on the engine (Director, ModalPanel).
#pragma once

inline constexpr const char* kGameVersion = "1.0";

class DesktopPages {
public:
    static void showAbout();
    static void showMoreGames();
};
