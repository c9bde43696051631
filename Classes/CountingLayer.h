// CountingLayer: the result screen at the end of a level. The board pops
// in with its buttons, the level's score counts up, and buttons lead to the next level
// (after a win), a replay of the same level or the main menu. After a win
// a reward chest waits too: tapping it opens it and grants 10 gold.
#pragma once

#include "engine/core/Scene.h"

namespace eng {
class CharMapLabel;
class Menu;
class MenuItem;
class SpriteMenuItem;
}  // namespace eng

class CountingLayer : public eng::Layer {
public:
    static CountingLayer* create();

    ~CountingLayer() override;
    bool init() override;
    // The back key: as the menu button.
    void keyBackClicked() override;

    // Win: next, replay and menu buttons. Loss: replay and menu.
    void winAinm();
    void failAinm();
    void startBtnAnim();
    void startBtnAnimDone(eng::Node* node = nullptr);
    void startBtnAnimDone_1(eng::Node* node = nullptr);
    void startBtnAnimDone_2(eng::Node* node = nullptr);

    void bgAnimDone(eng::Node* node);
    void coutingScore(float dt);

    // Opens the chest and grants its gold, once.
    void clickChest(eng::Node* sender);
    void clickNext(eng::Node* sender);
    void clickReplay(eng::Node* sender);
    void click2Menu(eng::Node* sender);

    int getCountedScore() const { return m_countScore; }
    eng::CharMapLabel* getScoreLabel() const { return m_scoreLabel; }
    eng::Menu* getMenu() const { return m_menu; }
    bool isChestOpened() const { return m_chestOpened; }

private:
    void addChest();
    void addButton(eng::SpriteMenuItem* button);

    int m_countScore = 0;
    bool m_won = false;
    bool m_chestOpened = false;
    bool m_poppingIn = false;  // the board's pop-in is running
    eng::MenuItem* m_chest = nullptr;
    eng::CharMapLabel* m_scoreLabel = nullptr;
    eng::Menu* m_menu = nullptr;
};
