/*
 * Builds a node with a coin and a gold figure on a dark tray, and counts the figure up. The
 * factory assembles the children and keeps the label; each later step raises the stored number,
 * rewrites the label from it and restarts a short bump.
 */
#include "GoldCounter.h"

#include "engine/Engine.h"
#include "engine/base/Text.h"
#include "engine/data/ReadRange.h"

using namespace eng;

namespace {

constexpr float kFigureSize = 32.0f;
const Color3 kFigureColor(255, 226, 110);
constexpr float kBumpScale = 1.3f;
constexpr float kBumpSeconds = 0.08f;
const Size kTraySize(132, 46);
const Color3 kTrayColor(20, 40, 80);
constexpr uint8_t kTrayOpacity = 160;

}  // namespace

GoldCounter* GoldCounter::create(int gold) {
    auto* counter = new GoldCounter();
    if (!counter->init()) {
        counter->release();
        return nullptr;
    }
    counter->autorelease();
    counter->m_shown = gold < 0 ? 0 : gold;
    // A dark tray keeps the figure readable over clouds and sky.
    ColorLayer* tray = ColorLayer::create(kTrayColor, kTrayOpacity, kTraySize);
    // The tray starts half its height left of the origin, so its left end is a 46 by 46 square
    // around the coin at (0, 0); it runs from x -23 to 109.
    tray->setPosition(-kTraySize.height / 2, -kTraySize.height / 2);
    counter->addChild(tray, 0);
    Sprite* coin = Sprite::createWithSpriteFrameName("g_coin.png");
    counter->addChild(coin, 1);
    counter->m_figure = TextLabel::create(stringf("%d", counter->m_shown), "Arial", kFigureSize);
    counter->m_figure->setAnchorPoint(Vec2(0.0f, 0.5f));
    counter->m_figure->setPosition(coin->getContentSize().width / 2 + 6, 0);
    counter->m_figure->setColor(kFigureColor);
    counter->addChild(counter->m_figure, 1);
    return counter;
}

void GoldCounter::addOne() {
    m_shown = addSaturating(m_shown, 1);
    m_figure->setString(stringf("%d", m_shown));
    // The last bump may still be running when the next coin lands; stopping it keeps two scalings
    // from pulling at one label.
    m_figure->stopAllActions();
    m_figure->setScale(kBumpScale);
    m_figure->runAction(ScaleTo::create(kBumpSeconds * 2, 1.0f));
}
