#include "CloudLayer.h"

#include <algorithm>
#include <string>

#include "RandomDraw.h"
#include "engine/Engine.h"

using namespace eng;

namespace {

constexpr float kWaveSeconds = 10.0f;
constexpr float kStartY = -500.0f;
constexpr float kRise = 1460.0f;
// Fixed, not the window width.
constexpr float kSpreadX = 640.0f;
constexpr int kCloudFrames = 5;
constexpr int kMaxClouds = 4;

// trunc(scale * f); f is 1.0 for the generator's largest values, which
// would give one past the top, so the result is capped at `max`.
int truncatedDraw(float scale, float offset, int max) {
    return std::min(static_cast<int>(scale * RandomDraw::fraction() + offset), max);
}

}  // namespace

CloudLayer* CloudLayer::create() {
    return initialized(new CloudLayer());
}

bool CloudLayer::init() {
    if (!Layer::init()) return false;
    addCloud();
    schedule(selector(&CloudLayer::updateCloud), kWaveSeconds);
    return true;
}

void CloudLayer::updateCloud(float) { addCloud(); }

void CloudLayer::addCloud() {
    const int count = truncatedDraw(3.0f, 2.0f, kMaxClouds);
    for (int i = 0; i < count; ++i) {
        const float x = kSpreadX * RandomDraw::fraction();
        const int frame = truncatedDraw(static_cast<float>(kCloudFrames), 0.0f, kCloudFrames - 1);
        Sprite* cloud = Sprite::createWithSpriteFrameName("com_cloud_" + std::to_string(frame) + ".png");
        cloud->setPosition(x, kStartY);
        cloud->setAnchorPoint({0.5f, 0.5f});
        if (frame == 0) {
            // Cloud 0 always starts at the left edge.
            cloud->setAnchorPoint({0, 0});
            cloud->setPosition(0, kStartY);
        }
        const float duration = 5.0f * RandomDraw::fraction() + 10.0f;
        cloud->runAction(Sequence::create({MoveBy::create(duration, Vec2(0, kRise)),
                                           CallWithNode::create(this, &CloudLayer::anim_done)}));
        addChild(cloud, 0);
    }
}

void CloudLayer::anim_done(Node* cloud) { removeChild(cloud, true); }
