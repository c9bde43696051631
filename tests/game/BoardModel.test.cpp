// The board's rules on their own: no scene, no pictures, blocks that are
// plain numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoardModel.h"
#include "Shapes.h"

namespace {

// The model handles pieces only through pointers, so a number to recognise each by is all a test
// needs.
struct Piece {
    int id = 0;
};

using Model = BoardModel<Piece>;
using Points = std::set<std::pair<int, int>>;

// A board drawn as text, top row first: '#' a block, '.' an empty cell;
// rows not drawn stay empty. Pieces are numbered by cell, 100 r + c.
class Drawn {
public:
    // Text line i becomes board row top - i. With three lines top is 2, so the first line is row 2
    // and the last is row 0; a '#' in column 3 of the first line becomes piece 203.
    explicit Drawn(const std::vector<std::string>& rows) {
        const int top = static_cast<int>(rows.size()) - 1;
        for (int i = 0; i <= top; ++i) {
            for (int c = 0; c < static_cast<int>(rows[i].size()); ++c) {
                if (rows[i][c] != '#') continue;
                const int r = top - i;
                pieces_[r][c].id = 100 * r + c;
                model.put(Cell{c, r}, &pieces_[r][c]);
            }
        }
    }
    // Reads the board back in the layout the constructor takes, top row first, so the result
    // compares directly with a drawing. count may exceed the rows drawn, to show blocks that moved
    // up.
    std::vector<std::string> rows(int count) const {
        std::vector<std::string> out;
        for (int r = count - 1; r >= 0; --r) {
            std::string row;
            for (int c = 0; c < Model::kColumns; ++c) row += model.at(c, r) ? '#' : '.';
            out.push_back(row);
        }
        return out;
    }
    Model model;

private:
    // The model points into this array, so the pieces live as long as the board. A copied Drawn
    // would have a model still pointing at the first one's pieces; pass it by reference.
    Piece pieces_[Model::kRows][Model::kColumns];
};

// Slides the cells until the smallest x and y are both 0, so two sets come out equal exactly when
// one is the other moved without turning. For example (0,0), (-1,0), (-1,-1), (0,-1) has minima -1
// and -1 and becomes (1,1), (0,1), (0,0), (1,0).
Points normalised(const Points& cells) {
    int minX = 99, minY = 99;
    for (auto [x, y] : cells) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
    }
    Points out;
    for (auto [x, y] : cells) out.insert({x - minX, y - minY});
    return out;
}

}  // namespace

// Each orientation's four entries are one shape seen from each of its cells,
// the orientations are the picture's distinct quarter turns, each once, and
// nothing is written past the orientations a kind uses.
TEST(Shapes, EveryMatchEntryIsAQuarterTurnOfThePicture) {
    for (int kind = 0; kind < kShapeKinds; ++kind) {
        const Shape& shape = kShapes[kind];
        SCOPED_TRACE(shape.name);
        Points picture;
        // The picture counts its rows downwards, while the match offsets count upwards as the
        // board does, hence the changed sign.
        for (const auto& p : shape.picture) picture.insert({p.column, -p.row});
        ASSERT_EQ(picture.size(), 4u);
        std::vector<Points> turns;
        Points turning = picture;
        // Turns four times and keeps only shapes not met before: a square leaves one, a straight
        // bar two, since half a turn gives the bar back.
        for (int t = 0; t < 4; ++t) {
            if (std::find(turns.begin(), turns.end(), normalised(turning)) == turns.end())
                turns.push_back(normalised(turning));
            Points next;
            // A quarter turn clockwise with y upwards: (1, 0) goes to (0, -1).
            for (auto [x, y] : turning) next.insert({y, -x});
            turning = next;
        }
        ASSERT_EQ(shape.orientations, static_cast<int>(turns.size()));
        std::vector<Points> seen;
        for (int o = 0; o < Shape::kMostOrientations; ++o) {
            for (const auto& entry : shape.match[o]) {
                if (o >= shape.orientations) {
                    EXPECT_TRUE(std::all_of(std::begin(entry), std::end(entry), [](int v) { return v == 0; }));
                    continue;
                }
                // An entry is three x, y offsets from the cell being tried, which itself is (0,
                // 0). As this is a set, a repeated offset or one of (0, 0) would leave fewer than
                // four cells.
                const Points cells = {{0, 0}, {entry[0], entry[1]}, {entry[2], entry[3]}, {entry[4], entry[5]}};
                ASSERT_EQ(cells.size(), 4u) << "orientation " << o;
                // The first entry of an orientation is compared with itself and then stored as
                // seen[o]; the entries after it are compared with that one.
                EXPECT_EQ(normalised(cells), normalised(seen.size() > static_cast<std::size_t>(o) ? seen[o] : cells))
                    << "orientation " << o << ": its entries differ";
                if (seen.size() <= static_cast<std::size_t>(o)) seen.push_back(cells);
            }
        }
        for (const Points& cells : seen) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), cells), 1);
            EXPECT_NE(std::find(turns.begin(), turns.end(), normalised(cells)), turns.end());
        }
    }
}

