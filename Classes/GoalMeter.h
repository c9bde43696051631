// GoalMeter: the level's goal on the HUD, in words and as a bar. A survive
// level shows the time still to go, a score level the points still to go,
// a countdown level both; the bar fills towards the goal and turns green the
// moment it is met.
#pragma once

#include <string>

#include "engine/core/Node.h"

namespace eng {
class ColorLayer;
class TextLabel;
}  // namespace eng

class GoalMeter : public eng::Node {
public:
    static constexpr float kBarWidth = 370.0f;
    static constexpr float kBarHeight = 7.0f;

    // The goal of a level of this GameMode (see GameScene.h).
    struct Goal {
        int mode = 0;
        int targetTime = 0;   // survive levels: seconds to last
        int targetScore = 0;  // score and countdown levels
    };
    // What the player sees of it: the clock as the HUD shows it, the score so
    // far, and whether the goal is met (the scene knows its own rules for that).
    struct Progress {
        int clock = 0;
        int score = 0;
        bool met = false;
    };

    static GoalMeter* create();
    bool init() override;

    void setGoal(const Goal& goal);
    void show(const Progress& progress);

    const Goal& getGoal() const { return goal_; }
    const Progress& getProgress() const { return progress_; }
    eng::TextLabel* getLabel() const { return label_; }
    eng::ColorLayer* getBar() const { return fill_; }

    // The words for a goal and a progress, e.g. "Score 380 — 220 to go".
    static std::string describe(const Goal& goal, const Progress& progress);
    // How far along, 0 to 1.
    static float fraction(const Goal& goal, const Progress& progress);

private:
    void refresh();

    Goal goal_;
    Progress progress_;
    eng::TextLabel* label_ = nullptr;
    eng::ColorLayer* fill_ = nullptr;
};
