// ShakeAction: jitters its target around wherever it is, by random offsets
// up to a strength, optionally shrinking to nothing by the end, on every
// update or a given number of times over the duration. The target ends
// where it would be without the shake, so it stacks with other movement.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Action.h"

class ShakeAction : public eng::IntervalAction {
public:
    // Damped, a shake on every update.
    static ShakeAction* actionWithDuration(float duration, eng::Vec2 strength);
    static ShakeAction* actionWithDuration(float duration, eng::Vec2 strength, bool damping);
    // Damped, `frequency` shakes per duration (plus the one at the start).
    static ShakeAction* actionWithDuration(float duration, eng::Vec2 strength, int frequency);
    static ShakeAction* actionWithDuration(float duration, eng::Vec2 strength, bool damping, int frequency);

    bool initWithDuration(float duration, eng::Vec2 strength, bool damping, int frequency);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    void stop() override;
    ShakeAction* copy() const override;

private:
    float m_interval = 0.0f;      // share of the duration between shakes; 0: every update
    float m_shakeElapsed = 0.0f;  // progress at which the next shake is due
    bool m_damping = true;
    eng::Vec2 m_strength;
    eng::Vec2 m_currentStrength;
    eng::Vec2 m_displacement;  // offset currently added to the target
};
