/*
 * Turns the height passed to watch into two states, quiet and warning. The line is always drawn;
 * the glow hangs below it, hidden, until start gives it a repeating action that also triggers the
 * sound.
 */
#include "DangerWarning.h"

#include "PersonalAudioEngine.h"
#include "engine/Engine.h"

using namespace eng;

namespace {

constexpr uint8_t kGlowBright = 240;
constexpr uint8_t kGlowDim = 70;

}  // namespace

DangerWarning* DangerWarning::create() {
    return initialized(new DangerWarning());
}

bool DangerWarning::init() {
    if (!Node::init()) return false;
    glow_ = Sprite::createWithSpriteFrameName("g_danger_glow.png");
    glow_->setAnchorPoint(Vec2(0, 1));
    glow_->setPosition(0, kLineY);
    glow_->setOpacity(0);
    glow_->setVisible(false);
    addChild(glow_, 0);
    line_ = Sprite::createWithSpriteFrameName("g_limit_line.png");
    line_->setAnchorPoint(Vec2(0, 0.5f));
    line_->setPosition(0, kLineY);
    addChild(line_, 1);
    return true;
}

void DangerWarning::watch(float highestBlockY) {
    const bool danger = highestBlockY > kDangerY;
    // Only a change of state acts. Restarting on each frame would hold the pulse at its beginning
    // and replay the sound every time.
    if (danger == warning_) return;
    if (danger) {
        start();
    } else {
        stop();
    }
}

void DangerWarning::start() {
    warning_ = true;
    glow_->stopAllActions();
    glow_->setVisible(true);
    glow_->setOpacity(kGlowDim);
    const float half = kBeatSeconds / 2;
    // The sound comes first in the loop, so it is heard at once and then every 0.8 s, with 0.4 s
    // up and 0.4 s down between.
    glow_->runAction(RepeatForever::create(Sequence::create(
        {CallBack::create([this] { beat(); }), FadeTo::create(half, kGlowBright), FadeTo::create(half, kGlowDim)})));
}

void DangerWarning::stop() {
    warning_ = false;
    glow_->stopAllActions();
    glow_->setOpacity(0);
    glow_->setVisible(false);
}

void DangerWarning::beat() { PersonalAudioEngine::sharedEngine()->playFeedback(kSoundDanger); }
