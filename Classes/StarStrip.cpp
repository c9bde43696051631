#include "StarStrip.h"

#include <algorithm>

#include "PersonalAudioEngine.h"
#include "StarRating.h"
#include "engine/actions/CallBack.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Moves.h"
#include "engine/base/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

using namespace eng;

namespace {

// Where each of the three places stands about the strip's point, and how big
// its star is drawn (the frames are made for the result board's side stars).
struct Place {
    Vec2 at;
    float scale;
};

const Place kPlaces[][StarRating::kMostStars] = {
    // Over the banner's ribbon, on the places its picture leaves for them.
    {{Vec2(-110, 152), 0.78f}, {Vec2(0, 164), 1.0f}, {Vec2(110, 152), 0.78f}},
    // Above the result board, the middle one higher and bigger.
    {{Vec2(-118, 0), 1.0f}, {Vec2(0, 14), 1.2f}, {Vec2(118, 0), 1.0f}},
    // Under a level's button.
    {{Vec2(-25, 0), 0.3f}, {Vec2(0, -4), 0.3f}, {Vec2(25, 0), 0.3f}},
};

constexpr float kPopSeconds = 0.3f;
constexpr float kPopFrom = 2.2f;

}  // namespace

StarStrip* StarStrip::create(int lit, Look look) {
    auto* strip = new StarStrip();
    strip->m_lit = std::clamp(lit, 0, StarRating::kMostStars);
    strip->m_look = look;
    if (!strip->init()) {
        strip->release();
        return nullptr;
    }
    strip->autorelease();
    for (int i = 0; i < StarRating::kMostStars; ++i) {
        const Place& place = kPlaces[look][i];
        Sprite* dim = Sprite::createWithSpriteFrameName(kDimFrame);
        dim->setPosition(place.at);
        dim->setScale(place.scale);
        strip->addChild(dim, 0);
        if (i >= strip->m_lit) continue;
        Sprite* star = Sprite::createWithSpriteFrameName(kLitFrame);
        star->setPosition(place.at);
        star->setScale(place.scale);
        star->setTag(i);
        strip->addChild(star, 1);
        strip->m_litStars.push_back(star);
    }
    return strip;
}

void StarStrip::revealOneByOne(float delay, float step) {
    for (std::size_t i = 0; i < m_litStars.size(); ++i) {
        Sprite* star = m_litStars[i];
        star->setVisible(false);
        star->runAction(Sequence::create({Delay::create(delay + step * static_cast<float>(i)),
                                          CallWithNode::create(this, &StarStrip::starArrived)}));
    }
}

// Lands from large, with a chime.
void StarStrip::starArrived(Node* star) {
    const float scale = kPlaces[m_look][std::clamp(star->getTag(), 0, StarRating::kMostStars - 1)].scale;
    star->setVisible(true);
    star->setScale(scale * kPopFrom);
    star->runAction(EaseOut::create(ScaleTo::create(kPopSeconds, scale), 2.0f));
    PersonalAudioEngine::sharedEngine()->playFeedback(kSoundStar);
}
