/*
 * Moves the target by a fresh random offset at each shake and remembers that offset, so the next
 * shake or the stop can take it out again. Starting resets the state, update does the shaking, and
 * stop leaves no offset behind.
 */
#include "ShakeAction.h"

#include "RandomDraw.h"
#include "engine/core/Node.h"

using namespace eng;

namespace {

// An offset in [-range, range).
float randomOffset(float range) { return (RandomDraw::fraction() * range) * 2.0f - range; }

}  // namespace

ShakeAction* ShakeAction::actionWithDuration(float duration, Vec2 strength) {
    return actionWithDuration(duration, strength, true, 0);
}

ShakeAction* ShakeAction::actionWithDuration(float duration, Vec2 strength, bool damping) {
    return actionWithDuration(duration, strength, damping, 0);
}

// The type of the third argument picks the overload: a bool sets damping, an int sets the
// frequency and leaves damping on.
ShakeAction* ShakeAction::actionWithDuration(float duration, Vec2 strength, int frequency) {
    return actionWithDuration(duration, strength, true, frequency);
}

ShakeAction* ShakeAction::actionWithDuration(float duration, Vec2 strength, bool damping, int frequency) {
    auto* action = new ShakeAction();
    if (!action->initWithDuration(duration, strength, damping, frequency)) {
        delete action;
        return nullptr;
    }
    return autoreleased(action);
}

bool ShakeAction::initWithDuration(float duration, Vec2 strength, bool damping, int frequency) {
    IntervalAction::initWithDuration(duration);
    m_strength = strength;
    m_damping = damping;
    // A frequency of 4 gives 0.25, a share of the progress from 0 to 1 and not seconds; 0 also
    // avoids the division.
    m_interval = frequency != 0 ? 1.0f / static_cast<float>(frequency) : 0.0f;
    return true;
}

void ShakeAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_currentStrength = m_strength;
    m_displacement = Vec2();
    m_shakeElapsed = 0.0f;
}

void ShakeAction::update(float t) {
    if (!target_) return;
    if (m_interval != 0.0f) {
        // With 0.25, the update at progress 0 shakes and sets the next due point to 0.25; updates
        // before that return here and leave the target where it is.
        if (m_shakeElapsed > t) return;
        m_shakeElapsed += m_interval;
    }
    // Scaled from the full strength each time, so damping is linear: strength 10 at progress 0.25
    // gives 7.5.
    if (m_damping) m_currentStrength = m_strength * (1.0f - t);
    const float dx = randomOffset(m_currentStrength.x);
    const float dy = randomOffset(m_currentStrength.y);
    // Swapping the old offset for the new one, instead of setting a fixed position, keeps movement
    // that other actions made in between.
    target_->setPosition(target_->getPosition() - m_displacement + Vec2(dx, dy));
    m_displacement = Vec2(dx, dy);
}

void ShakeAction::stop() {
    // Takes the last offset out before the base class ends the action; clearing it then makes a
    // second stop harmless to the position.
    if (target_) target_->setPosition(target_->getPosition() - m_displacement);
    m_displacement = Vec2();
    IntervalAction::stop();
}

ShakeAction* ShakeAction::copy() const {
    const int frequency = m_interval != 0.0f ? static_cast<int>(1.0f / m_interval) : 0;
    return actionWithDuration(duration_, m_currentStrength, m_damping, frequency);
}
