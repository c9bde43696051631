/*
 * Counts matches that follow each other quickly and floats a word over the board from the second
 * one on. The frame counter grows with update() and restarts at each match, so the time limit
 * holds only while update() runs once a frame.
 */
#include "PraiseWords.h"

#include <algorithm>

#include "TeskLayer.h"
#include "engine/Engine.h"

using namespace eng;

namespace {

constexpr int kWordZ = 32;  // over the floating score labels
constexpr float kWordSize = 52.0f;
constexpr float kRiseUnits = 70.0f;
constexpr float kShowSeconds = 0.9f;
constexpr float kPopSeconds = 0.15f;
constexpr float kAboveMatch = 150.0f;  // over the match's floating "+20"
constexpr float kHighest = 780.0f;     // under the top bar
constexpr float kEdge = 110.0f;        // the word stays whole inside the screen
const Color3 kWordColors[] = {Color3(235, 110, 0), Color3(215, 40, 120), Color3(130, 50, 210)};

}  // namespace

const char* PraiseWords::wordFor(int streak) {
    if (streak < 2) return nullptr;
    if (streak == 2) return "Great!";
    if (streak == 3) return "Super!";
    return "Amazing!";
}

void PraiseWords::matched(Vec2 at) {
    // A gap of exactly 90 frames still extends the run; 91 restarts it at 1.
    m_streak = m_framesSinceMatch <= kQuickFrames ? m_streak + 1 : 1;
    m_framesSinceMatch = 0;
    if (const char* word = wordFor(m_streak)) show(word, at);
}

void PraiseWords::show(const char* word, Vec2 at) {
    const Size win = Director::shared().getWinSize();
    TextLabel* label = TextLabel::create(word, "Arial", kWordSize);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Streaks 2, 3 and 4 pick colours 0, 1 and 2, and 9 also picks 2. A streak below 2 would give
    // a negative index, but wordFor() returns null for it.
    label->setColor(kWordColors[std::min(m_streak, 4) - 2]);
    label->setPosition(std::clamp(at.x, kEdge, win.width - kEdge), std::min(at.y + kAboveMatch, kHighest));
    label->setScale(0.4f);
    m_board.addChild(label, kWordZ);
    label->runAction(EaseOut::create(ScaleTo::create(kPopSeconds, 1.0f), 2.0f));
    // The board's callback gets the label after the fade, 1.2 s in.
    label->runAction(Sequence::create(
        {MoveBy::create(kShowSeconds, Vec2(0, kRiseUnits)), FadeOut::create(kPopSeconds * 2),
         CallWithNodeAndData::create(&m_board, &TeskLayer::teskAnim_over, static_cast<Node*>(label))}));
}
