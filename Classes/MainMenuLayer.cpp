/*
 * Puts up the main menu's logo and buttons and turns each press into a call elsewhere. Play, shop,
 * settings and help go to the main-menu scene, found through the parent at the time of the press;
 * exit, about and more games go to Pay. The buttons sit in two menus, one in the middle of the
 * screen and one for the rest, built in a fixed order by init. The back key opens an exit dialog
 * guarded by a flag in GameData.
 */
#include "MainMenuLayer.h"

#include "ExitLayer.h"
#include "GameData.h"
#include "MainMenuScene.h"
#include "MenuItemFactory.h"
#include "Pay.h"
#include "engine/actions/Composite.h"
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
#include "engine/ui/MenuItem.h"

using namespace eng;

namespace {
constexpr float kLogoBob = 10.0f;
constexpr float kLogoBobSeconds = 1.0f;
}  // namespace

MainMenuLayer* MainMenuLayer::create() { return initialized(new MainMenuLayer()); }

bool MainMenuLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::shared().getWinSize();
    Sprite* logo = Sprite::create("logo.png");
    logo->setPosition(win.width / 2, 650);
    addChild(logo, 0);
    auto* bob = EaseOut::create(MoveBy::create(kLogoBobSeconds, {0, kLogoBob}), 1.0f);
    // The second half is the reverse of the first, 10 units up and then 10 down in one second
    // each, so the logo ends every round where it began and does not drift.
    logo->runAction(RepeatForever::create(Sequence::create({bob, bob->reverse()})));

    // Play has to come first: it creates the menu that the shop step adds its two buttons to.
    startAnimDonePlay(nullptr);
    startAnimDoneShop(nullptr);
    initMusicMenu();
    // The back key reaches the menu on every platform, so the exit question can be asked.
    setBackKeyEnabled(true);
    return true;
}

void MainMenuLayer::startAnimDonePlay(Node*) {
    const Size win = Director::shared().getWinSize();
    MenuItem* play = MenuItemFactory::createMenuItemSprite(
        "u_mm_play.png", "u_mm_play.png", this, &MainMenuLayer::clickPlay, {win.width / 2, win.height / 2 - 130});
    m_buttonMenu = Menu::create({play});
    // With the menu at the origin, the item positions are plain window coordinates.
    m_buttonMenu->setPosition(0, 0);
    addChild(m_buttonMenu);
}

void MainMenuLayer::startAnimDoneShop(Node*) {
    const Size win = Director::shared().getWinSize();
    MenuItem* shop = MenuItemFactory::createMenuItemSprite(
        "u_mm_shop.png", "u_mm_shop.png", this, &MainMenuLayer::clickShop, {win.width / 2, win.height / 2 - 230});
    MenuItem* exit = MenuItemFactory::createMenuItemSprite(
        "u_mm_exit.png", "u_mm_exit.png", this, &MainMenuLayer::clickExit, {win.width / 2, win.height / 2 - 330});
    // Shop and exit have no menu of their own; if startAnimDonePlay has not run, they are not
    // shown.
    if (!m_buttonMenu) return;
    m_buttonMenu->addChild(shop);
    m_buttonMenu->addChild(exit);
}

void MainMenuLayer::initMusicMenu() {
    const Size win = Director::shared().getWinSize();
    MenuItem* settings = MenuItemFactory::createMenuItemSprite("u_mm_set01.png", "u_mm_set01.png", this,
                                                               &MainMenuLayer::clickSet, {win.width - 40, 60});
    MenuItem* helpButton = MenuItemFactory::createMenuItemSprite("icon_help_0.png", "icon_help_1.png", this,
                                                                 &MainMenuLayer::help, {win.width - 120, 60});
    ImageMenuItem* aboutButton = ImageMenuItem::create("u_about.png", "u_about.png");
    aboutButton->setTarget(this, &MainMenuLayer::about);
    aboutButton->setPosition(win.width - 200, 60);
    ImageMenuItem* more = ImageMenuItem::create("u_mm_more.png", "u_mm_more.png");
    more->setTarget(this, &MainMenuLayer::moreGame);
    // Placed by its bottom-left corner, so (300, 400) is where the picture's corner stands, not
    // its middle.
    more->setAnchorPoint({0, 0});
    more->setPosition(300, 400);
    m_bottomMenu = Menu::create({settings, helpButton, more, aboutButton});
    m_bottomMenu->setPosition(0, 0);
    addChild(m_bottomMenu);
}

// The parent is looked up on each press and not stored. Under any other kind of parent the result
// is null, and the press then does nothing beyond the log line.
MainMenuScene* MainMenuLayer::menuScene() const {
    auto* scene = dynamic_cast<MainMenuScene*>(getParent());
    if (!scene) log("MainMenuLayer: not on a main-menu scene");
    return scene;
}

// This class does not clear m_exitLayer when the dialog goes away, so the pointer is read through
// childOrNull and not used directly.
ExitLayer* MainMenuLayer::getExitLayer() const { return childOrNull(m_exitLayer); }

void MainMenuLayer::clickPlay(Node*) {
    log("MainMenuLayer::clickPlay");
    if (MainMenuScene* scene = menuScene()) scene->play();
}

void MainMenuLayer::clickShop(Node*) {
    if (MainMenuScene* scene = menuScene()) scene->shop();
}

void MainMenuLayer::clickExit(Node*) { Pay::getInstance()->cExitGame(); }

void MainMenuLayer::clickSet(Node*) {
    if (MainMenuScene* scene = menuScene()) scene->openSet();
}

void MainMenuLayer::help(Node*) {
    if (MainMenuScene* scene = menuScene()) scene->openHelp();
}

void MainMenuLayer::about(Node*) { Pay::getInstance()->cAbout(); }

void MainMenuLayer::moreGame(Node*) { Pay::getInstance()->cMoreGame(); }

void MainMenuLayer::keyBackClicked() { openExitDialog(); }

void MainMenuLayer::openExitDialog() {
    GameData* data = GameData::shareGameData();
    // The flag lives in the shared GameData, not in this layer, so a second press of the back key
    // while the question is up adds no second dialog on top of the first.
    if (data->isExitDialogOpen()) return;
    data->setExitDialogOpen(true);
    m_exitLayer = ExitLayer::create();
    if (m_exitLayer) addChild(m_exitLayer, 0);
}
