/*
 * Builds menu buttons from two atlas frames and dims the pressed one, so a caller can pass the
 * same frame twice and still see a press. The longer overload builds on the shorter and adds
 * target, call-back and position.
 */
#include "MenuItemFactory.h"

#include "PersonalAudioEngine.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Menu.h"

using namespace eng;

namespace {
// Out of 255, so about half opaque.
constexpr uint8_t kPressedOpacity = 128;
}

SpriteMenuItem* MenuItemFactory::createMenuItemSprite(const char* normalFrame, const char* selectedFrame) {
    Sprite* normal = Sprite::createWithSpriteFrameName(normalFrame);
    Sprite* selected = Sprite::createWithSpriteFrameName(selectedFrame);
    if (selected) selected->setOpacity(kPressedOpacity);
    return SpriteMenuItem::create(normal, selected);
}

SpriteMenuItem* MenuItemFactory::createMenuItemSprite(const char* normalFrame, const char* selectedFrame, Node* target,
                                                      MenuHandler callback, Vec2 position) {
    SpriteMenuItem* item = createMenuItemSprite(normalFrame, selectedFrame);
    item->setTarget(target, callback);
    item->setPosition(position);
    return item;
}

void MenuItemFactory::installClickSound() {
    Menu::setActivationHook([](MenuItem*) { PersonalAudioEngine::sharedEngine()->playFeedback(kSoundClick); });
}
