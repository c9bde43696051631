// BoardModel: the rules of the block board, apart from how it looks and
// sounds. The grid of 13 rows by 8 columns (row 0, the entering row, at the
// bottom; row 12, the danger row, at the top) and how blocks move between
// its cells: the row entry, the closing of an empty row, the board move's
// one-row drop; the target shape's match at a cell; the cells the lightning
// and the bomb clear; the draws of a row's colour, a target shape and an item.
// A block is anything the board keeps by pointer: the model never looks
// into one, it only knows which cell holds which. The board layer
// (TeskLayer) keeps its blocks here and draws, moves and sounds what the
// model reports. Depends on Cell, Shapes and RandomDraw only.
#pragma once

#include <algorithm>
#include <iterator>

#include "Cell.h"
#include "RandomDraw.h"
#include "Shapes.h"

template <class Block>
class BoardModel {
public:
    static constexpr int kRows = 13;
    static constexpr int kColumns = 8;
    static constexpr int kItemKinds = 5;
    static constexpr int kColours = 5;

    // Up to nine cells, in the order a prop visits them.
    struct Cells {
        Cell cells[9];
        int count = 0;
        void add(Cell cell) { cells[count++] = cell; }
        const Cell* begin() const { return cells; }
        const Cell* end() const { return cells + count; }
    };

    static constexpr bool onBoard(Cell cell) {
        return cell.column >= 0 && cell.column < kColumns && cell.row >= 0 && cell.row < kRows;
    }

    // The block of a cell, or null for an empty or off-board cell.
    Block* at(Cell cell) const { return onBoard(cell) ? m_cells[cell.row][cell.column] : nullptr; }
    Block* at(int column, int row) const { return at(Cell{column, row}); }
    // False (and nothing kept) off the board.
    bool put(Cell cell, Block* block) {
        if (!onBoard(cell)) return false;
        m_cells[cell.row][cell.column] = block;
        return true;
    }
    // Empties the cell; the block that was there, or null.
    Block* take(Cell cell) {
        Block* block = at(cell);
        if (block) m_cells[cell.row][cell.column] = nullptr;
        return block;
    }
    // A block a group or a prop breaks: the entering row never breaks.
    Block* takeToBreak(Cell cell) { return cell.row == 0 ? nullptr : take(cell); }
    void clear() {
        for (auto& row : m_cells) std::fill(std::begin(row), std::end(row), nullptr);
    }
    // visit(block) for every block, from row 0 up, each row from the left.
    template <class Visit>
    void forEachBlock(Visit visit) const {
        for (const auto& row : m_cells) {
            for (Block* block : row) {
                if (block) visit(block);
            }
        }
    }
    bool rowIsEmpty(int row) const {
        return std::all_of(std::begin(m_cells[row]), std::end(m_cells[row]), [](Block* b) { return b == nullptr; });
    }

    // The row entry: every block moves up one cell, from row 11 down, and
    // moved(block, its new cell) hears each. Row 12's cells are overwritten
    // (a block there has ended the level long before); row 0 is left empty
    // for the new row.
    template <class Moved>
    void shiftUp(Moved moved) {
        for (int r = kRows - 2; r >= 0; --r) {
            for (int c = 0; c < kColumns; ++c) {
                Block* block = m_cells[r][c];
                m_cells[r + 1][c] = block;
                if (block) moved(block, Cell{c, r + 1});
            }
        }
        std::fill(std::begin(m_cells[0]), std::end(m_cells[0]), nullptr);
    }

    // The lowest of rows 0..11 with no block, or -1: row 12 is never closed.
    int lowestEmptyRow() const {
        for (int r = 0; r < kRows - 1; ++r) {
            if (rowIsEmpty(r)) return r;
        }
        return -1;
    }

    // Closes an empty row: every block above it moves down one cell, bottom
    // up, and moved(block, its new cell) hears each. True when any moved.
    template <class Moved>
    bool dropRowsAbove(int row, Moved moved) {
        bool any = false;
        for (int k = row + 1; k < kRows; ++k) {
            for (int c = 0; c < kColumns; ++c) any = moveDown(Cell{c, k}, moved) || any;
        }
        return any;
    }

