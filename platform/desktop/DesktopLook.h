// DesktopLook: the game's own art for the desktop's panels (the store
// question, about and more games): its board, a green confirm and a red
// cancel button, from the "com.plist" atlas the main menu loads.
// Depends on the engine (ModalPanel).
#pragma once

#include "engine/ui/ModalPanel.h"

inline eng::ModalPanel::Look desktopLook() {
    eng::ModalPanel::Look look;
    look.box = "com_panel.png";
    look.buttons = {"com_btn_confirm.png", "com_btn_cancel.png"};
    look.title = eng::Color3(138, 71, 20);
    look.text = eng::Color3(58, 42, 30);
    look.buttonText = eng::Color3(255, 255, 255);
    return look;
}
