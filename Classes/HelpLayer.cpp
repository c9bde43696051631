/*
 * Runs a paged picture help laid over its parent scene. The next button steps a counter and swaps
 * the page sprite; stepping past the last page closes the layer, and the main-menu scene then
 * either starts play or takes back its button layer. A touch the layer itself receives goes
 * another way: it replaces the running scene with a new level-play scene.
 */
#include "HelpLayer.h"

#include "GameScene.h"
#include "MainMenuScene.h"
#include "MenuItemFactory.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Text.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/system/Log.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace eng;

namespace {
// 0: the page hangs from the top edge; 1: it stands on the bottom edge.
constexpr int kPagePlacement[HelpLayer::kPageCount] = {0, 1, 1, 1, 1, 1};
constexpr float kNextButtonInset = 100.0f;
}  // namespace

HelpLayer* HelpLayer::create() { return initialized(new HelpLayer()); }

HelpLayer::~HelpLayer() = default;

bool HelpLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::shared().getWinSize();

    Sprite* background = Sprite::create("help_bg.png");
    background->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(background, 0);

    SpriteMenuItem* nextButton = MenuItemFactory::createMenuItemSprite(
        "help_btn_1.png", "help_btn_0.png", this, &HelpLayer::next,
        Vec2(win.width - kNextButtonInset, win.height * 0.5f));
    Menu* menu = Menu::create({nextButton});
    menu->setPosition(0, 0);
    addChild(menu, 0);

    m_pageCounter = 0;
    m_pageSprite = nullptr;
    // Shows the first page. The counter and the sprite pointer must be set before this call, which
    // reads both.
    nextEx();

    setTouchEnabled(true);
    setBackKeyEnabled(true);
    return true;
}

void HelpLayer::nextEx() {
    // The counter starts at 0 and the file names at 1: counter 5 shows help_6.png, while counter 6
    // is refused and the page on screen stays.
    if (m_pageCounter < 0 || m_pageCounter >= kPageCount) {
        log("HelpLayer::nextEx: no page %d", m_pageCounter + 1);
        return;
    }
    const std::string name = stringf("help_%d.png", m_pageCounter + 1);
    if (m_pageSprite) removeChild(m_pageSprite, true);

    const Size win = Director::shared().getWinSize();
    m_pageSprite = Sprite::create(name);
    if (kPagePlacement[m_pageCounter] == 0) {
        m_pageSprite->setAnchorPoint(Vec2(0, 1));
        m_pageSprite->setPosition(0, win.height);
    } else {
        m_pageSprite->setAnchorPoint(Vec2(0, 0));
        m_pageSprite->setPosition(0, 0);
    }
    addChild(m_pageSprite, 0);
}

void HelpLayer::next(Node*) {
    ++m_pageCounter;
    // Six pages use the counters 0 to 5, so the press on the sixth page makes 6 and closes instead
    // of asking nextEx for a seventh.
    if (m_pageCounter == kPageCount) {
        close();
        return;
    }
    nextEx();
}

void HelpLayer::close() {
    // Removal may drop the last other reference, so this one keeps the layer alive until the
    // method returns. The parent is read before the removal because a detached layer has none.
    Ref<HelpLayer> keep(this);
    auto* scene = dynamic_cast<MainMenuScene*>(getParent());
    removeFromParent(true);
    if (!scene) {
        log("HelpLayer::next: the help is not in a main-menu scene");
        return;
    }
    if (scene->isHelpFromPlay()) {
        scene->play();
    } else {
        scene->closeHelp();
    }
}

// Menu priority: the first-run help leaves the main menu active beneath it,
// and the help's touch must come before those buttons. Its own next button
// registers after it and so still comes first.
void HelpLayer::registerWithTouchDispatcher() {
    Director::shared().touchDispatcher().addHandler(this, this, kMenuTouchPriority, true);
}

// Accepting the touch is what brings its end to onTouchEnded, where the level is started.
bool HelpLayer::onTouchBegan(Touch*) { return true; }

void HelpLayer::onTouchMoved(Touch*) {}

void HelpLayer::onTouchEnded(Touch*) {
    Ref<HelpLayer> keep(this);
    removeFromParent(true);
    // A scene of its own: the shared level-play scene is left as it is.
    GameScene* play = GameScene::create();
    if (!play) {
        log("HelpLayer::onTouchEnded: no level-play scene");
        return;
    }
    Director::shared().replaceScene(play);
}

void HelpLayer::keyBackClicked() {
    // With the flag cleared first, close() takes the closeHelp branch; left set, backing out of
    // the first-run help would start a level.
    if (auto* scene = dynamic_cast<MainMenuScene*>(getParent())) scene->setHelpFromPlay(false);
    close();
}
