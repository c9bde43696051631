/*
 * Shows a level's goal as a line of text above a bar that fills up. setGoal and show each store
 * one half of the state and then call refresh, which redraws from both halves. The line is split
 * into fixed words and changing numbers, so a tick normally rewrites only the numbers before the
 * pieces are laid out again. init has to run first, since refresh uses the labels and the fill it
 * creates.
 */
#include "GoalMeter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "GameScene.h"
#include "engine/base/Text.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/Labels.h"

using namespace eng;

namespace {

constexpr float kFontSize = 25.0f;
// The numbers: a character map drawn from the words' own font at their size,
// cells of one digit from '0', ':' in the left half of the cell after the nine.
const char* const kDigitsImage = "g_goal_num.png";
// Ten digits and the colon, which directly follows '9' in ASCII; init divides the image width by
// this count.
constexpr int kDigitCells = 11;
// The bar runs under the clock and score trays of the top bar, clear of the
// limit line below it; the words stand above the trays.
constexpr float kLabelY = 75.0f;
const Color3 kBarBack(10, 28, 64);
const Color3 kBarGoing(255, 196, 40);
const Color3 kBarMet(92, 214, 92);
const Color3 kWordsGoing(255, 252, 230);
const Color3 kWordsMet(180, 255, 160);

// Room for any int in minutes and seconds or in digits, and short enough to
// stay inside a string's own buffer when copied into a label.
struct NumberText {
    // The longest texts are -2147483648 and 35791394:07, 11 characters each, so the closing zero
    // fits too. Zero filling makes an untouched NumberText an empty string.
    char text[16] = {};
};

NumberText clockNumber(int seconds) {
    NumberText out;
    // Without this, -5 would print as 0:-5. A value of 75 gives 1:15.
    seconds = std::max(seconds, 0);
    std::snprintf(out.text, sizeof out.text, "%d:%02d", seconds / 60, seconds % 60);
    return out;
}

NumberText plainNumber(int n) {
    NumberText out;
    std::snprintf(out.text, sizeof out.text, "%d", n);
    return out;
}

std::string clockText(int seconds) { return clockNumber(seconds).text; }

// Skips setString when the text is unchanged. An empty number clears the label, which is how
// unused numbers vanish.
void setIfChanged(CharMapLabel& label, const NumberText& number) {
    if (std::strcmp(label.getString().c_str(), number.text) != 0) label.setString(number.text);
}

}  // namespace

GoalMeter* GoalMeter::create() { return initialized(new GoalMeter()); }

bool GoalMeter::init() {
    if (!Node::init()) return false;
    setContentSize(Size(kBarWidth, kBarHeight));
    ColorLayer* back = ColorLayer::create(kBarBack, 230, Size(kBarWidth, kBarHeight));
    addChild(back, 0);
    fill_ = ColorLayer::create(kBarGoing, 255, Size(0, kBarHeight));
    addChild(fill_, 1);
    // The loop variable is a reference to the pointer, so each new label lands in words_ itself.
    for (TextLabel*& piece : words_) {
        piece = TextLabel::create("", "Arial", kFontSize);
        // Anchored at the left edge, as layOut places each piece by its left end and steps on by
        // its width.
        piece->setAnchorPoint(Vec2(0.0f, 0.5f));
        addChild(piece, 1);
    }
    const Texture* digits = TextureCache::shared().get(kDigitsImage);
    // A missing texture falls back to cells of one pixel instead of dereferencing null.
    const int cellWidth = digits ? digits->width() / kDigitCells : 1;
    const int cellHeight = digits ? digits->height() : 1;
    for (CharMapLabel*& number : numbers_) {
        number = CharMapLabel::create("", kDigitsImage, cellWidth, cellHeight, '0');
        number->setAnchorPoint(Vec2(0.0f, 0.5f));
        // The colon takes half a cell, matching its place in the left half of its cell.
        number->setAdvance(':', cellWidth / 2);
        addChild(number, 1);
    }
    return true;
}

// Redraws with the progress last passed to show, including its met flag, so a new goal needs a
// show call after it to display its own progress.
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
    // The words depend only on the goal and the met flag, so clock and score are not compared
    // here. wordsSet_ forces the first build, before there is anything to compare with.
    const bool sameWords = wordsSet_ && wordsMet_ == met && wordsGoal_.mode == goal_.mode &&
                           wordsGoal_.targetTime == goal_.targetTime && wordsGoal_.targetScore == goal_.targetScore;
    if (!sameWords) setWords();
    setNumbers();
    // Must follow both setters, because it measures the widths of the new texts.
    layOut();
    for (TextLabel* piece : words_) piece->setColor(met ? kWordsMet : kWordsGoing);
    for (CharMapLabel* number : numbers_) number->setColor(met ? kWordsMet : kWordsGoing);
    fill_->setContentSize(Size(kBarWidth * fraction(goal_, progress_), kBarHeight));
    fill_->setColor(met ? kBarMet : kBarGoing);
}

