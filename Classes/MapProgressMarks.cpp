#include "MapProgressMarks.h"

#include <algorithm>
#include <cmath>

#include "BestStars.h"
#include "StarStrip.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Moves.h"
#include "engine/base/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Labels.h"

using namespace eng;

namespace {

constexpr float kStarsBelow = 48.0f;   // under a 72-unit button
constexpr float kMarkerAbove = 40.0f;  // the arrow's tip, over the button
constexpr float kArrowScale = 0.55f;   // short enough to stay under the next row's buttons
constexpr float kBobUnits = 8.0f;
constexpr float kBobSeconds = 0.45f;
constexpr float kWordsSize = 17.0f;
constexpr float kWordsGap = 4.0f;
constexpr float kScreenWidth = 640.0f;   // each row of the road fits one screen
constexpr float kWordsLeftOfX = 400.0f;  // past this on its screen, the words go on the arrow's left
const Size kWordsBox(116, 24);
const Color3 kWordsBack(20, 40, 80);
constexpr uint8_t kWordsBackOpacity = 170;

}  // namespace

MapProgressMarks* MapProgressMarks::create(const std::vector<Vec2>& levelPoints, int highestOpen) {
    auto* marks = new MapProgressMarks();
    if (!marks->init()) {
        marks->release();
        return nullptr;
    }
    marks->autorelease();
    marks->m_points = levelPoints;
    marks->m_stars.assign(levelPoints.size(), nullptr);
    marks->makeMarker();
    const int last = std::min(highestOpen, static_cast<int>(levelPoints.size()) - 1);
    for (int i = 0; i <= last; ++i) marks->addStars(i);
    marks->markLevel(last);
    return marks;
}

void MapProgressMarks::openedUpTo(int highestOpen) {
    const int last = std::min(highestOpen, static_cast<int>(m_points.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (!m_stars[i]) addStars(i);
    }
    markLevel(last);
}

StarStrip* MapProgressMarks::starsOf(int index) const {
    return index >= 0 && index < static_cast<int>(m_stars.size()) ? m_stars[index] : nullptr;
}

void MapProgressMarks::addStars(int index) {
    StarStrip* stars = StarStrip::create(BestStars::of(index), StarStrip::kMap);
    if (!stars) return;
    stars->setPosition(m_points[index].x, m_points[index].y - kStarsBelow);
    addChild(stars, 0);
    m_stars[index] = stars;
}

// The arrow points down at the button and the words stand beside it, so the
// marker stays between the road's rows and covers no other button. The whole
// marker bobs, so it catches the eye wherever the map stands.
void MapProgressMarks::makeMarker() {
    m_marker = Node::create();
    m_marker->setVisible(false);
    addChild(m_marker, 1);

    Sprite* arrow = Sprite::createWithSpriteFrameName("g_pointer.png");
    arrow->setAnchorPoint(Vec2(0.5f, 0.0f));
    arrow->setPosition(0, 0);
    arrow->setScale(kArrowScale);
    m_marker->addChild(arrow, 0);
    m_arrowSize = Size(arrow->getContentSize().width * kArrowScale, arrow->getContentSize().height * kArrowScale);

    m_wordsBack = ColorLayer::create(kWordsBack, kWordsBackOpacity, kWordsBox);
    m_marker->addChild(m_wordsBack, 0);
    m_words = TextLabel::create("You are here", "Arial", kWordsSize);
    m_words->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_marker->addChild(m_words, 1);
}

// The words go on the side of the arrow that has room on its screen.
void MapProgressMarks::placeWords(float markerX) {
    const float onScreen = std::fmod(markerX, kScreenWidth);
    const float side = onScreen > kWordsLeftOfX ? -1.0f : 1.0f;
    const Vec2 centre(side * (m_arrowSize.width / 2 + kWordsGap + kWordsBox.width / 2), m_arrowSize.height / 2);
    m_wordsBack->setPosition(centre.x - kWordsBox.width / 2, centre.y - kWordsBox.height / 2);
    m_words->setPosition(centre.x, centre.y);
}

void MapProgressMarks::markLevel(int index) {
    if (index < 0 || index >= static_cast<int>(m_points.size())) return;
    m_marked = index;
    m_marker->stopAllActions();
    m_marker->setPosition(m_points[index].x, m_points[index].y + kMarkerAbove);
    placeWords(m_points[index].x);
    m_marker->setVisible(true);
    m_marker->runAction(RepeatForever::create(
        Sequence::create({EaseOut::create(MoveBy::create(kBobSeconds, Vec2(0, kBobUnits)), 2.0f),
                          EaseIn::create(MoveBy::create(kBobSeconds, Vec2(0, -kBobUnits)), 2.0f)})));
}
