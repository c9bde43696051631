/*
 * Tests how a touch finds a group of four blocks, how the group is destroyed and how empty rows
 * close. The fixture hands each test a laid-out board without items, and a test empties cells to
 * decide where a shape can fit. A touch fills the candidates and the tips that mark them, a move
 * onto another block searches again from there, and the touch-up destroys the group, scores it and
 * closes empty rows. One test goes through the orientations of all kinds, worked out here from
 * pictures; the others follow single situations through score, effects and falling rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "PanelLayer.h"
#include "engine/base/RefCounted.h"

using namespace eng;
using namespace board_test;

namespace {

// The seven shapes, top row first, in kind order.
const std::vector<std::vector<std::string>> kShapePictures = {
    {"XXXX"},        // 0 straight
    {"XX", "XX"},    // 1 square
    {"XX.", ".XX"},  // 2 Z
    {".XX", "XX."},  // 3 S
    {"X..", "XXX"},  // 4 J
    {"..X", "XXX"},  // 5 L
    {".X.", "XXX"},  // 6 T
};

using Shape = std::set<std::pair<int, int>>;  // (dx, dy), smallest at 0

// Shifts the cells so that the smallest x and y are 0, which makes two shapes equal when they
// differ only in place. The set makes the order of the cells irrelevant. The list must not be
// empty, since its first cell starts the minimum.
Shape normalised(const std::vector<std::pair<int, int>>& cells) {
    int minX = cells[0].first, minY = cells[0].second;
    for (auto [x, y] : cells) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
    }
    Shape out;
    for (auto [x, y] : cells) out.insert({x - minX, y - minY});
    return out;
}

// Every orientation of a shape: its distinct quarter turns.
std::vector<Shape> orientations(int kind) {
    const auto& rows = kShapePictures[kind];
    std::vector<std::pair<int, int>> cells;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t x = 0; x < rows[i].size(); ++x) {
            // The pictures have the top row first while board rows count upwards, so the row index
            // is turned over. In the Z, picture row 0 gives (0, 1) and (1, 1), and picture row 1
            // gives (1, 0) and (2, 0).
            if (rows[i][x] == 'X') cells.push_back({static_cast<int>(x), static_cast<int>(rows.size() - 1 - i)});
        }
    }
    std::vector<Shape> out;
    for (int turn = 0; turn < 4; ++turn) {
        Shape s = normalised(cells);
        // A turn that repeats a shape is left out: the square has one orientation, the straight, Z
        // and S have two, and J, L and T have four.
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
        // A quarter turn clockwise. make_pair copies both values before tie writes them, so the
        // new y still comes from the old x. Coordinates can turn negative here; normalised shifts
        // them back on the next pass.
        for (auto& [x, y] : cells) std::tie(x, y) = std::make_pair(y, -x);
    }
    return out;
}

class MatchingTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        startBoard();
        layOut();
        // Items are drawn at random. With them stripped, a test meets an item on the laid-out rows
        // only where it puts one itself.
        stripItems();
    }

    // Leaves only row 0 and the given cells occupied.
    void isolate(const std::vector<Cell>& cells) {
        // Clearing has to come first, or it would take the new blocks away again.
        clearRows(1, 12);
        for (Cell cell : cells) {
            board->addTesk(0, cell, Vec2(80.0f * cell.column, 80.0f * cell.row + kBase));
        }
    }
};

// The seven kinds have 19 orientations. Each is laid in two places, touched on each of its four
// cells and tried against seven kinds, which makes 19 * 2 * 4 * 7 = 1064 touches.
TEST_F(MatchingTest, EveryOrientationMatchesFromEachOfItsCellsAndOnlyForItsKind) {
    ASSERT_EQ(kShapePictures.size(), static_cast<std::size_t>(kShapeKinds)) << "a picture here for every kind";
    for (int kind = 0; kind < kShapeKinds; ++kind) {
        for (const Shape& shape : orientations(kind)) {
            int width = 0, height = 0;
            for (auto [x, y] : shape) {
                width = std::max(width, x + 1);
                height = std::max(height, y + 1);
            }
            // Against the left edge above the empty row 1, and in the top-right corner.
            for (Cell origin : {Cell{0, 2}, Cell{8 - width, 13 - height}}) {
                // For a shape 3 wide and 2 high the second origin is (5, 11), so it fills columns
                // 5 to 7 of rows 11 and 12.
                std::vector<Cell> cells;
                for (auto [x, y] : shape) cells.push_back({origin.column + x, origin.row + y});
                isolate(cells);
                for (Cell touched : cells) {
                    for (int tried = 0; tried < kShapeKinds; ++tried) {
                        SCOPED_TRACE(::testing::Message() << "shape kind " << kind << " at " << origin << ", touched "
                                                          << touched << ", tried kind " << tried);
                        board->setTargetKind(static_cast<ELSTYPE>(tried));
                        // True says that a block was touched, not that the shape fits; the fit is
                        // read from the candidates.
                        ASSERT_TRUE(board->dealWithTouch(centre(touched)));
                        const std::vector<Cell> found = cellsOf(board->getCandidates());
                        if (tried != kind) {
                            // The four blocks have no neighbours outside the group, so they can
                            // form one kind only.
                            EXPECT_TRUE(found.empty());
                            continue;
                        }
                        ASSERT_EQ(found.size(), 4u);
                        EXPECT_EQ(found[0], touched);
                        // The order after the touched cell is left open here. is_permutation is
                        // given no end for the second list, so the size of four is asserted first.
                        EXPECT_TRUE(std::is_permutation(found.begin(), found.end(), cells.begin()));
                    }
                }
            }
        }
    }
}

// One touch on a full board after the cells in `empty` are cleared. In SquareWithNoRoom, (3, 6)
// and (3, 4) are gone, and any square through (3, 5) needs one of them.
struct MatchCase {
    const char* name;
    ELSTYPE kind;
    std::vector<Cell> empty;
    Cell touched;
    std::vector<Cell> expected;  // in candidate order; empty for no match
};

// gtest uses this to print the parameter when a case fails.
std::ostream& operator<<(std::ostream& os, const MatchCase& tc) { return os << tc.name; }

class MatchCaseTest : public MatchingTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchCaseTest, TouchFindsTheFirstCompleteEntryAndTipsIt) {
    const MatchCase& tc = GetParam();
    clear(tc.empty);
    board->setTargetKind(tc.kind);
    downOn(tc.touched);
    EXPECT_EQ(cellsOf(board->getCandidates()), tc.expected);

    ASSERT_EQ(effects("g_tips_top.png").size(), tc.expected.size());
    ASSERT_EQ(board->getTips().size(), tc.expected.size());
    for (std::size_t i = 0; i < tc.expected.size(); ++i) {
        Tesk* block = at(tc.expected[i]);
        EXPECT_EQ(board->getTips()[i]->getPosition(), block->getPosition());
        // Tips lie above the blocks: a starting block's z-order is its row, at most 12, and the
        // lowest tip has 20.
        EXPECT_EQ(board->getTips()[i]->getZOrder(), tc.expected[i].row + 20);
        EXPECT_EQ(board->getTips()[i]->getOpacity(), 128);
        EXPECT_EQ(board->getTips()[i]->getAnchorPoint(), Vec2(0, 0));
    }
}

// The first complete entry wins, so cleared cells steer the result. In ZSkipsAnEntryWithAHole, (2,
// 7) is empty, so (4, 6) cannot be the right end of the lower row and becomes its left cell. In
// StraightFallsBackToTheColumn, a row of four ending in column 7 needs the empty (6, 3), so the
// match takes rows 3 to 6 of the column. The names become part of the test names, so they must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Board, MatchCaseTest,
    ::testing::Values(
        MatchCase{"SquareTriesLeftFirst", kShapeSquare, {}, {3, 5}, {{3, 5}, {2, 5}, {2, 6}, {3, 6}}},
        MatchCase{"StraightAtTheLeftEdgeTakesEntry3", kShapeStraight, {}, {0, 4}, {{0, 4}, {1, 4}, {2, 4}, {3, 4}}},
        MatchCase{"StraightFallsBackToTheColumn", kShapeStraight, {{6, 3}}, {7, 3}, {{7, 3}, {7, 6}, {7, 5}, {7, 4}}},
        MatchCase{
            "StraightMayUseTheEnteringRow", kShapeStraight, {{1, 1}, {0, 4}}, {0, 1}, {{0, 1}, {0, 3}, {0, 2}, {0, 0}}},
        MatchCase{"TAtTheLeftEdge", kShapeT, {}, {0, 6}, {{0, 6}, {1, 6}, {1, 5}, {2, 6}}},
        MatchCase{"SquareInTheTopCorner", kShapeSquare, {}, {7, 12}, {{7, 12}, {7, 11}, {6, 11}, {6, 12}}},
        MatchCase{"ZSkipsAnEntryWithAHole", kShapeZ, {{2, 7}}, {4, 6}, {{4, 6}, {3, 7}, {4, 7}, {5, 6}}},
        MatchCase{"SquareWithNoRoom", kShapeSquare, {{3, 6}, {3, 4}}, {3, 5}, {}},
        MatchCase{"NoKindOutsideTheSeven", static_cast<ELSTYPE>(kShapeKinds), {}, {3, 5}, {}}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST_F(MatchingTest, TouchUpDestroysTheGroupScoresOnceAndDrawsANewTarget) {
    board->setTargetKind(kShapeSquare);
    // Held so that the new target cannot be made at the same address, which would spoil the
    // comparison below.
    Ref<Sprite> oldTarget(board->getTargetPicture());
    // The score label appears at the second candidate's place. This and the other places are read
    // now because the blocks are gone after the touch-up.
    const Vec2 second = at({2, 5})->getPosition();
    std::vector<Vec2> places;
    for (Cell cell : {Cell{3, 5}, Cell{2, 5}, Cell{2, 6}, Cell{3, 6}}) places.push_back(at(cell)->getPosition());
    downOn({3, 5});
    upOn({3, 5});

    for (Cell cell : {Cell{3, 5}, Cell{2, 5}, Cell{2, 6}, Cell{3, 6}}) EXPECT_EQ(at(cell), nullptr) << cell;
    EXPECT_EQ(game->getm_gameScore(), 20);
    EXPECT_EQ(played("score.mp3"), 1);
    const auto scoreLabels = labels();
    ASSERT_EQ(scoreLabels.size(), 1u);
    EXPECT_EQ(scoreLabels[0]->getString(), ":20");
    EXPECT_EQ(scoreLabels[0]->getImageName(), "g_num_c.png");
    EXPECT_EQ(scoreLabels[0]->getPosition(), second);
    EXPECT_EQ(scoreLabels[0]->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(scoreLabels[0]->getZOrder(), 31);

    const auto breaks = effects("_blockdis_f");
    ASSERT_EQ(breaks.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(breaks[i]->getPosition(), places[i] - Vec2(45, 40));
        EXPECT_EQ(breaks[i]->getZOrder(), 30);
    }
    EXPECT_NE(board->getTargetPicture(), oldTarget.get());
    EXPECT_TRUE(board->getCandidates().empty());
    EXPECT_TRUE(effects("g_tips_top.png").empty());

    seconds(0.25);
    EXPECT_GT(scoreLabels[0]->getPosition().y, second.y + 20);
    seconds(1.0);  // break frames, the label's rise and fade: all gone
    EXPECT_TRUE(effects("_blockdis_f").empty());
    EXPECT_TRUE(labels().empty());
}

// With (1, 1) and (0, 4) empty, the straight through (0, 1) can only be rows 0 to 3 of column 0.
// The row 0 block counts for the match but stays on the board: three blocks break, and the score
// is still the full 20.
TEST_F(MatchingTest, AGroupWithAnEnteringRowBlockLeavesThatBlock) {
    clear({{1, 1}, {0, 4}});
    board->setTargetKind(kShapeStraight);
    Tesk* entering = at({0, 0});
    downOn({0, 1});
    upOn({0, 1});
    EXPECT_EQ(at({0, 0}), entering);
    for (Cell cell : {Cell{0, 1}, Cell{0, 2}, Cell{0, 3}}) EXPECT_EQ(at(cell), nullptr) << cell;
    EXPECT_EQ(game->getm_gameScore(), 20);
    EXPECT_EQ(effects("_blockdis_f0").size(), 3u);
}

TEST_F(MatchingTest, MovingOntoABlockWhereTheShapeDoesNotFitDropsTheTips) {
    // Any square through (6, 9) needs two of these four neighbours, so none can fit there.
    clear({{5, 9}, {6, 8}, {6, 10}, {7, 9}});
    clearRow(3);
    board->setTargetKind(kShapeSquare);
    downOn({3, 5});
    ASSERT_EQ(board->getTips().size(), 4u);
    const Vec2 p = centre({6, 9});  // all four neighbours empty
    Ref<Tesk> lone(at({6, 9}));
    move(p.x, p.y);
    EXPECT_TRUE(board->getCandidates().empty());
    EXPECT_TRUE(effects("g_tips_top.png").empty());
    up(p.x, p.y);
    EXPECT_EQ(lone->getParent(), board);
    EXPECT_EQ(game->getm_gameScore(), 0);
    EXPECT_EQ(played("line.ogg"), 1);  // the touch-up still closes the empty row
    // Closing row 3 lowers everything above it by one row, which takes the block from (6, 9) to
    // (6, 8).
    EXPECT_EQ(at({6, 8}), lone.get());
}

// The move replaces the group instead of adding to it: four tips are shown, not eight, and the
// touch-up destroys the blocks at the last place only.
TEST_F(MatchingTest, MovingOntoAnotherFitRetests) {
    board->setTargetKind(kShapeSquare);
    downOn({3, 5});
    const Vec2 p = centre({6, 9});
    move(p.x, p.y);
    EXPECT_EQ(cellsOf(board->getCandidates()), (std::vector<Cell>{{6, 9}, {5, 9}, {5, 10}, {6, 10}}));
    EXPECT_EQ(effects("g_tips_top.png").size(), 4u);
    up(p.x, p.y);
    EXPECT_EQ(at({6, 9}), nullptr);
    EXPECT_NE(at({3, 5}), nullptr);
}

TEST_F(MatchingTest, TipsFollowTheRise) {
    board->setSpeed(1.0f);
    board->setTargetKind(kShapeT);
    downOn({4, 7});
    frames(5);
    ASSERT_EQ(board->getTips().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(board->getTips()[i]->getPosition(), board->getCandidates()[i]->getPosition());
    }
    // Five frames of 0.3 add 1.5; the tolerance covers the rounding of the repeated additions.
    EXPECT_NEAR(board->getCandidates()[0]->getPosition().y, 80 * 7 + kBase + 5 * 0.3f, 1e-3);
}

TEST_F(MatchingTest, ADestroyedBlockHandsItsItemOverFirst) {
    board->setTargetKind(kShapeSquare);
    Tesk* carrier = at({2, 6});
    Sprite* picture = Sprite::createWithSpriteFrameName("g_item_4.png");
    // An item is made of three things that have to agree: the child sprite, the item pointer and
    // the id.
    carrier->addChild(picture, 1);
    carrier->setItem(picture);
    carrier->setItemID(4);
    // Keeps the block readable after the board has let it go.
    Ref<Tesk> keep(carrier);
    const Vec2 place = carrier->getPosition();

    downOn({3, 5});
    upOn({3, 5});
    EXPECT_EQ(keep->getItemID(), -1);
    EXPECT_TRUE(keep->getChildren().empty());
    // The HUD got item 4 at the block's corner and flies it from the block's centre.
    Node* flying = testing_support::findNode(game->getPanelLayer(), [](Node* n) {
        auto* s = dynamic_cast<Sprite*>(n);
        return s && s->getPictureName() == "g_item_4.png";
    });
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->getPosition(), place + Vec2(40, 40));
}

// Each block's cell and position, to compare after a collapse.
struct Snapshot {
    // Not owned: the pointer holds only while the block lives, and closing an empty row destroys
    // none.
    Tesk* block;
    Cell cell;
    Vec2 position;
};

// Both `from` and `to` are included. Empty cells are left out, so `block` is not null in the
// result.
std::vector<Snapshot> snapshotRows(TeskLayer* board, int from, int to) {
    std::vector<Snapshot> out;
    for (int r = from; r <= to; ++r) {
        for (int c = 0; c < TeskLayer::kColumns; ++c) {
            if (Tesk* b = board->getTesk(c, r)) out.push_back({b, {c, r}, b->getPosition()});
        }
    }
    return out;
}

// The grid changes within checkLine, the positions only over the time that follows: the block of
// (0, 4) is found at (0, 3) at once and stands 80 lower by 0.5 s.
TEST_F(MatchingTest, AnEmptyRowClosesByDroppingEverythingAboveOneRow) {
    clearRow(3);
    const auto above = snapshotRows(board, 4, 12);
    const auto below = snapshotRows(board, 0, 2);
    board->checkLine(nullptr);

    for (const Snapshot& s : above) {
        EXPECT_EQ(at({s.cell.column, s.cell.row - 1}), s.block) << s.cell;
        EXPECT_EQ(s.block->getMapPos(), (Cell{s.cell.column, s.cell.row - 1}));
        EXPECT_EQ(s.block->getZOrder(), s.cell.row);  // drawing order stays
    }
    // No row comes in from above. The empty row 12 has nothing over it and is not closed in turn,
    // so the sound stays at one play to the end.
    for (int c = 0; c < TeskLayer::kColumns; ++c) EXPECT_EQ(at({c, 12}), nullptr);
    EXPECT_EQ(played("line.ogg"), 1);

    seconds(0.5);
    for (const Snapshot& s : above) EXPECT_NEAR(s.block->getPosition().y, s.position.y - 80, 1e-3) << s.cell;
    for (const Snapshot& s : below) EXPECT_EQ(s.block->getPosition(), s.position);
    EXPECT_GT(board->getScale(), 1.0f);  // the pulse began 0.25 s after the drop
    seconds(1.0);
    EXPECT_EQ(played("line.ogg"), 1);
    EXPECT_FLOAT_EQ(board->getScale(), 1.0f);
}

// The first pass takes old row 5 to row 4 and leaves row 3 empty. The second comes 0.5 s later,
// between the checks at 0.45 and 0.55 s, and takes old row 5 on to row 3.
TEST_F(MatchingTest, TwoEmptyRowsCloseHalfASecondApart) {
    clearRows(3, 4);
    const auto above = snapshotRows(board, 5, 12);
    board->checkLine(nullptr);
    EXPECT_EQ(played("line.ogg"), 1);
    EXPECT_EQ(at({0, 3}), nullptr);

    seconds(0.45);
    EXPECT_EQ(played("line.ogg"), 1);
    seconds(0.1);
    EXPECT_EQ(played("line.ogg"), 2);
    // Long enough for a third pass, which must not come although rows 11 and 12 are now empty.
    seconds(0.5);
    EXPECT_EQ(played("line.ogg"), 2);
    for (const Snapshot& s : above) {
        EXPECT_EQ(at({s.cell.column, s.cell.row - 2}), s.block) << s.cell;
        EXPECT_EQ(s.block->getMapPos(), (Cell{s.cell.column, s.cell.row - 2}));
        EXPECT_NEAR(s.block->getPosition().y, s.position.y - 160, 1e-3) << s.cell;
    }
    for (int c = 0; c < TeskLayer::kColumns; ++c) EXPECT_NE(at({c, 3}), nullptr);
}

}  // namespace
