#include "GoalMeter.h"

#include <algorithm>

#include "GameScene.h"
#include "engine/core/Scene.h"
#include "engine/base/Text.h"
#include "engine/ui/Labels.h"

using namespace eng;

namespace {

constexpr float kFontSize = 20.0f;
// The bar runs under the clock and score trays of the top bar, the words above them.
constexpr float kLabelY = 84.0f;
const Color3 kBarBack(10, 28, 64);
const Color3 kBarGoing(255, 196, 40);
const Color3 kBarMet(92, 214, 92);
const Color3 kWordsGoing(255, 240, 190);
const Color3 kWordsMet(170, 255, 150);

std::string clockText(int seconds) {
    seconds = std::max(seconds, 0);
    return stringf("%d:%02d", seconds / 60, seconds % 60);
}

}  // namespace

GoalMeter* GoalMeter::create() {
    return initialized(new GoalMeter());
}

bool GoalMeter::init() {
    if (!Node::init()) return false;
    setContentSize(Size(kBarWidth, kBarHeight));
    ColorLayer* back = ColorLayer::create(kBarBack, 230, Size(kBarWidth, kBarHeight));
    addChild(back, 0);
    fill_ = ColorLayer::create(kBarGoing, 255, Size(0, kBarHeight));
    addChild(fill_, 1);
    label_ = TextLabel::create("", "Arial", kFontSize);
    label_->setAnchorPoint(Vec2(0.5f, 0.5f));
    label_->setPosition(kBarWidth / 2, kLabelY);
    addChild(label_, 1);
    return true;
}

void GoalMeter::setGoal(const Goal& goal) {
    goal_ = goal;
    refresh();
}

void GoalMeter::show(const Progress& progress) {
    progress_ = progress;
    refresh();
}

void GoalMeter::refresh() {
    const bool met = progress_.met;
    label_->setString(describe(goal_, progress_));
    label_->setColor(met ? kWordsMet : kWordsGoing);
    fill_->setContentSize(Size(kBarWidth * fraction(goal_, progress_), kBarHeight));
    fill_->setColor(met ? kBarMet : kBarGoing);
}

float GoalMeter::fraction(const Goal& goal, const Progress& progress) {
    if (progress.met) return 1.0f;
    const bool byTime = goal.mode == kGameModeTime;
    const int target = byTime ? goal.targetTime : goal.targetScore;
    const int done = byTime ? progress.clock : progress.score;
    if (target <= 0) return 1.0f;
    return std::clamp(static_cast<float>(done) / static_cast<float>(target), 0.0f, 1.0f);
}

std::string GoalMeter::describe(const Goal& goal, const Progress& progress) {
    const bool met = progress.met;
    const int pointsToGo = std::max(goal.targetScore - progress.score, 0);
    switch (goal.mode) {
        case kGameModeTime:
            if (met) return "Survived " + clockText(goal.targetTime) + " — goal met!";
            return "Survive " + clockText(goal.targetTime) + " — " + clockText(goal.targetTime - progress.clock) +
                   " to go";
        case kGameModeScore:
            if (met) return stringf("Score %d — goal met!", goal.targetScore);
            return stringf("Score %d — %d to go", goal.targetScore, pointsToGo);
        case kGameModeTimeScore:
            if (met) return stringf("Score %d in time — goal met!", goal.targetScore);
            return stringf("Score %d — %d to go, ", goal.targetScore, pointsToGo) + clockText(progress.clock) +
                   " left";
        default: return "";
    }
}
