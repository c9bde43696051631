#include "MoveChooser.h"

#include <array>
#include <tuple>
#include <vector>

namespace {

using Group = std::array<Cell, 4>;

bool onBoard(Cell c) {
    return c.column >= 0 && c.column < BoardPicture::kColumns && c.row >= 0 && c.row < BoardPicture::kRows;
}

// Every group of four occupied cells in the shape of `kind`: for each
// orientation, each first cell with the three beside it that the match
// table's first entry lists.
std::vector<Group> fits(const BoardPicture& board, ELSTYPE kind) {
    std::vector<Group> out;
    if (!isShapeKind(kind)) return out;
    const Shape& shape = shapeOf(kind);
    for (int o = 0; o < shape.orientations; ++o) {
        const int* beside = shape.match[o][0];
        for (int r = 0; r < BoardPicture::kRows; ++r) {
            for (int c = 0; c < BoardPicture::kColumns; ++c) {
                Group g = {Cell{c, r}, Cell{c + beside[0], r + beside[1]}, Cell{c + beside[2], r + beside[3]},
                           Cell{c + beside[4], r + beside[5]}};
                bool whole = true;
                for (const Cell& cell : g) whole = whole && onBoard(cell) && board.occupied[cell.row][cell.column];
                if (whole) out.push_back(g);
            }
        }
    }
    return out;
}

// The cell of the group to touch: above the entering row when possible,
// the lowest such one (furthest from the HUD at the top).
std::optional<Cell> touchCell(const BoardPicture& board, const Group& g) {
    std::optional<Cell> best;
    for (const Cell& cell : g) {
        if (!board.touchable[cell.row][cell.column]) continue;
        const auto rank = [](const Cell& x) { return std::make_tuple(x.row == 0, x.row); };
        if (!best || rank(cell) < rank(*best)) best = cell;
    }
    return best;
}

// Larger is better: rows emptied, blocks that break (the entering row never
// breaks), fewer blocks left in the rows it touches, the higher group.
std::tuple<int, int, int, int> worth(const BoardPicture& board, const Group& g) {
    int removed[BoardPicture::kRows] = {};
    int top = 0;
    for (const Cell& cell : g) {
        if (cell.row > 0) ++removed[cell.row];
        top = std::max(top, cell.row);
    }
    int emptied = 0, breaking = 0, left = 0;
    for (int r = 1; r < BoardPicture::kRows; ++r) {
        if (!removed[r]) continue;
        int inRow = 0;
        for (int c = 0; c < BoardPicture::kColumns; ++c) inRow += board.occupied[r][c] ? 1 : 0;
        breaking += removed[r];
        left += inRow - removed[r];
        if (inRow == removed[r]) ++emptied;
    }
    return {emptied, breaking, -left, top};
}

}  // namespace

std::optional<Cell> MoveChooser::choose(const BoardPicture& board, ELSTYPE kind) {
    std::optional<Cell> best;
    std::tuple<int, int, int, int> bestWorth;
    for (const Group& g : fits(board, kind)) {
        const std::optional<Cell> cell = touchCell(board, g);
        if (!cell) continue;
        const auto w = worth(board, g);
        if (!best || w > bestWorth) {
            best = cell;
            bestWorth = w;
        }
    }
    return best;
}

int MoveChooser::countFits(const BoardPicture& board, ELSTYPE kind) {
    return static_cast<int>(fits(board, kind).size());
}
