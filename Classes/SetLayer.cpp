/*
 * Shows the settings dialog and keeps its two check boxes in step with the flags held by Pay. The
 * flags are read once, in init(); after that each touch steps the box and flips its flag, so the
 * two agree only as long as nothing else changes a flag while the dialog is open. The handlers
 * also call the parent MainMenuScene when there is one.
 */
#include "SetLayer.h"

#include "MainMenuScene.h"
#include "MenuItemFactory.h"
#include "Pay.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/system/Log.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace eng;

namespace {
constexpr float kBoxScale = 1.2f;
// Offsets from the middle of the window: in one 640 wide, the sound box sits at 435 and the music
// box at 275.
constexpr float kSoundBoxOffset = 115.0f;
constexpr float kMusicBoxOffset = -45.0f;
const Vec2 kClosePosition(500, 550);
}  // namespace

SetLayer* SetLayer::create() { return initialized(new SetLayer()); }

SetLayer::~SetLayer() = default;

bool SetLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::shared().getWinSize();

    Sprite* background = Sprite::createWithSpriteFrameName("set_bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0);

    const bool soundOn = Pay::getInstance()->getSoundFlag();
    const bool musicOn = Pay::getInstance()->getMusicFlag();
    ToggleMenuItem* soundBox = createCheckBox(soundOn, &SetLayer::sound,
                                              Vec2(win.width / 2 + kSoundBoxOffset, win.height / 2));
    ToggleMenuItem* musicBox = createCheckBox(musicOn, &SetLayer::music,
                                              Vec2(win.width / 2 + kMusicBoxOffset, win.height / 2));
    SpriteMenuItem* closeButton = MenuItemFactory::createMenuItemSprite("set_close01.png", "set_close02.png", this,
                                                                        &SetLayer::close, kClosePosition);

    Menu* menu = Menu::create({soundBox, musicBox, closeButton});
    menu->setAnchorPoint(Vec2(0, 0));
    menu->setPosition(0, 0);
    addChild(menu, 0);
    setBackKeyEnabled(true);
    return true;
}

ToggleMenuItem* SetLayer::createCheckBox(bool on, void (SetLayer::*handler)(Node*), Vec2 position) {
    SpriteMenuItem* onItem = MenuItemFactory::createMenuItemSprite("set_checkbox01.png", "set_checkbox01.png");
    SpriteMenuItem* offItem = MenuItemFactory::createMenuItemSprite("set_checkbox02.png", "set_checkbox02.png");
    // The first item is the one showing at the start, so a flag that is off puts the off picture
    // first; each touch then swaps the two.
    ToggleMenuItem* box = on ? ToggleMenuItem::create({onItem, offItem}) : ToggleMenuItem::create({offItem, onItem});
    box->setTarget(this, handler);
    box->setScale(kBoxScale);
    box->setPosition(position);
    return box;
}

MainMenuScene* SetLayer::menuScene(const char* caller) const {
    auto* scene = dynamic_cast<MainMenuScene*>(getParent());
    if (!scene) log("SetLayer::%s: the dialog is not in a main-menu scene", caller);
    return scene;
}

// The box has already stepped to its other picture, so the flag follows it
// even when there is no menu scene to switch.
void SetLayer::sound(Node*) {
    if (MainMenuScene* scene = menuScene("sound")) scene->sound();
    Pay::getInstance()->setSoundFlag(!Pay::getInstance()->getSoundFlag());
}

void SetLayer::music(Node*) {
    // Flipped before the scene is called, so scene->music() runs with the new flag in place,
    // whereas sound() calls the scene while the old one still stands.
    Pay::getInstance()->setMusicFlag(!Pay::getInstance()->getMusicFlag());
    if (MainMenuScene* scene = menuScene("music")) scene->music();
}

void SetLayer::close(Node*) {
    // closeSet() may already let go of the layer; this reference keeps it alive until
    // removeFromParent() has run.
    Ref<SetLayer> keep(this);
    if (MainMenuScene* scene = menuScene("close")) scene->closeSet();
    removeFromParent(true);
}

void SetLayer::keyBackClicked() { close(nullptr); }
