/*
 * Drives a running board through the starting rows, the intro lift, the rise, the entry of a new
 * row, touches and the end of a level. A typical test starts a board, puts the rows at known
 * heights with layOut, steps some frames or seconds and compares cells with positions. The two are
 * separate: the cell is a block's place in the grid, the position is where it is drawn, and a new
 * row changes the first without the second. Item pictures have a fixture of their own, which fixes
 * the random draws and follows a picture from one block to the next.
 */
#include "TeskLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "PanelLayer.h"
#include "engine/actions/Moves.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Director.h"

using namespace eng;
using namespace board_test;
using testing_support::findAll;

namespace {

// A block as the board makes it: at its cell, anchored at its corner, and
// carrying no item (-1) or item 0..4 as a picture of that id at its centre.
void expectBlock(Tesk* block, Cell cell) {
    ASSERT_NE(block, nullptr) << cell;
    EXPECT_EQ(block->getMapPos(), cell) << cell;
    EXPECT_EQ(block->getAnchorPoint(), Vec2(0, 0));
    const int item = block->getItemID();
    if (item == -1) {
        EXPECT_TRUE(block->getChildren().empty()) << cell;
        return;
    }
    ASSERT_GE(item, 0) << cell;
    ASSERT_LT(item, 5) << cell;
    ASSERT_EQ(block->getChildren().size(), 1u) << cell;
    EXPECT_EQ(block->getItem(), block->getChildren()[0]);
    EXPECT_EQ(block->getItem()->getPictureName(), "g_item_" + std::to_string(item) + ".png");
    // Half of the 80-unit block each way.
    EXPECT_EQ(block->getItem()->getPosition(), Vec2(40, 40));
    EXPECT_EQ(block->getItem()->getZOrder(), 1);
}

// Every block of a row has the row's one colour, 0..4.
void expectOneColour(const TeskLayer& board, int r) {
    const int colour = board.getTesk(0, r)->getId();
    EXPECT_GE(colour, 0) << "row " << r;
    EXPECT_LT(colour, 5) << "row " << r;
    for (int c = 1; c < TeskLayer::kColumns; ++c) EXPECT_EQ(board.getTesk(c, r)->getId(), colour) << Cell{c, r};
}

class BoardCycleTest : public BoardTest {};

TEST_F(BoardCycleTest, StartingRowsFillTheGridBelowTheScreen) {
    useLevelTable(testing_support::levelTable({"600,0,0"}));
    GameScene* scene = showReadyBoard(3);
    // Seeded before startGame builds the grid, so the random rows are the same on every run.
    srand48(77);
    scene->startGame();
    board = scene->getTeskLayer();
    ASSERT_NE(board, nullptr);

    for (int r = 0; r < TeskLayer::kRows; ++r) {
        for (int c = 0; c < TeskLayer::kColumns; ++c) {
            Tesk* block = board->getTesk(c, r);
            expectBlock(block, {c, r});
            // Row 0 starts at -880, row 11 at 0 and row 12 at 80.
            EXPECT_EQ(block->getPosition(), Vec2(80.0f * c, 80.0f * r - 880)) << Cell{c, r};
            EXPECT_EQ(block->getZOrder(), r);
            EXPECT_EQ(block->getParent(), board);
        }
        expectOneColour(*board, r);
    }
    // The target is drawn by the first frame, and none has run yet.
    EXPECT_EQ(board->getTargetPicture(), nullptr);
}

// The intro takes row 0 from -880 to -720. The expected heights include no rise, so startBoard
// without a speed must give a board that stands still; other tests here rely on that too.
TEST_F(BoardCycleTest, IntroLiftsTheRowsBy160) {
    startBoard();
    seconds(1.5);
    for (int r = 0; r < TeskLayer::kRows; ++r) {
        EXPECT_NEAR(board->getTesk(5, r)->getPosition().y, 80.0f * r - 720, 1e-3) << r;
    }
}

TEST_F(BoardCycleTest, FirstFrameDrawsTheTargetOnTheHud) {
    startBoard();
    // Held so that the old sprite outlives its replacement: its address cannot go to the new one,
    // and its parent can still be read below.
    Ref<Sprite> target(board->getTargetPicture());
    ASSERT_NE(target.get(), nullptr);
    EXPECT_EQ(target->getParent(), game->getPanelLayer());
    EXPECT_EQ(target->getPictureName(), "g_els_" + std::to_string(board->getTargetKind()) + ".png");
    EXPECT_EQ(target->getPosition(), Vec2(100, 900));
    EXPECT_EQ(target->getZOrder(), 1);

    frames(3);
    EXPECT_EQ(board->getTargetPicture(), target.get());  // drawn once, not every frame
    // A redraw makes a new sprite even if the same kind comes up again, and takes the old one off
    // the HUD.
    board->createELSTYPE();
    EXPECT_NE(board->getTargetPicture(), target.get());
    EXPECT_EQ(target->getParent(), nullptr);
    EXPECT_EQ(findAll(game->getPanelLayer(),
                      [](Node* n) {
                          auto* s = dynamic_cast<Sprite*>(n);
                          return s && s->getPictureName().rfind("g_els_", 0) == 0;
                      })
                  .size(),
              1u);
}

// A point names the occupied cell under it; a miss is no cell at all, never
// cell (0, 0), while getMapPos answers (0, 0) for it.
TEST_F(BoardCycleTest, APointNamesTheOccupiedCellUnderItOrNone) {
    startBoard();
    layOut();
    clear({{1, 2}});
    struct Case {
        const char* what;
        Vec2 point;
        Cell cell;
        // (0, 0) can mean the corner block or a miss, so getMapPos alone cannot tell them apart.
        Cell mapPos;
    };
    const Case cases[] = {
        {"a block", cellCentre({3, 5}), {3, 5}, {3, 5}},
        {"the corner block", cellCentre({0, 0}), {0, 0}, {0, 0}},
        {"an emptied cell", cellCentre({1, 2}), Cell::none(), {0, 0}},
        {"left of the board", Vec2(-30, 300), Cell::none(), {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board->cellAt(c.point), c.cell) << c.what;
        EXPECT_EQ(board->getMapPos(c.point), c.mapPos) << c.what;
    }
    EXPECT_FALSE(Cell::none() == (Cell{0, 0}));
}

// One frame at speed 2 adds 0.3 * 2 = 0.6: row 0 goes from -400 to -399.4, and row 12, which is
// 960 higher, from 560 to 560.6.
TEST_F(BoardCycleTest, RiseIsPerFrameAndScaledBySpeed) {
    startBoard(0, "2");
    EXPECT_FLOAT_EQ(board->getSpeed(), 2.0f);
    layOut(-400);
    frames(1);
    EXPECT_EQ(board->getTesk(0, 0)->getPosition().y, -400 + 0.3f * 2.0f);
    EXPECT_EQ(board->getTesk(7, 12)->getPosition().y, 560 + 0.3f * 2.0f);
    EXPECT_EQ(board->getTesk(7, 12)->getPosition().x, 560);
}

TEST_F(BoardCycleTest, RowEntersWhenTheBottomRowReachesZero) {
    startBoard();
    clearRow(12);  // as in play: row 12 is empty by the time row 0 reaches 0
    // Just under 0 on a board that stands still: the two frames must not bring a row.
    layOut(-0.1f);
    frames(2);
    EXPECT_EQ(board->getTesk(0, 0)->getMapPos(), (Cell{0, 0}));
    EXPECT_EQ(board->getTesk(3, 12), nullptr);

    // Exactly 0 is enough to bring the next row.
    layOut(0.0f);
    std::vector<Tesk*> oldRows[TeskLayer::kRows];
    for (int r = 0; r < TeskLayer::kRows; ++r) {
        for (int c = 0; c < TeskLayer::kColumns; ++c) oldRows[r].push_back(board->getTesk(c, r));
    }
    srand48(5);
    frames(1);

    // Old row r is now row r + 1. The loop leaves out old row 12, which was emptied above because
    // there is no row 13 to take it.
    for (int r = 0; r < TeskLayer::kRows - 1; ++r) {
        for (int c = 0; c < TeskLayer::kColumns; ++c) {
            Tesk* block = board->getTesk(c, r + 1);
            EXPECT_EQ(block, oldRows[r][c]) << Cell{c, r + 1};
            EXPECT_EQ(block->getMapPos(), (Cell{c, r + 1}));
            EXPECT_EQ(block->getZOrder(), r + 1);
            EXPECT_EQ(block->getPosition(), Vec2(80.0f * c, 80.0f * r));  // the grid moved, the blocks did not
        }
    }
    for (int c = 0; c < TeskLayer::kColumns; ++c) {
        Tesk* block = board->getTesk(c, 0);
        expectBlock(block, {c, 0});
        // The new row goes in one row height below the old bottom row, which stands at 0.
        EXPECT_EQ(block->getPosition(), Vec2(80.0f * c, -80));
        EXPECT_EQ(block->getZOrder(), 0);
    }
    expectOneColour(*board, 0);
}

// The board keeps the pictures of items whose blocks have gone and gives
// them to new blocks: whatever was done to one before, it comes back as a
// picture made new would be, on its new block only.
class ItemPictureTest : public BoardCycleTest {
protected:
    // A block of colour 1 in `cell` that carries item `item` (0..4).
    Tesk* addItemBlock(Cell cell, int item) {
        board->clearCell(cell.column, cell.row);
        // Fixes the next two random draws: the first gives the block an item, the second picks
        // which. The five items ask for 10, 30, 50, 70 and 90, the middles of five bands of 20
        // percent. This must come right before addTesk, as a draw in between would use up the
        // first value.
        const bool drawn = nextDrawsAre([](uint32_t r) { return percentOf(r) == 0; }, drawForPercent(20 * item + 10));
        EXPECT_TRUE(drawn);
        Tesk* block = board->addTesk(1, cell, Vec2(80.0f * cell.column, 80.0f * cell.row + kBase));
        EXPECT_EQ(block->getItemID(), item);
        return block;
    }
    // Takes the block off the board and lets it go.
    void dropBlock(Cell cell) {
        board->clearCell(cell.column, cell.row);
        // The pool can still hold a reference to the block, so the block lets go of its picture
        // only once the pool is drained.
        ReleasePool::shared().drain();
    }
};

// Each case changes a picture in its own way, lets the block go and asks for a block with an item
// in the same cell. The same sprite must come back with nothing left of the change. Going from
// item 0 to item 3 shows that the frame is set again too.
TEST_F(ItemPictureTest, AGoneBlocksItemPictureComesBackAsNewOnTheNextBlockWithAnItem) {
    startBoard();
    layOut();
    struct Case {
        const char* what;
        std::function<void(Sprite&)> spoil;
        bool detach;  // taken off its block without clean-up before the block goes
    };
    const Case cases[] = {
        {"faded", [](Sprite& s) { s.setOpacity(40); }, false},
        {"scaled",
         [](Sprite& s) {
             s.setScaleX(2.5f);
             s.setScaleY(0.5f);
         },
         false},
        {"tinted", [](Sprite& s) { s.setColor(Color3(129, 134, 78)); }, false},
        {"hidden and tagged",
         [](Sprite& s) {
             s.setVisible(false);
             s.setTag(9);
         },
         false},
        {"showing another picture", [](Sprite& s) { s.initWithSpriteFrameName("g_1_block.png"); }, false},
        {"still moving", [](Sprite& s) { s.runAction(MoveBy::create(5.0f, Vec2(100, 0))); }, true},
        {"scheduled", [](Sprite& s) { s.scheduleUpdate(); }, true},
    };
    const Cell cell{2, 5};
    for (const Case& c : cases) {
        Sprite* old = addItemBlock(cell, 0)->getItem();
        ASSERT_NE(old, nullptr) << c.what;
        // Keeps the sprite alive through the hand-over, so an equal pointer means the same sprite
        // and not a new one at a reused address.
        Ref<Sprite> keep(old);
        c.spoil(*old);
        // Removal with clean-up would itself stop the action and the schedule, and the board's own
        // reset would go untested.
        if (c.detach) old->removeFromParent(false);
        dropBlock(cell);

        Tesk* block = addItemBlock(cell, 3);
        ASSERT_EQ(block->getItem(), old) << c.what << ": the picture is given again";
        Sprite* fresh = Sprite::createWithSpriteFrameName("g_item_3.png");
        EXPECT_EQ(old->getPictureName(), "g_item_3.png") << c.what;
        EXPECT_EQ(old->getDisplayFrame(), fresh->getDisplayFrame()) << c.what;
        EXPECT_EQ(old->getContentSize(), fresh->getContentSize()) << c.what;
        EXPECT_EQ(old->getParent(), block) << c.what;
        EXPECT_EQ(block->getChildren().size(), 1u) << c.what;
        EXPECT_EQ(old->getZOrder(), 1) << c.what;
        EXPECT_EQ(old->getPosition(), Vec2(40, 40)) << c.what;
        EXPECT_EQ(old->getAnchorPoint(), Vec2(0.5f, 0.5f)) << c.what;
        EXPECT_EQ(old->getOpacity(), 255) << c.what;
        EXPECT_EQ(old->getScaleX(), 1.0f) << c.what;
        EXPECT_EQ(old->getScaleY(), 1.0f) << c.what;
        EXPECT_EQ(old->getColor(), Color3()) << c.what;
        EXPECT_TRUE(old->isVisible()) << c.what;
        EXPECT_EQ(old->getTag(), kNoTag) << c.what;
        EXPECT_EQ(old->numberOfRunningActions(), 0u) << c.what;
        EXPECT_FALSE(old->isUpdateScheduled()) << c.what;
        EXPECT_TRUE(old->isRunning()) << c.what;
        // A MoveBy left running covers 100 units in 5 s, about 1 unit in three frames, which is
        // enough to fail the exact comparison.
        const Vec2 before = old->getPosition();
        frames(3);
        EXPECT_EQ(old->getPosition(), before) << c.what << ": nothing moves it";
        dropBlock(cell);
    }
}

// A block that has left the board but is still held somewhere keeps its
// picture: only a picture on no block is given again.
TEST_F(ItemPictureTest, APictureOnABlockStillHeldIsNotGivenAgain) {
    startBoard();
    layOut();
    // This reference alone keeps the block alive once the board and the pool have let go.
    Ref<Tesk> held(addItemBlock({2, 5}, 1));
    Sprite* picture = held->getItem();
    board->clearCell(2, 5);
    ReleasePool::shared().drain();
    ASSERT_EQ(picture->getParent(), held.get());

    Tesk* other = addItemBlock({4, 5}, 2);
    EXPECT_NE(other->getItem(), picture);
    EXPECT_EQ(other->getItem()->getPictureName(), "g_item_2.png");
    EXPECT_EQ(picture->getParent(), held.get());
    EXPECT_EQ(picture->getPictureName(), "g_item_1.png");
    ASSERT_EQ(held->getChildren().size(), 1u);
    EXPECT_EQ(held->getChildren()[0], picture);
}

TEST_F(BoardCycleTest, TopLimitIsPassedOnlyAbove880AndEndsTheLevelOnce) {
    startBoard();
    layOut(-80);  // row 12 stands at 880 exactly
    frames(2);
    EXPECT_FALSE(game->getGameIsDone());

    // Four blocks pass the limit in the same frame, yet a single banner may appear: the level ends
    // once, not once per block.
    for (int c = 2; c < 6; ++c) {
        Tesk* block = board->getTesk(c, 12);
        block->setPosition(block->getPosition().x, 880.01f);
    }
    frames(1);
    EXPECT_TRUE(game->getGameIsDone());
    const auto banners = findAll(game, [](Node* n) {
        auto* s = dynamic_cast<Sprite*>(n);
        return s && s->getPictureName() == "g_over.png";
    });
    EXPECT_EQ(banners.size(), 1u);
    EXPECT_FALSE(board->isUpdateScheduled());  // the scene called back the board's gameOver
}

TEST_F(BoardCycleTest, GameOverStopsTheRiseAndTheTouchesAndTintsTheBlocks) {
    // Speed 1 makes a missing stop visible, as three frames of rise would add 0.9.
    startBoard(0, "1");
    layOut();
    board->gameOver();
    const Vec2 before = board->getTesk(4, 4)->getPosition();
    frames(3);
    EXPECT_EQ(board->getTesk(4, 4)->getPosition(), before);
    EXPECT_FALSE(Director::shared().touchDispatcher().hasHandler(board));
    const Vec2 p = centre({4, 4});
    tap(p.x, p.y);
    EXPECT_TRUE(board->getCandidates().empty());
    EXPECT_NE(board->getTesk(4, 4), nullptr);
    for (int r = 0; r < TeskLayer::kRows; ++r) {
        for (int c = 0; c < TeskLayer::kColumns; ++c) {
            EXPECT_EQ(board->getTesk(c, r)->getColor(), Color3(129, 134, 78)) << Cell{c, r};
        }
    }
}

// scale is scheduled to repeat every 0.25 s, but its first call takes it off the schedule. Counted
// from the start, the board is unchanged at 0.2 s, at its peak at 0.5 s, back to 1 at 0.75 s and
// still 1 at 1.75 s, since no second pulse follows.
TEST_F(BoardCycleTest, ScalePulsesTheBoardOnce) {
    startBoard();
    board->schedule(selector(&TeskLayer::scale), 0.25f);
    seconds(0.2);
    EXPECT_FLOAT_EQ(board->getScale(), 1.0f);
    seconds(0.3);  // 0.25 s into the pulse: at its peak
    EXPECT_NEAR(board->getScale(), 1.03f, 1e-3);
    EXPECT_FALSE(board->isScheduled(selector(&TeskLayer::scale)));
    seconds(0.25);
    EXPECT_FLOAT_EQ(board->getScale(), 1.0f);
    seconds(1.0);
    EXPECT_FLOAT_EQ(board->getScale(), 1.0f);
}

TEST_F(BoardCycleTest, TimeUpBlinksABannerInTheMiddle) {
    startBoard();
    game->timeUp();
    const auto banners = effects("g_timeup_");
    ASSERT_EQ(banners.size(), 1u);
    Sprite* banner = banners[0];
    EXPECT_EQ(banner->getPosition(), Vec2(320, 480));
    EXPECT_EQ(banner->getZOrder(), 30);
    // Each picture shows for 0.5 s, so the checks at 0.25, 0.75 and 1.25 s fall in the middle of a
    // step, well away from the change.
    seconds(0.25);
    EXPECT_EQ(banner->getPictureName(), "g_timeup_1.png");
    seconds(0.5);
    EXPECT_EQ(banner->getPictureName(), "g_timeup_2.png");
    seconds(0.5);
    EXPECT_EQ(banner->getPictureName(), "g_timeup_1.png");
    seconds(10);
    EXPECT_EQ(effects("g_timeup_").size(), 1u);
}

// Sees the touches that reach priority 1.
struct LaterHandler : TouchHandler {
    int began = 0;
    bool onTouchBegan(Touch*) override {
        ++began;
        return false;
    }
};

TEST_F(BoardCycleTest, BoardClaimsAndSwallowsTouchesOnBlocksOnly) {
    startBoard();
    layOut();
    board->setTargetKind(kShapeSquare);
    LaterHandler later;
    // Priority 1 comes after the board, so this handler sees a touch only if the board did not
    // swallow it.
    Director::shared().touchDispatcher().addHandler(&later, game, 1, false);

    downOn({3, 5});
    EXPECT_EQ(later.began, 0);
    EXPECT_EQ(board->getCandidates().size(), 4u);
    upOn({3, 5});
    EXPECT_EQ(board->getTesk(3, 5), nullptr);

    const Vec2 empty = cellCentre({3, 5});  // the block is gone
    // Row 5 still has other blocks, so it does not close and nothing falls into the emptied cell.
    // The touch finds no block and passes on.
    down(empty.x, empty.y);
    EXPECT_EQ(later.began, 1);
    up(empty.x, empty.y);
    // The handler lives on this test's stack and must leave the dispatcher before it goes out of
    // scope.
    Director::shared().touchDispatcher().removeHandler(&later);
}

}  // namespace
