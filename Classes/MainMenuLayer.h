// MainMenuLayer: the main menu's buttons: the bobbing logo, play, shop and
// exit, and the bottom row (settings, help, about, more games). The back
// key opens the exit confirmation.
#pragma once

#include "engine/core/Scene.h"

namespace eng {
class Menu;
}
class ExitLayer;
class MainMenuScene;

class MainMenuLayer : public eng::Layer {
public:
    static MainMenuLayer* create();
    bool init() override;

    void startAnimDonePlay(eng::Node* node = nullptr);
    void startAnimDoneShop(eng::Node* node = nullptr);
    void initMusicMenu();

    void clickPlay(eng::Node* sender);
    void clickShop(eng::Node* sender);
    void clickExit(eng::Node* sender);
    void clickSet(eng::Node* sender);
    void help(eng::Node* sender);
    void about(eng::Node* sender);
    void moreGame(eng::Node* sender);

    // The exit question over the menu, unless it is up already: the back
    // key's answer, and the web's to the exit button.
    void openExitDialog();
    void keyBackClicked() override;

    ExitLayer* getExitLayer() const;

private:
    MainMenuScene* menuScene() const;

    eng::Menu* m_buttonMenu = nullptr;
    eng::Menu* m_bottomMenu = nullptr;
    ExitLayer* m_exitLayer = nullptr;
};
