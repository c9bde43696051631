/*
 * The dialog is assembled once in init(), laid out around the centre of the window, and then waits
 * for one of its two buttons or the back key. Confirming goes straight to the director; cancelling
 * and the back key share one path that clears the flag in the shared GameData and removes the
 * layer.
 */
#include "ExitLayer.h"

#include "GameData.h"
#include "MenuItemFactory.h"
#include "UnTouchLayer.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/ui/Labels.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace eng;

namespace {
constexpr const char* kQuestion = "是否退出游戏？";
constexpr float kQuestionSize = 24.0f;
constexpr int kQuestionZ = 1;
constexpr float kButtonSpread = 100.0f;
constexpr int kBlockerZ = -1;
}  // namespace

ExitLayer* ExitLayer::create() { return initialized(new ExitLayer()); }

ExitLayer::~ExitLayer() = default;

bool ExitLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::shared().getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);

    // The negative z puts the blocker beneath the board, the question and the buttons.
    if (UnTouchLayer* blocker = UnTouchLayer::create()) addChild(blocker, kBlockerZ);

    Sprite* board = Sprite::createWithSpriteFrameName("u_escboard.png");
    board->setPosition(centre);
    addChild(board, 0);

    TextLabel* question = TextLabel::create(kQuestion, "Arial", kQuestionSize);
    question->setPosition(win.width / 2, win.height / 2);
    addChild(question, kQuestionZ);

    // The buttons stand 100 units below the centre and 100 to either side: in a 640 by 960 window
    // at (220, 380) and (420, 380).
    SpriteMenuItem* confirm = MenuItemFactory::createMenuItemSprite(
        "u_mm_esc.png", "u_mm_esc.png", this, &ExitLayer::clickedExit,
        Vec2(centre.x - kButtonSpread, centre.y - kButtonSpread));
    SpriteMenuItem* cancel = MenuItemFactory::createMenuItemSprite(
        "u_mm_cancle.png", "u_mm_cancle.png", this, &ExitLayer::clickedCancel,
        Vec2(centre.x + kButtonSpread, centre.y - kButtonSpread));
    Menu* menu = Menu::create({confirm, cancel});
    // With the menu at the origin, the window coordinates given to the buttons hold unchanged.
    menu->setPosition(0, 0);
    addChild(menu, 0);
    setTouchEnabled(true);
    setBackKeyEnabled(true);
    return true;
}

// Removal by something other than the cancel button passes here too; clearing the flag a second
// time changes nothing.
void ExitLayer::onExit() {
    GameData::shareGameData()->setExitDialogOpen(false);
    Layer::onExit();
}

// Menu priority, registered after the main menu's buttons and before its
// own: the dialog's buttons come first, then the dialog, then nothing.
void ExitLayer::registerWithTouchDispatcher() {
    Director::shared().touchDispatcher().addHandler(this, this, kMenuTouchPriority, true);
}

bool ExitLayer::onTouchBegan(Touch*) { return true; }

void ExitLayer::clickedExit(Node*) { Director::shared().end(); }

// Removal comes last because it may drop the last reference to this layer.
void ExitLayer::clickedCancel(Node*) {
    GameData::shareGameData()->setExitDialogOpen(false);
    removeFromParent(true);
}

// The null sender is fine, as clickedCancel() ignores its argument.
void ExitLayer::keyBackClicked() { clickedCancel(nullptr); }
