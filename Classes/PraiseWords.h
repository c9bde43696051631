// PraiseWords: a word of praise for quick successive matches ("Great!" for
// the second within a second and a half, "Super!" for the third, "Amazing!"
// from the fourth), popping up over the match and floating away. A word
// only: nothing of the score or the rules changes. Owned by the board, whose
// children the words are while they show.
#pragma once

#include "engine/base/Geometry.h"

class TeskLayer;

class PraiseWords {
public:
    static constexpr int kQuickFrames = 90;  // 1.5 s at 60 frames a second

    explicit PraiseWords(TeskLayer& board) : m_board(board) {}
    PraiseWords(const PraiseWords&) = delete;
    PraiseWords& operator=(const PraiseWords&) = delete;

    // Once a frame.
    void update() { ++m_framesSinceMatch; }
    // A match at `at` (board coordinates): praised when it came quickly.
    void matched(eng::Vec2 at);

    // The word for a run of `streak` quick matches, or null for none.
    static const char* wordFor(int streak);
    int getStreak() const { return m_streak; }

private:
    void show(const char* word, eng::Vec2 at);

    TeskLayer& m_board;
    int m_framesSinceMatch = kQuickFrames + 1;
    int m_streak = 0;
};
