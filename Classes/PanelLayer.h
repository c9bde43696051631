// PanelLayer: the HUD of a running level. Top and bottom bars, the clock
// and the score, the pause button, the four prop buttons with their stock
// counts, the marker over the armed prop, and items that fly from the board
// to the bottom bar and are credited as props when they land. A touch inside
// the top or bottom bar is the HUD's: it never reaches the board beneath.
// The counts show the stored inventory again after every credit. The goal
// meter keeps the level's goal in view, the level's name sits in the top bar.
#pragma once

#include <string>
#include <vector>

#include "GameData.h"
#include "GoalMeter.h"
#include "engine/core/Scene.h"

namespace eng {
class CharMapLabel;
class ColorLayer;
class Menu;
class MenuItem;
class Sprite;
class TextLabel;
}  // namespace eng

class PanelLayer : public eng::Layer {
public:
    static PanelLayer* create();

    ~PanelLayer() override;
    bool init() override;
    // The back key: as the pause button.
    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch) override;
    // Whether a screen point lies on the top or the bottom bar.
    bool coversPoint(eng::Vec2 point) const;

    // seconds / 60 and seconds % 60 as "%d:%02d".
    void updateTime(int seconds);
    void updateScore(int score);
    // The level's goal in words and as a bar under the clock and the score.
    void setGoal(const GoalMeter::Goal& goal);
    void showGoal(const GoalMeter::Progress& progress);
    GoalMeter* getGoalMeter() const { return m_goal; }
    // "Level 7" in the top bar.
    void showLevelName(const std::string& name);
    eng::TextLabel* getLevelNameLabel() const { return m_levelName; }

    // Prop buttons: the tag is the prop id.
    void clickProp(eng::Node* sender);
    void markAnim(eng::Vec2 point);
    void clearMarkAnim();

    void pause(eng::Node* sender);
    // Takes touches on both menus again after a pause.
    void resume();

    void pickUpAItem(int itemId, eng::Vec2 point);
    void pickUpAItemAnimDone(eng::Node* node, void* data);
    // Spends one unit of the prop and stores the new count.
    void useAProp(int propId);
    // "+10 s" rises from the clock.
    void showTimeAdded(int seconds);

    // Whether the hourglass can help in the level set up last (a survive level).
    static bool hourglassHelps();
    // What a touch on the greyed hourglass says in a level of this mode.
    static std::string whyNoHourglass(int mode);
    eng::TextLabel* getNote() const { return m_note; }

    eng::Sprite* getMarker() const { return m_mark; }
    eng::CharMapLabel* getPropLabel(int propId) const;
    eng::CharMapLabel* getTimeLabel() const { return m_timeLabel; }
    eng::CharMapLabel* getScoreLabel() const { return m_scoreLabel; }
    eng::Menu* getPropMenu() const { return m_propMenu; }
    eng::Menu* getPauseMenu() const { return m_pauseMenu; }

private:
    void addPropSlot(int propId, std::vector<eng::MenuItem*>& buttons);
    void addClockAndScore();
    void showPropNum(int propId, int count);
    void showStoredPropNums();
    // Adds n through the inventory (which stores it) and shows the count kept.
    void changePropNum(int propId, int n);
    void sayWhyNoHourglass();
    void noteDone(eng::Node* note);

    eng::Sprite* m_mark = nullptr;
    eng::Sprite* m_topBar = nullptr;
    eng::Sprite* m_bottomBar = nullptr;
    eng::CharMapLabel* m_propNum[kPropKinds] = {nullptr, nullptr, nullptr, nullptr};
    eng::CharMapLabel* m_timeLabel = nullptr;
    eng::CharMapLabel* m_scoreLabel = nullptr;
    eng::Menu* m_propMenu = nullptr;
    eng::Menu* m_pauseMenu = nullptr;
    GoalMeter* m_goal = nullptr;
    eng::TextLabel* m_levelName = nullptr;
    eng::MenuItem* m_hourglass = nullptr;
    eng::ColorLayer* m_noteStrip = nullptr;  // why the hourglass is greyed, while shown
    eng::TextLabel* m_note = nullptr;
};
