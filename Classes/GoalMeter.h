// GoalMeter: the level's goal on the HUD, in words and as a bar. A survive
// level shows the time still to go, a score level the points still to go,
// a countdown level both; the bar fills towards the goal and turns green the
// moment it is met.
//
// The line is laid out from pieces: words (TrueType labels, drawn again only
// when the words change: a new goal, the goal met) and between them the
// numbers that change every second (character-map labels over a picture of
// the same font's digits), so the line reads in one font while a tick draws
// no new text and allocates nothing.
#pragma once

#include <string>

#include "engine/core/Node.h"

namespace eng {
class CharMapLabel;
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

    eng::ColorLayer* getBar() const { return fill_; }
    // The line as its pieces show it, read left to right.
    std::string shownWords() const;
    void describe(eng::DumpFields& fields) const override;

    // The words for a goal and a progress, e.g. "Score 380 — 220 to go".
    static std::string words(const Goal& goal, const Progress& progress);
    // How far along, 0 to 1.
    static float fraction(const Goal& goal, const Progress& progress);

private:
    static constexpr int kWordPieces = 3;
    static constexpr int kNumberPieces = 2;

    void refresh();
    void setWords();
    void setNumbers();
    void layOut();

    Goal goal_;
    Progress progress_;
    // What the words were last set for: mode, targets and met.
    Goal wordsGoal_;
    bool wordsMet_ = false;
    bool wordsSet_ = false;
    // Shown in the order words 0, number 0, words 1, number 1, words 2.
    eng::TextLabel* words_[kWordPieces] = {};
    eng::CharMapLabel* numbers_[kNumberPieces] = {};
    eng::ColorLayer* fill_ = nullptr;
};
