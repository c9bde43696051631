// MainMenuScene: the first scene of the game and the one every way back to
// the menu leads to. It loads the front end's atlases, plays the menu music,
// stacks the background, the clouds and the button layer, and owns what the
// buttons and dialogs call: play, the shop, the help, the settings dialog
// and the sound and music switches.
#pragma once

#include "engine/core/Scene.h"

class BackgroundLayer;
class CloudLayer;
class HelpLayer;
class MainMenuLayer;
class SetLayer;
class ShopLayer;
class UnTouchLayer;

class MainMenuScene : public eng::Scene {
public:
    static MainMenuScene* create();
    bool init() override;

    // The sound and music switches (in memory only).
    static bool isSoundOn;
    static bool isMusicOn;

    void play();
    void shop();
    void openShop();
    void closeShop();
    void openHelp();
    void closeHelp();
    void openSet();
    void closeSet();
    void sound();
    void music();

    bool isHelpFromPlay() const { return m_helpFromPlay; }
    void setHelpFromPlay(bool fromPlay) { m_helpFromPlay = fromPlay; }

    // The layers of the scene, or null once they are no longer attached.
    CloudLayer* getCloudLayer() const;
    MainMenuLayer* getMenuLayer() const;
    ShopLayer* getShopLayer() const;
    HelpLayer* getHelpLayer() const;
    SetLayer* getSetLayer() const;
    UnTouchLayer* getUnTouchLayer() const;

private:
    // Dialog activation: the button layer leaves and re-enters the stage
    // without leaving the scene.
    void deactivateMenuLayer();
    void reactivateMenuLayer();

    BackgroundLayer* m_backgroundLayer = nullptr;
    CloudLayer* m_cloudLayer = nullptr;
    MainMenuLayer* m_menuLayer = nullptr;
    ShopLayer* m_shopLayer = nullptr;
    HelpLayer* m_helpLayer = nullptr;
    SetLayer* m_setLayer = nullptr;
    UnTouchLayer* m_unTouchLayer = nullptr;
    bool m_helpFromPlay = false;
};
