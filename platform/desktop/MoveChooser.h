// MoveChooser: where a player would touch the board next. It reads the
// target shapes in every orientation the board accepts (Shapes.h) and, from a
// picture of which cells hold a block, picks the group that empties the
// most rows (a closed row is what lowers the board), then the one that
// leaves the fewest blocks behind in its rows, then the highest one.
#pragma once

#include <optional>

#include "Cell.h"
#include "Shapes.h"

struct BoardPicture {
    static constexpr int kRows = 13;
    static constexpr int kColumns = 8;
    bool occupied[kRows][kColumns] = {};
    // The block's centre is on screen and clear of the HUD's buttons.
    bool touchable[kRows][kColumns] = {};
};

class MoveChooser {
public:
    // The cell to touch for target shape `kind`, or nothing when the shape
    // fits nowhere that can be touched.
    static std::optional<Cell> choose(const BoardPicture& board, ELSTYPE kind);
    // How many places the shape fits (for tests and reports).
    static int countFits(const BoardPicture& board, ELSTYPE kind);
};
