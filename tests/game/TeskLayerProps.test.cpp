/*
 * Plays the board's props through touches and checks what each one leaves behind in cells, score,
 * labels, effects, sounds and stock. The fixture lays out a known board; a test arms a prop,
 * usually touches a cell, then reads the state, running time only where an effect or movement
 * needs it. Lightning and the bomb wait for the touch, while the board move acts as soon as it is
 * armed. The parameterised tests at the end need no touch: they fix the next random draws and
 * check which kind or item the board picks at a level.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameData.h"
#include "PanelLayer.h"
#include "engine/base/RefCounted.h"

using namespace eng;
using namespace board_test;

namespace {

class PropsTest : public BoardTest {
protected:
    // The tests rely on the full rows this leaves: lightning on row 6, for instance, expects eight
    // blocks and a score of exactly 80.
    void SetUp() override {
        BoardTest::SetUp();
        startBoard();
        layOut();
        stripItems();
    }

    // The board move does its work inside this call, so a test must take its block pointers and
    // stock count before it.
    void arm(PropId propId) { game->loadAProp(propId); }
    std::vector<std::string> labelTexts() const {
        std::vector<std::string> out;
        for (CharMapLabel* l : labels()) out.push_back(l->getString());
        return out;
    }
    // Compared by difference, since the count lives in the shared GameData and not in one test's
    // board.
    int stock(int propId) const { return GameData::shareGameData()->getPropNum(propId); }
};

TEST_F(PropsTest, LightningClearsTheTouchedRowAndIsSpent) {
    arm(kPropLightning);
    const int before = stock(kPropLightning);
    std::vector<Vec2> places;
    // Copied before the touch, as the blocks are gone from the map after it; label i is later
    // compared with column i.
    for (int c = 0; c < 8; ++c) places.push_back(at({c, 6})->getPosition());
    const Vec2 t = centre({3, 6});
    down(t.x, t.y);

    for (int c = 0; c < 8; ++c) EXPECT_EQ(at({c, 6}), nullptr) << c;
    EXPECT_EQ(game->getm_gameScore(), 80);
    EXPECT_EQ(labelTexts(), std::vector<std::string>(8, "10"));
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(labels()[i]->getPosition(), places[i]);
        EXPECT_EQ(labels()[i]->getImageName(), "g_prop_num.png");
        EXPECT_EQ(labels()[i]->getZOrder(), 31);
    }
    EXPECT_EQ(effects("_blockdis_f").size(), 8u);
    const auto flash = effects("g_flash_");
    ASSERT_EQ(flash.size(), 1u);
    // The middle of the eight 80-unit columns, whichever one was touched, and half a cell above
    // the touched centre.
    EXPECT_EQ(flash[0]->getPosition(), Vec2(320, t.y + 40));
    EXPECT_EQ(flash[0]->getZOrder(), 30);
    EXPECT_EQ(played("lightning.mp3"), 1);
    EXPECT_EQ(played("score.mp3"), 8);
    EXPECT_EQ(game->getPropId(), -1);
    EXPECT_EQ(stock(kPropLightning), before - 1);

    // Taken between down and up, while row 6 is still empty: the same block object must be found
    // there afterwards.
    Tesk* above = at({0, 7});
    up(t.x, t.y);  // the touch stays claimed: its end closes the row
    EXPECT_EQ(at({0, 6}), above);
    seconds(0.5);
    EXPECT_TRUE(effects("g_flash_").empty());  // 2 x 4 frames of 0.05 s
}

// Column 0 is the lowest index, so a hit there must not be mistaken for no hit.
TEST_F(PropsTest, LightningOnABlockOfColumnZeroIsATarget) {
    arm(kPropLightning);
    downOn({0, 5});
    for (int c = 0; c < 8; ++c) EXPECT_EQ(at({c, 5}), nullptr) << c;
    EXPECT_EQ(game->getPropId(), -1);
}

TEST_F(PropsTest, LightningThatHitsNoBlockStaysArmed) {
    // Only the touched cell is emptied. The rest of row 6 stays, which shows that the cell itself
    // must hold a block, not just its row.
    clear({{3, 6}});
    arm(kPropLightning);
    const Vec2 t = cellCentre({3, 6});
    down(t.x, t.y);
    up(t.x, t.y);
    EXPECT_EQ(game->getPropId(), kPropLightning);
    EXPECT_NE(at({0, 6}), nullptr);
    EXPECT_TRUE(effects("g_flash_").empty());
    EXPECT_EQ(played("lightning.mp3"), 0);
    EXPECT_EQ(game->getm_gameScore(), 0);
}

TEST_F(PropsTest, LightningOnTheEnteringRowIsSpentAndBreaksNothing) {
    arm(kPropLightning);
    downOn({4, 0});
    for (int c = 0; c < 8; ++c) EXPECT_NE(at({c, 0}), nullptr);
    EXPECT_EQ(game->getm_gameScore(), 0);
    EXPECT_TRUE(labels().empty());
    EXPECT_EQ(effects("g_flash_").size(), 1u);
    EXPECT_EQ(game->getPropId(), -1);
}

TEST_F(PropsTest, BombInTheTopCornerSkipsCellsOffTheBoardAndShakes) {
    arm(kPropBomb);
    const Vec2 t = centre({7, 12});
    down(t.x, t.y);
    // The blast is the 3 x 3 square around the touch, here columns 6 to 8 and rows 11 to 13.
    // Column 8 and row 13 do not exist, which leaves four blocks at 10 points each, 40 in all.
    for (Cell cell : {Cell{6, 11}, Cell{7, 11}, Cell{6, 12}, Cell{7, 12}}) EXPECT_EQ(at(cell), nullptr) << cell;
    for (Cell cell : {Cell{5, 11}, Cell{5, 12}, Cell{6, 10}, Cell{7, 10}}) EXPECT_NE(at(cell), nullptr) << cell;
    EXPECT_EQ(game->getm_gameScore(), 40);
    EXPECT_EQ(labels().size(), 4u);
    EXPECT_EQ(game->getPropId(), -1);
    EXPECT_EQ(played("bomb.ogg"), 1);
    const auto blast = effects("g_bomb_f");
    ASSERT_EQ(blast.size(), 1u);
    EXPECT_EQ(blast[0]->getPosition(), t);
    EXPECT_EQ(blast[0]->getZOrder(), 30);

    up(t.x, t.y);
    frames(10);
    EXPECT_NE(board->getPosition(), Vec2(0, 0));
    seconds(1.0);
    EXPECT_NEAR(board->getPosition().x, 0, 1e-3);
    EXPECT_NEAR(board->getPosition().y, 0, 1e-3);
    EXPECT_TRUE(effects("g_bomb_f").empty());
}

// Around (2, 0) the square covers columns 1 to 3 of rows 0 and 1, row -1 being off the board. All
// six blocks give a label and 10 points, but only the three of row 1 break.
TEST_F(PropsTest, BombOnTheEnteringRowScoresItsBlocksButLeavesThem) {
    arm(kPropBomb);
    downOn({2, 0});
    for (int c = 1; c <= 3; ++c) {
        EXPECT_NE(at({c, 0}), nullptr) << c;
        EXPECT_EQ(at({c, 1}), nullptr) << c;
        EXPECT_NE(at({c, 2}), nullptr) << c;
    }
    EXPECT_NE(at({0, 1}), nullptr);
    EXPECT_NE(at({4, 1}), nullptr);
    EXPECT_EQ(game->getm_gameScore(), 60);
    EXPECT_EQ(labels().size(), 6u);
    EXPECT_EQ(effects("_blockdis_f").size(), 3u);
}

TEST_F(PropsTest, BombHandsOverTheItemOfABrokenBlock) {
    Tesk* carrier = at({4, 8});
    carrier->setItemID(3);
    // Copied before the bomb breaks the carrier, which sits at a corner of the square around (5,
    // 9).
    const Vec2 place = carrier->getPosition();
    arm(kPropBomb);
    downOn({5, 9});
    // The search starts at the panel layer, not the board. The cast gives null for a node that is
    // no sprite, so it is tested before the name is read.
    Node* flying = testing_support::findNode(game->getPanelLayer(), [](Node* n) {
        auto* s = dynamic_cast<Sprite*>(n);
        return s && s->getPictureName() == "g_item_3.png";
    });
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->getPosition(), place + Vec2(40, 40));
}

TEST_F(PropsTest, WithNothingArmedATouchIsOnlyAMatchTest) {
    arm(kPropHourglass);  // spent at once
    downOn({3, 6});
    EXPECT_TRUE(effects("g_flash_").empty());
    EXPECT_TRUE(effects("g_bomb_f").empty());
    EXPECT_EQ(game->getm_gameScore(), 0);
    for (int c = 0; c < 8; ++c) EXPECT_NE(at({c, 6}), nullptr);
}

TEST_F(PropsTest, BoardMoveDropsEachBlockOverAGapByOneRowInOnePass) {
    // Column 2 has a gap at row 4, blocks at 5 to 7 and nothing higher, so row 7 must end empty.
    // Column 5 has gaps at 3 and 4: its block from row 5 reaches row 4, and row 3 stays open.
    clear({{2, 4}, {2, 8}, {2, 9}, {2, 10}, {2, 11}, {2, 12}, {5, 3}, {5, 4}});
    Tesk* column2[] = {at({2, 5}), at({2, 6}), at({2, 7})};
    Tesk* column5 = at({5, 5});
    Tesk* steady = at({0, 9});
    const float y5 = at({2, 5})->getPosition().y;
    const int before = stock(kPropBoardMove);

    arm(kPropBoardMove);
    // The map and the block's own cell must agree, and no frame has run yet, so both change within
    // the arming call.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(at({2, 4 + i}), column2[i]) << i;
        EXPECT_EQ(column2[i]->getMapPos(), (Cell{2, 4 + i}));
    }
    EXPECT_EQ(at({2, 7}), nullptr);
    EXPECT_EQ(at({5, 4}), column5);  // only one row per pass
    EXPECT_EQ(at({5, 3}), nullptr);
    EXPECT_EQ(at({0, 9}), steady);
    EXPECT_EQ(game->getPropId(), -1);
    EXPECT_EQ(stock(kPropBoardMove), before - 1);
    EXPECT_EQ(game->getm_gameScore(), 0);
    EXPECT_EQ(played("line.ogg"), 0);

    seconds(0.35);  // the pulse starts 0.2 s after the move
    EXPECT_GT(board->getScale(), 1.0f);
    seconds(0.2);
    EXPECT_NEAR(column2[0]->getPosition().y, y5 - 80, 1e-3);
    EXPECT_EQ(steady->getPosition().y, 80 * 9 + kBase);
}

TEST_F(PropsTest, BoardMoveWithoutGapsDoesNotPulse) {
    arm(kPropBoardMove);
    seconds(0.5);
    EXPECT_FLOAT_EQ(board->getScale(), 1.0f);
}

// --- the draws ---

struct ShapeDraw {
    int level;
    uint32_t draw;
    int kind;
};

// GoogleTest prints a failing case's parameter with this; it must stay in the type's namespace to
// be found.
std::ostream& operator<<(std::ostream& os, const ShapeDraw& d) {
    return os << "level " << d.level << ", draw " << d.draw << " -> kind " << d.kind;
}

class ShapeDrawTest : public BoardTest, public ::testing::WithParamInterface<ShapeDraw> {};

TEST_P(ShapeDrawTest, KindComesFromTheLevelsRowOfThresholds) {
    startBoard(GetParam().level);
    nextDrawIs(GetParam().draw);
    EXPECT_EQ(board->createELSTYPE_byLv(), GetParam().kind);
}

// The cases sit on both sides of thresholds: at level 0 a draw of 39 gives kind 0 and 40 gives
// kind 1. Draws above 99 wrap round, so at level 9 a draw of 99 gives kind 6 but 100 gives kind 0.
INSTANTIATE_TEST_SUITE_P(Board, ShapeDrawTest,
                         ::testing::Values(ShapeDraw{0, 0, 0}, ShapeDraw{0, 39, 0}, ShapeDraw{0, 40, 1},
                                           ShapeDraw{0, 59, 2}, ShapeDraw{0, 74, 5}, ShapeDraw{0, 75, 6},
                                           ShapeDraw{0, 199, 6}, ShapeDraw{1, 64, 2}, ShapeDraw{3, 86, 5},
                                           ShapeDraw{5, 34, 1}, ShapeDraw{6, 9, 0}, ShapeDraw{6, 10, 1},
                                           ShapeDraw{9, 94, 5}, ShapeDraw{9, 95, 6}, ShapeDraw{9, 99, 6},
                                           ShapeDraw{9, 100, 0}));

struct ItemDraw {
    int level;
    int first;   // percent of the first draw
    int second;  // percent of the second, or -1 for the largest draw (100)
    int item;
};

std::ostream& operator<<(std::ostream& os, const ItemDraw& d) {
    return os << "level " << d.level << ", percents " << d.first << " then " << d.second << " -> item " << d.item;
}

class ItemDrawTest : public BoardTest, public ::testing::WithParamInterface<ItemDraw> {};

TEST_P(ItemDrawTest, ItemComesFromTwoPercentDraws) {
    const ItemDraw& d = GetParam();
    startBoard(d.level);
    const uint32_t second = d.second < 0 ? kLargestDraw : drawForPercent(d.second);
    // The first draw need only fall on the wanted percent; the second is an exact number, so the
    // last check can recognise it.
    ASSERT_TRUE(nextDrawsAre([&](uint32_t r) { return percentOf(r) == d.first; }, second));
    EXPECT_EQ(board->getRandomItemId(), d.item);
    // No item takes one draw, so the second one is still to come.
    EXPECT_EQ(lrand48() == second, d.item == -1);
}

// The first percent decides whether there is an item, and its limit falls with the level: 7 still
// gives one at level 0, 5 at level 2, 1 at level 9. The second picks which: 39 gives item 1, 40
// item 2. The largest draw, 100 percent, lies past the last range and gives item 0.
INSTANTIATE_TEST_SUITE_P(Board, ItemDrawTest,
                         ::testing::Values(ItemDraw{0, 8, 0, -1}, ItemDraw{0, 7, 0, 0}, ItemDraw{0, 0, 39, 1},
                                           ItemDraw{0, 7, 40, 2}, ItemDraw{0, 3, 79, 3}, ItemDraw{0, 3, 80, 4},
                                           ItemDraw{0, 3, 99, 4}, ItemDraw{0, 3, -1, 0}, ItemDraw{2, 5, 10, 0},
                                           ItemDraw{2, 6, 10, -1}, ItemDraw{9, 1, 50, 2}, ItemDraw{9, 2, 50, -1}));

}  // namespace
