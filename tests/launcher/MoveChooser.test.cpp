/*
 * Checks which cell the move chooser picks for a given shape on small boards drawn as text. A
 * helper turns the drawing into two grids, one for where blocks are and one for which may be
 * touched, and the chooser answers with a cell or with nothing. The tests go from finding a shape
 * at all, through boards where none fits, to the preference between several fits and the limits on
 * what may be tapped.
 */
#include "MoveChooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows drawn top first, '#' a block, short lines padded with empty cells;
// the last line is row 0. Every block is touchable unless `untouchable` says
// otherwise.
BoardPicture picture(const std::vector<std::string>& rows, const std::vector<Cell>& untouchable = {}) {
    BoardPicture p;
    const int top = static_cast<int>(rows.size()) - 1;
    for (int i = 0; i <= top; ++i) {
        for (int c = 0; c < BoardPicture::kColumns; ++c) {
            const std::string& line = rows[static_cast<std::size_t>(i)];
            const bool block = static_cast<std::size_t>(c) < line.size() && line[static_cast<std::size_t>(c)] == '#';
            // Turns the drawing upside down: of four lines, the first becomes row 3 and the last
            // row 0.
            p.occupied[top - i][c] = p.touchable[top - i][c] = block;
        }
    }
    // Only the touch grid changes. The block stays occupied, so it still counts towards a shape
    // but cannot be the cell to tap.
    for (const Cell& cell : untouchable) p.touchable[cell.row][cell.column] = false;
    return p;
}

bool occupied(const BoardPicture& p, Cell c) { return p.occupied[c.row][c.column]; }

TEST(MoveChooser, FindsEveryShapeInATurnedPosition) {
    struct Case {
        ELSTYPE kind;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {kShapeStraight, {"...#....", "...#....", "...#....", "...#....", "........"}},  // straight, standing
        {kShapeSquare, {"........", "..##....", "..##....", "........"}},                // square
        {kShapeZ, {"....#...", "...##...", "...#....", "........"}},                     // Z, standing
        {kShapeS, {"...##...", "..##....", "........"}},                                 // S, lying
        {kShapeJ, {"..#.....", "..###...", "........"}},                                 // J
        {kShapeL, {"..##....", "...#....", "...#....", "........"}},                     // L, hanging
        {kShapeT, {"...#....", "..###...", "........"}},                                 // T, pointing up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        const BoardPicture p = picture(c.rows);
        // Each drawing holds its shape exactly once and leaves row 0 empty, so the entering row
        // plays no part.
        EXPECT_EQ(MoveChooser::countFits(p, c.kind), 1);
        const auto cell = MoveChooser::choose(p, c.kind);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(occupied(p, *cell));
    }
}

TEST(MoveChooser, NothingFitsAnEmptyOrScatteredBoard) {
    for (int k = 0; k < kShapeKinds; ++k) {
        const auto kind = static_cast<ELSTYPE>(k);
        EXPECT_FALSE(MoveChooser::choose(picture({"........", "........"}), kind));
        // On a checkerboard no two blocks share a side, so no shape of four joined blocks can fit.
        EXPECT_FALSE(MoveChooser::choose(picture({"#.#.#.#.", ".#.#.#.#", "#.#.#.#."}), kind));
    }
    // The kind is one past the last valid one, on a board full enough that a real shape would fit.
    EXPECT_FALSE(MoveChooser::choose(picture({"####", "####"}), static_cast<ELSTYPE>(kShapeKinds))) << "no such shape";
}

TEST(MoveChooser, PrefersTheGroupThatEmptiesARow) {
    // The full row 3 offers five places for a straight piece, columns 0 to 4 as its start, and
    // each leaves four blocks behind. Only the group in row 1 leaves its row empty.
    const BoardPicture p = picture({
        "########",
        "........",
        "..####..",
        "........",
    });
    const auto cell = MoveChooser::choose(p, kShapeStraight);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->row, 1) << "the four alone in row 1 close it; row 3 would keep four";
}

TEST(MoveChooser, KeepsOffTheEnteringRowAndTouchesOnlyWhatCanBeTouched) {
    // The square fits at the bottom left (rows 0 and 1) and at the right (rows 1 and 2).
    const BoardPicture p = picture({
        "......##",
        "##....##",
        "##......",
    });
    const auto cell = MoveChooser::choose(p, kShapeSquare);
    ASSERT_TRUE(cell);
    EXPECT_GE(cell->column, 6) << "the entering row never breaks";
    EXPECT_EQ(cell->row, 1) << "the lower cell of the group, away from the HUD";

    // Cells are given column first. The right square loses all four touchable blocks and the left
    // one its upper two, leaving only row 0 to tap.
    const BoardPicture hidden = picture({"......##", "##....##", "##......"},
                                        {{6, 1}, {7, 1}, {6, 2}, {7, 2}, {0, 1}, {1, 1}});
    const auto below = MoveChooser::choose(hidden, kShapeSquare);
    ASSERT_TRUE(below);
    EXPECT_EQ(below->row, 0) << "only the entering row's blocks can be touched";
    // The square fits here, but with no touchable block in it there is no move.
    EXPECT_FALSE(MoveChooser::choose(picture({"##", "##"}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}), kShapeSquare));
}

}  // namespace
