/*
 * Shows the player four blocks where the target fits. update runs once a frame: it counts the
 * frames since the last match, keeps a shown hint on its blocks, and otherwise asks the board for
 * a fit once delayFrames has passed. matched restarts the count. makeGlows must come before the
 * first hint, since show takes its glows and pulses from there; m_shown, m_group and m_cells are
 * filled together in the same order.
 */
#include "BoardHint.h"

#include "GameScene.h"
#include "TeskLayer.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Moves.h"
#include "engine/base/Geometry.h"
#include "engine/core/Sprite.h"

using namespace eng;

namespace {

constexpr int kFramesEarly = 90;      // the first levels: 1.5 s after a match
constexpr int kFramesLater = 8 * 60;  // later: 8 s without a match
constexpr int kEarlyLevels = 3;
constexpr float kPulseSeconds = 0.6f;
constexpr uint8_t kDim = 60;
constexpr uint8_t kBright = 220;

}  // namespace

// Each glow runs its pulse once now, so that its list of actions has room,
// and the hint lists get room for four: a hint allocates nothing.
void BoardHint::makeGlows() {
    for (int i = 0; i < 4; ++i) {
        m_glows[i] = Sprite::createWithSpriteFrameName("g_hint.png");
        m_glows[i]->setAnchorPoint(Vec2(0, 0));
        m_pulses[i] = RepeatForever::create(
            Sequence::create({FadeTo::create(kPulseSeconds, kBright), FadeTo::create(kPulseSeconds, kDim)}));
        m_glows[i]->runAction(m_pulses[i].get());
        m_glows[i]->stopAction(m_pulses[i].get());
    }
    m_shown.reserve(4);
    m_group.reserve(4);
}

// A lead outranks the level's own wait, and a board without a scene gets the long one.
int BoardHint::delayFrames() const {
    if (m_leadMatches > 0) return 0;
    GameScene* scene = m_board.gameScene();
    const bool early = scene && scene->getCurStage() < kEarlyLevels;
    return early ? kFramesEarly : kFramesLater;
}

void BoardHint::update() {
    ++m_framesSinceMatch;
    if (!m_shown.empty()) {
        if (stillFits()) {
            for (std::size_t i = 0; i < 4; ++i) m_shown[i]->setPosition(m_group[i]->getPosition());
            return;
        }
        // The frame count stays as it is, so another group can be shown in this same frame.
        clear();
    }
    if (m_framesSinceMatch < delayFrames() || !m_board.getCandidates().empty()) return;
    Tesk* group[4];
    if (m_board.findFit(m_board.getTargetKind(), group)) show(group);
}

void BoardHint::matched() {
    if (m_leadMatches > 0) --m_leadMatches;
    m_framesSinceMatch = 0;
    clear();
}

bool BoardHint::stillFits() const {
    for (std::size_t i = 0; i < 4; ++i) {
        const Tesk* block = m_group[i];
        const Cell cell = m_cells[i];
        // The cell must hold this very block and the block must agree, so a block that changes
        // cell ends the hint, even when its whole group moves along.
        if (m_board.getTesk(cell.column, cell.row) != block || block->getMapPos() != cell ||
            !TeskLayer::isShown(block)) {
            return false;
        }
    }
    return true;
}

void BoardHint::show(Tesk* const group[4]) {
    clear();
    for (int i = 0; i < 4; ++i) {
        Tesk* block = group[i];
        Sprite* glow = m_glows[i].get();
        glow->setPosition(block->getPosition());
        // The last pulse may have stopped at another brightness; starting from dim keeps the four
        // glows in step.
        glow->setOpacity(kDim);
        glow->runAction(m_pulses[i].get());
        m_board.addChild(glow, block->getMapPos().row + TeskLayer::kTipZ);
        m_shown.push_back(glow);
        m_group.push_back(block);
        m_cells[i] = block->getMapPos();
    }
}

// Taken off without clean-up: the glows keep their room for the next hint.
void BoardHint::clear() {
    for (int i = 0; i < 4; ++i) {
        // No glow exists until makeGlows has run.
        if (!m_glows[i]) continue;
        m_glows[i]->stopAction(m_pulses[i].get());
        m_board.removeChild(m_glows[i].get(), false);
    }
    m_shown.clear();
    m_group.clear();
}
