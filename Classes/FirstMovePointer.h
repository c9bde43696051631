// FirstMovePointer: on the first level, an arrow that points at a group of
// blocks where the target fits and says "Touch here", so the first moves are
// learned by making them. It follows the board's hint (which shows at once
// while the pointer leads) and steps back once the player has
// made two matches, shrinking away. A child of the board, above the blocks.
#pragma once

#include "Tesk.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Node.h"

class FirstMovePointer : public eng::Node {
public:
    static constexpr int kMatchesToLead = 2;

    static FirstMovePointer* create();

    // Once a frame: over the hinted group's first block, or hidden when
    // there is none.
    void follow(const eng::RefList<Tesk>& group);
    // A match: after the second the pointer steps back.
    void matched();
    bool isLeading() const { return m_matches < kMatchesToLead; }
    int getMatches() const { return m_matches; }

private:
    void steppedBack(eng::Node* node);

    int m_matches = 0;
    eng::Node* m_words = nullptr;
};