// The fixed words around the numbers; each piece is empty where a mode has none.
void GoalMeter::setWords() {
    wordsSet_ = true;
    wordsGoal_ = goal_;
    wordsMet_ = progress_.met;
    // All pieces start empty, so those a mode does not fill erase what an earlier goal left in
    // their labels.
    std::string pieces[kWordPieces];
    if (progress_.met) {
        // The whole sentence goes into the first piece; setNumbers blanks the numbers in the same
        // refresh.
        pieces[0] = words(goal_, progress_);
    } else {
        switch (goal_.mode) {
            case kGameModeTime:
                pieces[0] = "Survive " + clockText(goal_.targetTime) + " — ";
                pieces[1] = " to go";
                break;
            case kGameModeScore:
                pieces[0] = stringf("Score %d — ", goal_.targetScore);
                pieces[1] = " to go";
                break;
            case kGameModeTimeScore:
                // With target 500, score 320 and clock 75, the full line reads "Score 500 — 180 to
                // go, 1:15 left".
                pieces[0] = stringf("Score %d — ", goal_.targetScore);
                pieces[1] = " to go, ";
                pieces[2] = " left";
                break;
            default: break;
        }
    }
    for (int i = 0; i < kWordPieces; ++i) {
        if (words_[i]->getString() != pieces[i]) words_[i]->setString(pieces[i]);
    }
}

void GoalMeter::setNumbers() {
    NumberText shown[kNumberPieces];
    if (!progress_.met) {
        // A score beyond the target shows 0 to go, not a negative number.
        const int pointsToGo = std::max(goal_.targetScore - progress_.score, 0);
        switch (goal_.mode) {
            // This clock counts up, so the rest is a difference: target 90 at clock 30 shows 1:00.
            // Past the target, clockNumber holds it at 0:00.
            case kGameModeTime: shown[0] = clockNumber(goal_.targetTime - progress_.clock); break;
            case kGameModeScore: shown[0] = plainNumber(pointsToGo); break;
            case kGameModeTimeScore:
                shown[0] = plainNumber(pointsToGo);
                // This clock already counts down, so it is shown as it stands.
                shown[1] = clockNumber(progress_.clock);
                break;
            default: break;
        }
    }
    for (int i = 0; i < kNumberPieces; ++i) setIfChanged(*numbers_[i], shown[i]);
}

// The pieces side by side, the whole line centred over the bar.
void GoalMeter::layOut() {
    // Reading order, with numbers between words; shownWords joins the pieces in the same order.
    // Empty pieces must measure zero width to leave no gap.
    Node* inOrder[] = {words_[0], numbers_[0], words_[1], numbers_[1], words_[2]};
    float width = 0;
    for (Node* piece : inOrder) width += piece->getContentSize().width * piece->getScaleX();
    // A line wider than the bar makes this negative and sticks out equally on both sides.
    float x = (kBarWidth - width) / 2;
    for (Node* piece : inOrder) {
        piece->setPosition(x, kLabelY);
        x += piece->getContentSize().width * piece->getScaleX();
    }
}

// Joins the labels as they are now. After a refresh this equals words() for the same goal and
// progress, so a change of wording has to be made in both setWords and words.
std::string GoalMeter::shownWords() const {
    return words_[0]->getString() + numbers_[0]->getString() + words_[1]->getString() + numbers_[1]->getString() +
           words_[2]->getString();
}

void GoalMeter::describe(DumpFields& fields) const { fields.set("text", shownWords()); }

float GoalMeter::fraction(const Goal& goal, const Progress& progress) {
    if (progress.met) return 1.0f;
    // Only the survival mode fills by time; in the countdown mode the bar follows the score, and
    // the clock appears just in the text.
    const bool byTime = goal.mode == kGameModeTime;
    const int target = byTime ? goal.targetTime : goal.targetScore;
    const int done = byTime ? progress.clock : progress.score;
    // Also keeps a zero target out of the division below.
    if (target <= 0) return 1.0f;
    // A score of 320 out of 500 gives 0.64; a negative score leaves the bar empty.
    return std::clamp(static_cast<float>(done) / static_cast<float>(target), 0.0f, 1.0f);
}

// Builds the full sentence from its arguments alone, without touching the labels. setWords uses it
// for the met text, and an unknown mode gives an empty string.
std::string GoalMeter::words(const Goal& goal, const Progress& progress) {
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
            return stringf("Score %d — %d to go, ", goal.targetScore, pointsToGo) + clockText(progress.clock) + " left";
        default: return "";
    }
}
