// Menu: a layer of menu items that takes touches before every ordinary
// handler (menu priority) and swallows the touches it claims: a touch that
// begins on a visible, enabled item selects it, and ending on it activates
// it. A menu whose touch input is off, or that is hidden (itself or any
// ancestor), claims nothing. A program-wide hook hears every activation.
// Depends on core/Scene (Layer), ui/MenuItem, input.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/MenuItem.h"

namespace eng {

class Menu : public Layer {
public:
    static Menu* create();
    // Null entries are skipped.
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* create(const std::vector<MenuItem*>& items);
    bool init() override;

    // Called with every item a menu activates, just before the item's own
    // call-back (the game's click sound); one for the whole program.
    static void setActivationHook(std::function<void(MenuItem*)> hook);

    // Leaving the stage drops a touch in progress: back on stage the menu starts clean.
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

private:
    void dropSelection();
    MenuItem* itemAt(const Touch& touch) const;
    bool visibleOnScreen() const;

    Ref<MenuItem> selected_;
};

}  // namespace eng
