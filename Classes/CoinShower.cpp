/*
 * Sends coins from a point to the gold counter. create must set the counter before launch, which
 * reads its position once. Each coin then waits, shows itself in flyOff, flies, and in landed
 * raises the counter by one and goes.
 */
#include "CoinShower.h"

#include "GoldCounter.h"
#include "PersonalAudioEngine.h"
#include "engine/Engine.h"

using namespace eng;

namespace {

constexpr float kFlySeconds = 0.55f;
constexpr float kStepSeconds = 0.07f;
constexpr float kSpread = 26.0f;  // the coins leave from around the chest's middle

}  // namespace

CoinShower* CoinShower::create(Vec2 from, GoldCounter* counter, int coins) {
    auto* shower = new CoinShower();
    if (!shower->init()) {
        shower->release();
        return nullptr;
    }
    shower->autorelease();
    shower->m_counter = counter;
    shower->launch(from, coins);
    return shower;
}

void CoinShower::launch(Vec2 from, int coins) {
    if (!m_counter) return;
    const Vec2 to = m_counter->getPosition();
    for (int i = 0; i < coins; ++i) {
        Sprite* coin = Sprite::createWithSpriteFrameName("g_coin.png");
        // side runs -1, 0, 1 and the height alternates 0 and 13: counting from 0, coin 4 leaves
        // from the middle and coin 5 from 26 right and 13 up.
        const float side = static_cast<float>(i % 3 - 1);
        coin->setPosition(from.x + side * kSpread, from.y + static_cast<float>(i % 2) * kSpread / 2);
        coin->setVisible(false);
        addChild(coin, 0);
        // Coin i lands after 0.07 × i + 0.55 s, so the tenth lands at 1.18 s.
        coin->runAction(Sequence::create(
            {Delay::create(kStepSeconds * static_cast<float>(i)), CallWithNode::create(this, &CoinShower::flyOff),
             EaseIn::create(MoveTo::create(kFlySeconds, to), 2.0f), CallWithNode::create(this, &CoinShower::landed)}));
    }
}

void CoinShower::flyOff(Node* coin) { coin->setVisible(true); }

void CoinShower::landed(Node* coin) {
    ++m_landed;
    if (m_counter) m_counter->addOne();
    PersonalAudioEngine::sharedEngine()->playFeedback(kSoundCoin);
    removeChild(coin, true);
}
