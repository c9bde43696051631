// BoardFixture: a running level with its board, helpers to lay the blocks
// out at known places and to make the generator's next draws known.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "GameScene.h"
#include "Tesk.h"
#include "TeskLayer.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/Labels.h"
#include "support/GameStage.h"

namespace board_test {}  // namespace board_test

inline std::ostream& operator<<(std::ostream& os, const Cell& cell) {
    return os << "(" << cell.column << "," << cell.row << ")";
}

namespace board_test {

// --- the generator's next draws ---

inline constexpr uint64_t kMask48 = (uint64_t{1} << 48) - 1;
inline constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
inline constexpr uint64_t kAddend = 0xB;

inline uint64_t previousState(uint64_t state) {
    // The inverse of the multiplier modulo 2^48, by Newton's iteration.
    uint64_t inverse = kMultiplier;
    for (int i = 0; i < 6; ++i) inverse = (inverse * (2 - kMultiplier * inverse)) & kMask48;
    return ((state - kAddend) * inverse) & kMask48;
}

inline void setState(uint64_t state) {
    unsigned short seed[3] = {static_cast<unsigned short>(state), static_cast<unsigned short>(state >> 16),
                              static_cast<unsigned short>(state >> 32)};
    seed48(seed);
}

// The next lrand48() returns r.
inline void nextDrawIs(uint32_t r) { setState(previousState(uint64_t{r} << 17)); }

// The next lrand48() satisfies `first` and the one after it returns `second`.
inline bool nextDrawsAre(const std::function<bool(uint32_t)>& first, uint32_t second) {
    for (uint64_t low = 0; low < (uint64_t{1} << 17); ++low) {
        const uint64_t x2 = (uint64_t{second} << 17) | low;
        const uint64_t x1 = previousState(x2);
        if (first(static_cast<uint32_t>(x1 >> 17))) {
            setState(previousState(x1));
            return true;
        }
    }
    return false;
}

// The percent draw made of r, as the game computes it.
inline int percentOf(uint32_t r) { return static_cast<int>(static_cast<float>(r) / 2147483648.0f * 100.0f); }

// A draw in the middle of the range that gives percent k (0..99).
inline uint32_t drawForPercent(int k) { return static_cast<uint32_t>((k + 0.5) / 100.0 * 2147483648.0); }

inline constexpr uint32_t kLargestDraw = 0x7FFFFFFF;

// --- the board ---

class BoardTest : public testing_support::GameStage {
protected:
    static constexpr float kBase = -160.0f;  // y of row 0 after layOut(): row 12 stands at 800

    // Starts level `level` of a table whose rows all survive 600 s at `speed`.
    void startBoard(int level = 0, const std::string& speed = "0") {
        useLevelTable(testing_support::levelTable({"600,0," + speed}));
        startLevel(level);
        game = gameScene();
        board = game->getTeskLayer();
        ASSERT_NE(board, nullptr);
    }

    // Stops the intro and puts every block on its cell: x = 80 c, y = 80 r + base.
    void layOut(float base = kBase) {
        for (int r = 0; r < TeskLayer::kRows; ++r) {
            for (int c = 0; c < TeskLayer::kColumns; ++c) {
                Tesk* block = board->getTesk(c, r);
                if (!block) continue;
                block->stopAllActions();
                block->setPosition(80.0f * c, 80.0f * r + base);
            }
        }
    }

    // No block carries an item, so item tests see only their own.
    void stripItems() {
        for (int r = 0; r < TeskLayer::kRows; ++r) {
            for (int c = 0; c < TeskLayer::kColumns; ++c) {
                if (Tesk* block = board->getTesk(c, r)) {
                    block->removeAllChildren(true);
                    block->setItem(nullptr);
                    block->setItemID(-1);
                }
            }
        }
    }

    Tesk* at(Cell cell) const { return board->getTesk(cell.column, cell.row); }
    eng::Vec2 centre(Cell cell) const {
        const eng::Vec2 p = at(cell)->getPosition();
        return {p.x + 40, p.y + 40};
    }
    // The centre of a cell after layOut(), occupied or not.
    static eng::Vec2 cellCentre(Cell cell, float base = kBase) {
        return {80.0f * cell.column + 40, 80.0f * cell.row + base + 40};
    }
    void downOn(Cell cell) {
        const eng::Vec2 p = centre(cell);
        down(p.x, p.y);
    }
    void upOn(Cell cell) {
        const eng::Vec2 p = centre(cell);
        up(p.x, p.y);
    }

    void clear(const std::vector<Cell>& cells) {
        for (Cell cell : cells) board->clearCell(cell.column, cell.row);
    }
    void clearRow(int r) {
        for (int c = 0; c < TeskLayer::kColumns; ++c) board->clearCell(c, r);
    }
    void clearRows(int from, int to) {
        for (int r = from; r <= to; ++r) clearRow(r);
    }

    static std::vector<Cell> cellsOf(const eng::RefList<Tesk>& blocks) {
        std::vector<Cell> out;
        for (Tesk* b : blocks) out.push_back(b->getMapPos());
        return out;
    }

    // Sprites on the board other than blocks whose picture name contains `part`, in drawing order.
    std::vector<eng::Sprite*> effects(const std::string& part) const {
        std::vector<eng::Sprite*> out;
        for (eng::Node* child : board->getChildren()) {
            auto* s = dynamic_cast<eng::Sprite*>(child);
            if (s && !dynamic_cast<Tesk*>(s) && s->getPictureName().find(part) != std::string::npos) out.push_back(s);
        }
        return out;
    }
    std::vector<eng::CharMapLabel*> labels() const {
        std::vector<eng::CharMapLabel*> out;
        for (eng::Node* child : board->getChildren()) {
            if (auto* l = dynamic_cast<eng::CharMapLabel*>(child)) out.push_back(l);
        }
        return out;
    }
    int played(const std::string& file) const { return audio().count("playEffect", file); }

    GameScene* game = nullptr;
    TeskLayer* board = nullptr;
};

}  // namespace board_test
