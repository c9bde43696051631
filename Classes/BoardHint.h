// BoardHint: the board's hint. After a while without a match (1.5 s on the
// first levels, 8 s later; at once while the first level leads the first
// matches) four glows pulse over one group of blocks where
// the target fits; they follow the rising blocks and go with the next match,
// or as soon as the group no longer fits or leaves the screen. The glows and
// their pulses are made once, with the board, and shown again for each hint,
// so a hint allocates nothing. Owned by the board, whose children the glows
// are while they show.
#pragma once

#include "Tesk.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Action.h"
#include "engine/core/Sprite.h"

class TeskLayer;

class BoardHint {
public:
    explicit BoardHint(TeskLayer& board) : m_board(board) {}
    BoardHint(const BoardHint&) = delete;
    BoardHint& operator=(const BoardHint&) = delete;

    // Makes the four glows and their pulses; the board's atlas must be loaded.
    void makeGlows();
    // Once a frame: moves a hint that still fits with its blocks or takes it
    // away, and shows one when the player has gone long enough without a match.
    void update();
    // A match: the hint goes and the wait starts again.
    void matched();
    void clear();
    // For the next `matches` matches the hint shows at once (the first level's lead).
    void leadFor(int matches) { m_leadMatches = matches; }

    // The glows shown, and the blocks they are on, in the same order (4 or none).
    const eng::RefList<eng::Sprite>& glows() const { return m_shown; }
    const eng::RefList<Tesk>& group() const { return m_group; }
    // Frames without a match before the hint shows on this level.
    int delayFrames() const;

private:
    bool stillFits() const;
    void show(Tesk* const group[4]);

    TeskLayer& m_board;
    eng::Ref<eng::Sprite> m_glows[4];
    eng::Ref<eng::Action> m_pulses[4];
    eng::RefList<eng::Sprite> m_shown;
    eng::RefList<Tesk> m_group;
    Cell m_cells[4];
    int m_framesSinceMatch = 0;
    int m_leadMatches = 0;
};
