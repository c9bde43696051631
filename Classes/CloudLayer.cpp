#include "CloudLayer.h"

#include <algorithm>
#include <string>

#include "RandomDraw.h"
#include "engine/actions/Moves.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/SpriteFrame.h"

using namespace eng;

namespace {

constexpr float kWaveSeconds = 10.0f;
constexpr float kStartY = -500.0f;
constexpr float kRise = 1460.0f;
// Fixed, not the window width.
constexpr float kSpreadX = 640.0f;
constexpr int kCloudFrames = 5;
constexpr int kMaxClouds = 4;
// A cloud lives 15 s at most and a wave comes every 10 s: two waves at once.
constexpr std::size_t kSkyClouds = 2 * kMaxClouds;

// trunc(scale * f); f is 1.0 for the generator's largest values, which
// would give one past the top, so the result is capped at `max`.
int truncatedDraw(float scale, float offset, int max) {
    return std::min(static_cast<int>(scale * RandomDraw::fraction() + offset), max);
}

}  // namespace

CloudLayer* CloudLayer::create() { return initialized(new CloudLayer()); }

bool CloudLayer::init() {
    if (!Layer::init()) return false;
    clouds_.reserve(kSkyClouds);
    for (std::size_t i = 0; i < kSkyClouds; ++i) makeCloud();
    // Room for a full sky in the list of children, made now, not during a wave.
    for (Cloud& c : clouds_) addChild(c.sprite.get(), 0);
    for (Cloud& c : clouds_) removeChild(c.sprite.get(), false);
    addCloud();
    schedule(selector(&CloudLayer::updateCloud), kWaveSeconds);
    scheduleUpdate();
    return true;
}

void CloudLayer::makeCloud() {
    Cloud cloud{Sprite::createWithSpriteFrameName("com_cloud_0.png"), MoveBy::create(kWaveSeconds, Vec2(0, kRise))};
    // The first drift gives the cloud's list of actions its room.
    cloud.sprite->runAction(cloud.drift.get());
    cloud.sprite->stopAction(cloud.drift.get());
    clouds_.push_back(cloud);
}

CloudLayer::Cloud& CloudLayer::idleCloud() {
    for (Cloud& c : clouds_) {
        if (!c.sprite->getParent()) return c;
    }
    makeCloud();
    return clouds_.back();
}

void CloudLayer::updateCloud(float) { addCloud(); }

void CloudLayer::addCloud() {
    const int count = truncatedDraw(3.0f, 2.0f, kMaxClouds);
    for (int i = 0; i < count; ++i) {
        const float x = kSpreadX * RandomDraw::fraction();
        const int frame = truncatedDraw(static_cast<float>(kCloudFrames), 0.0f, kCloudFrames - 1);
        Cloud& cloud = idleCloud();
        Sprite* sprite = cloud.sprite.get();
        // Short enough to stay in the string's own storage.
        const std::string name = "com_cloud_" + std::to_string(frame) + ".png";
        if (SpriteFrame* picture = SpriteFrameCache::shared().frame(name)) {
            sprite->setDisplayFrame(picture);
        } else {
            sprite->initWithSpriteFrameName(name);  // logs it and shows the placeholder
        }
        sprite->setPosition(x, kStartY);
        sprite->setAnchorPoint({0.5f, 0.5f});
        if (frame == 0) {
            // Cloud 0 always starts at the left edge.
            sprite->setAnchorPoint({0, 0});
            sprite->setPosition(0, kStartY);
        }
        const float duration = 5.0f * RandomDraw::fraction() + 10.0f;
        cloud.drift->initWithDuration(duration, Vec2(0, kRise));
        sprite->runAction(cloud.drift.get());
        addChild(sprite, 0);
    }
}

void CloudLayer::update(float) {
    for (Cloud& c : clouds_) {
        if (c.sprite->getParent() == this && c.drift->isDone()) anim_done(c.sprite.get());
    }
}

// Taken off the layer without clean-up: its drift is over, and it keeps
// the room of its list of actions for its next flight.
void CloudLayer::anim_done(Node* cloud) { removeChild(cloud, false); }
