// DangerWarning: the top of the board. It draws the limit as a line where
// the blocks start to slide under the HUD's top bar and, while the highest
// block is within about a row of the limit that ends the level, pulses red
// with a warning sound on every beat. The board tells it how high its
// highest block stands each frame.
#pragma once

#include "engine/core/Node.h"

namespace eng {
class Sprite;
}

class DangerWarning : public eng::Node {
public:
    // The line stands at the lower edge of the HUD's top bar.
    static constexpr float kLineY = 860.0f;
    // A block whose lower edge is above this is within about a row of the
    // limit (a block of the top row above 880 ends the level).
    static constexpr float kDangerY = 780.0f;
    static constexpr float kBeatSeconds = 0.8f;

    static DangerWarning* create();
    bool init() override;

    // The lower edge of the highest block on the board, or nothing.
    void watch(float highestBlockY);
    // Ends a warning in progress (the level is over).
    void stop();

    bool isWarning() const { return warning_; }
    eng::Sprite* getLine() const { return line_; }
    eng::Sprite* getGlow() const { return glow_; }

private:
    void start();
    void beat();

    bool warning_ = false;
    eng::Sprite* line_ = nullptr;
    eng::Sprite* glow_ = nullptr;
};