// The figures are running totals, so one may equal the figure before it, a kind with no chance of
// its own, but never fall below it. The last must be exactly 100 to leave no gap at the top.
TEST(Shapes, EachLevelRowsChancesRiseToAHundred) {
    for (const ShapeChances& row : kShapeChances) {
        EXPECT_TRUE(std::is_sorted(std::begin(row.cumulative), std::end(row.cumulative)));
        EXPECT_EQ(row.cumulative[kShapeKinds - 1], 100.0);
    }
}

TEST(BoardModel, TheRowEntryMovesEveryBlockUpAndLeavesRowZeroEmpty) {
    Drawn board({"#.......", "##......", "########"});
    std::vector<std::pair<int, Cell>> heard;
    // The three rows hold 1 + 2 + 8 = 11 blocks. Going from the top down means each block moves
    // into a row already vacated: piece 200 leaves row 2 for row 3 first, and piece 7 leaves row 0
    // for row 1 last.
    board.model.shiftUp([&](Piece* p, Cell to) { heard.emplace_back(p->id, to); });
    EXPECT_EQ(board.rows(4), (std::vector<std::string>{"#.......", "##......", "########", "........"}));
    ASSERT_EQ(heard.size(), 11u);
    EXPECT_EQ(heard.front(), std::make_pair(200, Cell{0, 3})) << "from the top row down";
    EXPECT_EQ(heard.back(), std::make_pair(7, Cell{7, 1}));
}

