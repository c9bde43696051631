/*
 * Assembles the main menu from stacked layers and switches between it, its dialogs and the game.
 * While the shop, the settings or the help opened from the menu is up, the button layer is taken
 * off the stage by a direct onExit and brought back by onEnter, staying a child throughout. The
 * first play detours through the help, whose end calls play again. The sound and music switches
 * are static, so they outlast one scene object.
 */
#include "MainMenuScene.h"

#include "BackgroundLayer.h"
#include "CloudLayer.h"
#include "GameData.h"
#include "GameScene.h"
#include "HelpLayer.h"
#include "MainMenuLayer.h"
#include "Pay.h"
#include "PersonalAudioEngine.h"
#include "SetLayer.h"
#include "ShopLayer.h"
#include "UnTouchLayer.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/SpriteFrame.h"

using namespace eng;

bool MainMenuScene::isSoundOn = false;
bool MainMenuScene::isMusicOn = false;

namespace {
const char* const kFrontAtlases[] = {"mainmenu.plist", "com.plist", "shop.plist", "help.plist"};
}  // namespace

MainMenuScene* MainMenuScene::create() { return initialized(new MainMenuScene()); }

// The members keep their old values after a layer has removed itself, so these getters, not the
// raw pointers, tell whether a layer is still there.
CloudLayer* MainMenuScene::getCloudLayer() const { return childOrNull(m_cloudLayer); }
MainMenuLayer* MainMenuScene::getMenuLayer() const { return childOrNull(m_menuLayer); }
ShopLayer* MainMenuScene::getShopLayer() const { return childOrNull(m_shopLayer); }
HelpLayer* MainMenuScene::getHelpLayer() const { return childOrNull(m_helpLayer); }
SetLayer* MainMenuScene::getSetLayer() const { return childOrNull(m_setLayer); }
UnTouchLayer* MainMenuScene::getUnTouchLayer() const { return childOrNull(m_unTouchLayer); }

bool MainMenuScene::init() {
    if (!Scene::init()) return false;
    // The atlases go in before the layers are created, so their frames are in the cache while the
    // layers build themselves.
    for (const char* atlas : kFrontAtlases) SpriteFrameCache::shared().addAtlas(atlas);
    PersonalAudioEngine::sharedEngine()->playBackgroundMusic("menu.mp3", true);
    SpriteFrameCache::shared().addAtlas("map_num.plist");
    GameData::shareGameData()->loadPropNum();

    m_backgroundLayer = BackgroundLayer::create();
    if (m_backgroundLayer) addChild(m_backgroundLayer, 0);
    m_cloudLayer = CloudLayer::create();
    if (m_cloudLayer) addChild(m_cloudLayer, 0);
    m_menuLayer = MainMenuLayer::create();
    if (m_menuLayer) {
        m_menuLayer->setTouchEnabled(true);
        addChild(m_menuLayer, 0);
    }

    m_shopLayer = nullptr;
    m_helpFromPlay = false;
    // The sound switch follows the sound flag, so the settings box shows what is heard.
    isSoundOn = Pay::getInstance()->getSoundFlag();
    isMusicOn = Pay::getInstance()->getMusicFlag();
    return true;
}

void MainMenuScene::play() {
    // First play only: the help opens and this call stops here. The button layer is left running,
    // unlike in openHelp.
    if (SettingsStore::shared().getBool(kKeyFirst, kDefaultFirst)) {
        m_helpFromPlay = true;
        m_helpLayer = HelpLayer::create();
        if (m_helpLayer) addChild(m_helpLayer, 0);
        // Cleared as soon as the help opens, so the play() that HelpLayer calls after its last
        // page passes this branch and reaches the game.
        SettingsStore::shared().setBool(kKeyFirst, false);
        return;
    }
    GameScene::mGameScene = nullptr;
    if (GameScene* scene = GameScene::shareGameScene()) Director::shared().replaceScene(scene);
}

void MainMenuScene::shop() {
    openShop();
    m_shopLayer = ShopLayer::create();
    if (m_shopLayer) addChild(m_shopLayer, 0);
}

void MainMenuScene::openShop() { deactivateMenuLayer(); }
void MainMenuScene::closeShop() { reactivateMenuLayer(); }

void MainMenuScene::openHelp() {
    m_helpLayer = HelpLayer::create();
    if (m_helpLayer) addChild(m_helpLayer, 0);
    deactivateMenuLayer();
}

// After the first-run help the button layer is still running, and the check in reactivateMenuLayer
// turns this into a no-op.
void MainMenuScene::closeHelp() { reactivateMenuLayer(); }

void MainMenuScene::openSet() {
    m_unTouchLayer = UnTouchLayer::create();
    if (m_unTouchLayer) addChild(m_unTouchLayer, 0);
    m_setLayer = SetLayer::create();
    if (m_setLayer) addChild(m_setLayer, 0);
    deactivateMenuLayer();
}

void MainMenuScene::closeSet() {
    reactivateMenuLayer();
    // Only the blocker is taken away here; the settings layer itself is not removed by this
    // method.
    if (UnTouchLayer* blocker = getUnTouchLayer()) blocker->removeFromParent(true);
    m_unTouchLayer = nullptr;
}

void MainMenuScene::sound() {
    isSoundOn = !isSoundOn;
    // The switch works through the volume alone: nothing is stopped, so turning it back on needs
    // no restart. music() does the same.
    PersonalAudioEngine::sharedEngine()->setEffectsVolume(isSoundOn ? 1.0f : 0.0f);
}

void MainMenuScene::music() {
    isMusicOn = !isMusicOn;
    PersonalAudioEngine::sharedEngine()->setBackgroundMusicVolume(isMusicOn ? 1.0f : 0.0f);
}

void MainMenuScene::deactivateMenuLayer() {
    // The running check keeps onExit from being called twice when two dialogs ask for it.
    if (MainMenuLayer* layer = getMenuLayer(); layer && layer->isRunning()) layer->onExit();
}

void MainMenuScene::reactivateMenuLayer() {
    // The scene must be running too: otherwise the layer would be on stage under a parent that is
    // not, and would be entered again when the scene is.
    if (MainMenuLayer* layer = getMenuLayer(); layer && !layer->isRunning() && isRunning()) layer->onEnter();
}
