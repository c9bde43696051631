/*
 * Shows the overlay of a paused level, a board that fades in beneath a menu of two buttons, and
 * passes each press on. Resume, by button or back key, is handed to the parent GameScene, which
 * does the actual resuming; the other button replaces the running scene with a new main menu.
 */
#include "PauseLayer.h"

#include "GameScene.h"
#include "MainMenuScene.h"
#include "MenuItemFactory.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Moves.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/system/Log.h"
#include "engine/ui/Menu.h"

using namespace eng;

namespace {
constexpr float kFadeSeconds = 0.6f;
constexpr int kMenuZ = 1;
}  // namespace

PauseLayer* PauseLayer::create() { return initialized(new PauseLayer()); }

PauseLayer::~PauseLayer() = default;

bool PauseLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::shared().getWinSize();

    Sprite* board = Sprite::createWithSpriteFrameName("u_p_board.png");
    board->setPosition(win.width / 2, win.height / 2);
    addChild(board, 0);
    board->runAction(EaseOut::create(FadeIn::create(kFadeSeconds), 1.0f));

    // The buttons do not wait for the fade.
    m_menu = Menu::create();
    // At the origin, so the button positions below count from the layer's corner: 70 above and 130
    // below the middle of the window.
    m_menu->setPosition(0, 0);
    addChild(m_menu, kMenuZ);
    m_menu->addChild(MenuItemFactory::createMenuItemSprite(
        "u_p_resume.png", "u_p_resume.png", this, &PauseLayer::clickResume, Vec2(win.width / 2, win.height / 2 + 70)));
    m_menu->addChild(MenuItemFactory::createMenuItemSprite("u_p_menu.png", "u_p_menu.png", this, &PauseLayer::clickMenu,
                                                           Vec2(win.width / 2, win.height / 2 - 130)));
    setBackKeyEnabled(true);
    return true;
}

void PauseLayer::clickResume(Node*) {
    log("PauseLayer::clickResume");
    // Null also when the layer has no parent; the press is then logged and nothing resumes.
    auto* scene = dynamic_cast<GameScene*>(getParent());
    if (!scene) {
        log("PauseLayer::clickResume: the overlay is not in a level-play scene");
        return;
    }
    scene->resumeByClick();
}

void PauseLayer::clickMenu(Node*) {
    log("PauseLayer::clickMenu");
    // If no menu scene can be created, the paused level stays on screen.
    if (MainMenuScene* menu = MainMenuScene::create()) Director::shared().replaceScene(menu);
}

void PauseLayer::keyBackClicked() { clickResume(nullptr); }