// Closing a row drops everything above it; the board move drops only what
// stands over a gap, one row, in one pass.
TEST(BoardModel, DropsMoveBlocksDownOneCellAndSayWhere) {
    // boardMove picks the operation: true runs dropIntoGaps(), false closes the lowest empty row
    // with dropRowsAbove(). Drawings have row 0 at the bottom, so in the last case the lone block
    // goes from row 3 to row 2 only, although row 1 is free as well.
    struct Case {
        const char* name;
        std::vector<std::string> before;
        bool boardMove;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {"closing row 1",
         {"#..#....", ".#......", "........", "########"},
         false,
         {"........", "#..#....", ".#......", "########"}},
        {"board move: a stack over a gap drops as a whole",
         {"...#....", "...#....", "...#....", "........", "#.......", "########"},
         true,
         {"........", "...#....", "...#....", "...#....", "#.......", "########"}},
        {"board move: one row at the most",
         {"#.......", "........", "........", "########"},
         true,
         {"........", "#.......", "........", "########"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn board(c.before);
        const int height = static_cast<int>(c.before.size());
        bool consistent = true;
        // An id is 100 r + c, so id % 100 is the column the piece started in. A drop may change
        // the row but not the column.
        const auto moved = [&](Piece* p, Cell to) { consistent = consistent && p->id % 100 == to.column; };
        const bool any = c.boardMove ? board.model.dropIntoGaps(moved)
                                     : board.model.dropRowsAbove(board.model.lowestEmptyRow(), moved);
        EXPECT_TRUE(any);
        EXPECT_TRUE(consistent);
        EXPECT_EQ(board.rows(height), c.after);
    }
}

TEST(BoardModel, RowTwelveIsNeverTheRowToCloseAndRowZeroNeverBreaks) {
    // Rows 0 to 12 are filled, then row 12 is emptied cell by cell. It is now the only empty row,
    // and the answer must still be -1.
    Drawn full(std::vector<std::string>(13, "########"));
    full.model.take(Cell{0, 12});
    for (int c = 1; c < 8; ++c) full.model.take(Cell{c, 12});
    EXPECT_EQ(full.model.lowestEmptyRow(), -1);
    // In row 0 the refusal has two parts, a null result and a block left standing; the same call
    // one row higher hands the block over and empties the cell.
    EXPECT_EQ(full.model.takeToBreak(Cell{3, 0}), nullptr);
    EXPECT_NE(full.model.at(3, 0), nullptr);
    EXPECT_NE(full.model.takeToBreak(Cell{3, 1}), nullptr);
    EXPECT_EQ(full.model.at(3, 1), nullptr);
    // Columns run from 0 to 7. Past either edge put() refuses and at() answers null.
    EXPECT_FALSE(full.model.put(Cell{8, 0}, nullptr));
    EXPECT_EQ(full.model.at(-1, 4), nullptr);
}

// Cells come bottom row first and left to right, and those off the board are left out: at (7, 12)
// column 8 and row 13 fall away and four of nine remain. Row 0 differs by prop, as lightning there
// gives no cells while a bomb still covers rows 0 and 1.
TEST(BoardModel, PropsVisitTheirCellsInOrderAndStayOnTheBoard) {
    struct Case {
        const char* name;
        Model::Cells cells;
        std::vector<Cell> expected;
    };
    const std::vector<Case> cases = {
        {"lightning on row 6",
         Model::lightningCells({3, 6}),
         {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}}},
        {"lightning on the entering row", Model::lightningCells({3, 0}), {}},
        {"bomb in the middle",
         Model::bombCells({4, 5}),
         {{3, 4}, {4, 4}, {5, 4}, {3, 5}, {4, 5}, {5, 5}, {3, 6}, {4, 6}, {5, 6}}},
        {"bomb in the top-right corner", Model::bombCells({7, 12}), {{6, 11}, {7, 11}, {6, 12}, {7, 12}}},
        {"bomb on the entering row", Model::bombCells({2, 0}), {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::vector<Cell>(c.cells.begin(), c.cells.end()), c.expected) << c.name;
    }
}

TEST(BoardModel, AMatchHearsEveryPartnerTriedAndGivesTheFirstCompleteEntry) {
    // A square at (1, 1): entry 0 finds (0, 1), then (0, 2) is empty; entries 1
    // and 2 find nothing above or to the right; entry 3 goes down and left.
    Drawn board({"........", "##......", "########"});
    Piece* group[4];
    std::vector<Cell> heard;
    ASSERT_TRUE(board.model.matchAt({1, 1}, kShapeSquare, group, [&](Cell c) { heard.push_back(c); }));
    // Only occupied partners are heard. The first (0, 1) comes from entry 0, which then failed at
    // (0, 2); the other three are those of entry 3. A cell can thus be heard although its entry
    // fails, and be heard twice.
    EXPECT_EQ(heard, (std::vector<Cell>{{0, 1}, {1, 0}, {0, 0}, {0, 1}}));
    // The piece at the tried cell comes first, here 101, then the partners in the order of the
    // matching entry: 1 at (1, 0), 0 at (0, 0) and 100 at (0, 1).
    EXPECT_EQ((std::vector<int>{group[0]->id, group[1]->id, group[2]->id, group[3]->id}),
              (std::vector<int>{101, 1, 0, 100}));
    EXPECT_FALSE(board.model.matchAt({1, 1}, static_cast<ELSTYPE>(kShapeKinds), group)) << "no kind past the last";
    EXPECT_FALSE(board.model.matchAt({5, 2}, kShapeSquare, group)) << "an empty cell";
}
