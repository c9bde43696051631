/*
 * Shows the board that announces a level and hands over to play when its button is pressed. Tip,
 * level name and play button hang on the board sprite, so one bouncing move carries them all. Both
 * texts start empty and are filled through initTip() and initLevelName(), which need the labels
 * that init() creates. The play button starts the parent GameScene and then removes the layer,
 * while the back key leaves for the main menu.
 */
#include "ReadyLayer.h"

#include "GameScene.h"
#include "MainMenuScene.h"
#include "MenuItemFactory.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Moves.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Text.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/system/Log.h"
#include "engine/ui/Labels.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace eng;

namespace {
constexpr float kDropSeconds = 2.0f;
constexpr float kRestHeight = 0.6f;
constexpr float kLevelNameSize = 26.0f;
const Color3 kLevelNameColor(29, 74, 140);
}  // namespace

ReadyLayer* ReadyLayer::create() { return initialized(new ReadyLayer()); }

ReadyLayer::~ReadyLayer() = default;

bool ReadyLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::shared().getWinSize();

    // Starts centred on the top edge, only its lower half on screen.
    Sprite* board = Sprite::createWithSpriteFrameName("g_targetboard.png");
    board->setPosition(win.width / 2, win.height);
    addChild(board, 0);

    m_tip = TextLabel::create("", "Arial", 24);
    m_tip->setColor(Color3(255, 255, 255));
    m_tip->setAnchorPoint(Vec2(0.5f, 0.5f));
    // In the board's own coordinates, not the window's, like the level name and the button below.
    m_tip->setPosition(204, 122);
    board->addChild(m_tip, 0);

    // Between the ribbon and the tip: which level this is.
    m_levelName = TextLabel::create("", "Arial", kLevelNameSize);
    m_levelName->setColor(kLevelNameColor);
    m_levelName->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_levelName->setPosition(204, 186);
    board->addChild(m_levelName, 0);

    // Hangs below the board and travels with it.
    MenuItem* play = MenuItemFactory::createMenuItemSprite("g_play.png", "g_play.png", this, &ReadyLayer::clickPlay,
                                                           Vec2(204, -60));
    Menu* menu = Menu::create({play});
    menu->setPosition(0, 0);
    board->addChild(menu);

    // The drop ends at 0.6 of the window height, so at 540 in a window 900 high.
    board->runAction(BounceOut::create(MoveTo::create(kDropSeconds, Vec2(win.width / 2, kRestHeight * win.height))));
    setBackKeyEnabled(true);
    return true;
}

// A null text is shown as an empty one.
void ReadyLayer::initTip(const char* text) { m_tip->setString(text ? text : ""); }

void ReadyLayer::initLevelName(int levelNumber) { m_levelName->setString(levelName(levelNumber)); }

std::string ReadyLayer::levelName(int levelNumber) { return stringf("Level %d", levelNumber); }

void ReadyLayer::clickPlay(Node*) {
    log("ReadyLayer::clickPlay");
    auto* scene = dynamic_cast<GameScene*>(getParent());
    if (!scene) {
        log("ReadyLayer::clickPlay: the ready board is not in a level-play scene");
        return;
    }
    // The game starts while the layer is still attached. Removal comes last because it may drop
    // the final reference to this layer, after which no member may be touched.
    scene->startGame();
    removeAllChildren(true);
    removeFromParent(true);
}

void ReadyLayer::keyBackClicked() {
    log("ReadyLayer::keyBackClicked");
    if (MainMenuScene* menu = MainMenuScene::create()) Director::shared().replaceScene(menu);
}