    // The board move: in one pass from row 1 up, every block over an empty
    // cell moves down one cell (so a stack over a gap drops as a whole).
    template <class Moved>
    bool dropIntoGaps(Moved moved) {
        bool any = false;
        for (int r = 1; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                if (!m_cells[r - 1][c]) any = moveDown(Cell{c, r}, moved) || any;
            }
        }
        return any;
    }

    // The target shape at the block of `cell`: tries each entry of each
    // orientation in table order, and the first whose three cells all hold
    // blocks is the match: group gets the touched block, then the entry's
    // three in order. found(cell) hears every partner cell taken on the way,
    // in entries that fail too. Only occupancy counts.
    template <class Found>
    bool matchAt(Cell cell, ELSTYPE kind, Block* group[4], Found found) const {
        Block* touched = at(cell);
        if (!touched || !isShapeKind(kind)) return false;
        const Shape& shape = shapeOf(kind);
        for (int o = 0; o < shape.orientations; ++o) {
            for (const int* offsets : shape.match[o]) {
                group[0] = touched;
                int taken = 1;
                for (int k = 0; k < 3; ++k) {
                    const Cell partner{cell.column + offsets[2 * k], cell.row + offsets[2 * k + 1]};
                    Block* block = at(partner);
                    if (!block) break;
                    found(partner);
                    group[taken++] = block;
                }
                if (taken == 4) return true;
            }
        }
        return false;
    }
    bool matchAt(Cell cell, ELSTYPE kind, Block* group[4]) const {
        return matchAt(cell, kind, group, [](Cell) {});
    }

    // The lightning's cells: the touched row from the left; none in row 0.
    static Cells lightningCells(Cell touched) {
        Cells out;
        if (touched.row == 0 || !onBoard(Cell{0, touched.row})) return out;
        for (int c = 0; c < kColumns; ++c) out.add(Cell{c, touched.row});
        return out;
    }
    // The bomb's cells: the 3 × 3 around the touched cell on the board,
    // row by row from below, each from the left.
    static Cells bombCells(Cell touched) {
        Cells out;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const Cell cell{touched.column - 1 + j, touched.row - 1 + i};
                if (onBoard(cell)) out.add(cell);
            }
        }
        return out;
    }

    // The colour of a new row (all of its blocks alike).
    static int drawColour() { return RandomDraw::modulo(kColours); }
    // The next target shape at a level row (the level index, 6 and above alike).
    static ELSTYPE drawShape(int levelRow) {
        const double* chances = kShapeChances[clampedRow(levelRow)].cumulative;
        const int r = RandomDraw::modulo(100);
        for (int kind = 0; kind < kShapeKinds; ++kind) {
            if (chances[kind] > r) return static_cast<ELSTYPE>(kind);
        }
        return kShapeStraight;
    }
    // The first of a new block's item draws: whether it carries one
    // ((8 - level row) percent of blocks).
    static bool drawsAnItem(int levelRow) { return RandomDraw::percent() <= 7 - clampedRow(levelRow); }
    // The second: which item, each of the five alike.
    static int drawItem() {
        const int r = RandomDraw::percent();
        for (int i = 0; i < kItemKinds; ++i) {
            if (kItemChances[i] > r) return i;
        }
        return 0;
    }

private:
    // Cumulative percent of item ids 0..4, the same at every level.
    static constexpr double kItemChances[kItemKinds] = {20, 40, 60, 80, 100};

    static int clampedRow(int levelRow) { return std::clamp(levelRow, 0, kShapeLevelRows - 1); }

    template <class Moved>
    bool moveDown(Cell from, Moved moved) {
        Block* block = m_cells[from.row][from.column];
        if (!block) return false;
        const Cell to{from.column, from.row - 1};
        moved(block, to);
        m_cells[to.row][to.column] = block;
        m_cells[from.row][from.column] = nullptr;
        return true;
    }

    Block* m_cells[kRows][kColumns] = {};  // [row][column]
};
