// DangerWarning: the top of the board. It draws the limit as a line where
// the blocks start to slide under the HUD's top bar. Once the highest block
// is within about a row of the limit that ends the level, a red meter along
// the line fills as the top row slides under the bar (full when the level is
// lost), and the glow under the line pulses red with a warning sound on every
// beat, the beats coming faster as the meter fills. The board tells it how
// high its highest block stands each frame.
#pragma once

#include "engine/core/Node.h"

namespace eng {
class ColorLayer;
class Sprite;
}  // namespace eng

class DangerWarning : public eng::Node {
public:
    // The line stands at the lower edge of the HUD's top bar.
    static constexpr float kLineY = 860.0f;
    // A block whose lower edge is above this is within about a row of the
    // limit: its top has crossed the line.
    static constexpr float kDangerY = 780.0f;
    // A block of the top row whose lower edge is above this ends the level.
    static constexpr float kLossY = 880.0f;
    // The beat when the danger begins, and when the loss is a moment away.
    static constexpr float kBeatSeconds = 0.8f;
    static constexpr float kFastestBeatSeconds = 0.25f;
    static constexpr float kMeterHeight = 12.0f;

    static DangerWarning* create();
    bool init() override;

    // The lower edge of the highest block on the board, or nothing; `dt` the
    // seconds since the last call.
    void watch(float highestBlockY, float dt = 1.0f / 60.0f);
    // Ends a warning in progress (the level is over).
    void stop();

    // How close the loss is, 0 (no block past the line) to 1 (lost).
    static float closeness(float highestBlockY);
    // The time between two beats at this closeness.
    static float beatSeconds(float closeness);

    bool isWarning() const { return warning_; }
    float getCloseness() const { return closeness_; }
    eng::Sprite* getLine() const { return line_; }
    eng::Sprite* getGlow() const { return glow_; }
    eng::ColorLayer* getMeter() const { return meter_; }
    void describe(eng::DumpFields& fields) const override;

private:
    void start();
    void pulse(float dt);
    void beat();

    bool warning_ = false;
    float closeness_ = 0.0f;
    float phase_ = 0.0f;  // of the current beat, 0 to 1
    eng::Sprite* line_ = nullptr;
    eng::Sprite* glow_ = nullptr;
    eng::ColorLayer* track_ = nullptr;
    eng::ColorLayer* meter_ = nullptr;
};
