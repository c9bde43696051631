/*
 * A single height per frame drives all of it: watch() turns it into a closeness, sizes the meter
 * from that, then compares the height with the running flag to choose between start(), pulse() and
 * stop(). The closeness also sets the tempo, since pulse() divides each frame's time by the beat
 * length it gives. The glow is lit only between start() and stop(), while the line stays visible
 * throughout.
 */
#include "DangerWarning.h"

#include <algorithm>
#include <cmath>

#include "PersonalAudioEngine.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Text.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

using namespace eng;

namespace {

constexpr uint8_t kGlowBright = 240;
constexpr uint8_t kGlowDim = 70;
constexpr float kPi = 3.14159265f;
const Color3 kMeterColor(255, 70, 40);
constexpr uint8_t kMeterOpacity = 255;
// The meter's track, dark so that the fill stands out over red blocks too.
const Color3 kTrackColor(30, 8, 8);
constexpr uint8_t kTrackOpacity = 190;

}  // namespace

DangerWarning* DangerWarning::create() { return initialized(new DangerWarning()); }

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
    const Size win = Director::shared().getWinSize();
    track_ = ColorLayer::create(kTrackColor, kTrackOpacity, Size(win.width, kMeterHeight));
    track_->setPosition(0, kLineY - kMeterHeight);
    track_->setVisible(false);
    addChild(track_, 2);
    // Zero width keeps the meter unseen until watch() gives it a length.
    meter_ = ColorLayer::create(kMeterColor, kMeterOpacity, Size(0, kMeterHeight));
    meter_->setPosition(0, kLineY - kMeterHeight);
    addChild(meter_, 3);
    return true;
}

// Linear from kDangerY to kLossY: 780 gives 0, 830 gives 0.5 and 880 gives 1, with heights outside
// held to the ends.
float DangerWarning::closeness(float highestBlockY) {
    return std::clamp((highestBlockY - kDangerY) / (kLossY - kDangerY), 0.0f, 1.0f);
}

// Closeness 0.5 gives 0.8 - 0.55 * 0.5 = 0.525 seconds.
float DangerWarning::beatSeconds(float closeness) {
    return kBeatSeconds + (kFastestBeatSeconds - kBeatSeconds) * std::clamp(closeness, 0.0f, 1.0f);
}

void DangerWarning::watch(float highestBlockY, float dt) {
    closeness_ = closeness(highestBlockY);
    const Size win = Director::shared().getWinSize();
    meter_->setContentSize(Size(win.width * closeness_, kMeterHeight));
    const bool danger = highestBlockY > kDangerY;
    track_->setVisible(danger);
    if (danger && !warning_) {
        start();
    } else if (!danger && warning_) {
        stop();
    } else if (danger) {
        pulse(dt);
    }
}

void DangerWarning::start() {
    warning_ = true;
    phase_ = 0.0f;
    glow_->setVisible(true);
    glow_->setOpacity(kGlowDim);
    beat();
}

// Dim to bright and back once a beat; a new beat sounds as the last one ends.
void DangerWarning::pulse(float dt) {
    // Adding fractions of a beat lets the tempo change in mid-beat without a jump in the glow.
    phase_ += dt / beatSeconds(closeness_);
    if (phase_ >= 1.0f) {
        // The remainder is kept so the rhythm does not drift; a long frame spanning several beats
        // still sounds once.
        phase_ -= std::floor(phase_);
        beat();
    }
    // Phase 0 gives 0 and phase 0.5 gives 1, so the opacity runs from 70 to 240 and back, passing
    // 155 at phase 0.25.
    const float brightness = 0.5f - 0.5f * std::cos(2.0f * kPi * phase_);
    glow_->setOpacity(static_cast<uint8_t>(kGlowDim + (kGlowBright - kGlowDim) * brightness));
}

// The meter keeps what it last showed: full when the level has just been lost.
void DangerWarning::stop() {
    warning_ = false;
    glow_->setOpacity(0);
    glow_->setVisible(false);
}

void DangerWarning::beat() { PersonalAudioEngine::sharedEngine()->playFeedback(kSoundDanger); }

void DangerWarning::describe(DumpFields& fields) const { fields.set("closeness", stringf("%.2f", closeness_)); }
