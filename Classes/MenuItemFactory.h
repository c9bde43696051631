// MenuItemFactory: sprite menu items made from two atlas frames, the
// pressed picture drawn half transparent, ready to put into a menu; and the
// click that every menu button, check box and page turn of the game makes.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/MenuItem.h"

class MenuItemFactory {
public:
    // Target, call-back and position set; autoreleased, not in a menu yet.
    static eng::SpriteMenuItem* createMenuItemSprite(const char* normalFrame, const char* selectedFrame,
                                                     eng::Node* target, eng::MenuHandler callback, eng::Vec2 position);

    template <class T>
    static eng::SpriteMenuItem* createMenuItemSprite(const char* normalFrame, const char* selectedFrame, T* target,
                                                     void (T::*callback)(eng::Node*), eng::Vec2 position) {
        return createMenuItemSprite(normalFrame, selectedFrame, static_cast<eng::Node*>(target),
                                    eng::menuHandler(callback), position);
    }

    // The two pictures only, for the states of a toggle item.
    static eng::SpriteMenuItem* createMenuItemSprite(const char* normalFrame, const char* selectedFrame);

    // From now on every activated menu item clicks (the app does this at launch).
    static void installClickSound();
};
