// CountingLayer: the result screen at the end of a level. The board pops
// in with its buttons, the level's score counts up, and buttons lead to the
// next level (after a win), a replay of the same level or the main menu.
// After a win a reward chest waits too, bobbing and asking for a tap; its
// 10 gold is the win's and is kept with it (the scene stores it when the
// level is won), tapping opens it. The board says the outcome and the goal
// in words ("Level 2 cleared — 420 / 380"), the chest what it gives ("+10
// gold"), and a failed board why the level was lost. A win's stars land one
// by one over the board, the score ticks as it counts up, and the opened
// chest's coins fly to the gold counter in the corner.
#pragma once

#include <string>

#include "GoalMeter.h"
#include "engine/core/Scene.h"

namespace eng {
class CharMapLabel;
class Menu;
class MenuItem;
class SpriteMenuItem;
class TextLabel;
}  // namespace eng
class GoldCounter;
class StarStrip;

class CountingLayer : public eng::Layer {
public:
    static constexpr int kChestGold = 10;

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

    // Opens the chest; its gold is paid once (already at the win in a level).
    void clickChest(eng::Node* sender);
    void clickNext(eng::Node* sender);
    void clickReplay(eng::Node* sender);
    void click2Menu(eng::Node* sender);

    // The outcome in words: the level's number, won or lost, and what was
    // reached against the goal (points, or time in a survive level).
    static std::string outcomeText(int levelNumber, bool won, const GoalMeter::Goal& goal,
                                   const GoalMeter::Progress& reached);
    // Why a level was lost, in words.
    static std::string lossReason(bool lostOnTime);
    eng::TextLabel* getReasonLabel() const { return m_reason; }

    int getCountedScore() const { return m_countScore; }
    eng::CharMapLabel* getScoreLabel() const { return m_scoreLabel; }
    eng::Menu* getMenu() const { return m_menu; }
    bool isChestOpened() const { return m_chestOpened; }
    // The won level's stars, or null (a loss, or before the pop-in ends).
    StarStrip* getStars() const { return m_stars; }
    // After a win: the gold, counted up by the chest's coins as they land.
    GoldCounter* getGoldCounter() const { return m_gold; }

private:
    void addChest();
    void addStars();
    void addGoldCounter();
    void addOutcome();
    void addLossReason();
    void inviteToTheChest();
    void addButton(eng::SpriteMenuItem* button);

    int m_countScore = 0;
    bool m_won = false;
    bool m_chestOpened = false;
    bool m_poppingIn = false;  // the board's pop-in is running
    eng::MenuItem* m_chest = nullptr;
    eng::CharMapLabel* m_scoreLabel = nullptr;
    eng::Menu* m_menu = nullptr;
    eng::TextLabel* m_outcome = nullptr;
    StarStrip* m_stars = nullptr;
    GoldCounter* m_gold = nullptr;
    eng::TextLabel* m_reason = nullptr;
    eng::TextLabel* m_chestInvite = nullptr;
};
