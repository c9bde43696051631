// What a player sees and hears of the goal, the danger and each touch: the
// HUD's goal meter, the limit line and its warning, the shake where the
// target does not fit, the new target's pop, the hint, the result board's
// words, the jingles and the clicks. Read from tree dumps and the recording
// audio backend.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "CountingLayer.h"
#include "DangerWarning.h"
#include "GoalMeter.h"
#include "MainMenuScene.h"
#include "MenuItemFactory.h"
#include "PanelLayer.h"
#include "PersonalAudioEngine.h"
#include "engine/core/TreeDump.h"
#include "engine/ui/Labels.h"
#include "engine/ui/Menu.h"

using namespace eng;
using namespace board_test;

namespace {

// Adds the reads these tests share: text looked up in the tree dump, the goal meter's pieces and
// bar, and the danger warning. They go through the fixture's `game` and `board`, so a test that
// calls startLevel itself must set `game` again before using them.
class FeedbackTest : public BoardTest {
protected:
    void TearDown() override {
        // The hook is static, so one left in place would still be called by the menus of later
        // tests in the same process.
        Menu::setActivationHook(nullptr);
        BoardTest::TearDown();
    }

    // The scene's tree shows a label with exactly this text.
    bool shows(const std::string& text) const {
        // The closing quote makes the match whole: looking for "Score 100" does not find a label
        // reading "Score 100 — 60 to go". The text must be spelled as the dump writes it.
        return dumpTree(*scene()).find("\"text\": \"" + text + "\"") != std::string::npos;
    }
    std::string goalWords() const { return game->getPanelLayer()->getGoalMeter()->shownWords(); }
    // The line's pieces (words and numbers) with something to show, in place
    // order: each starts where the one before ends, the whole centred over the bar.
    void expectGoalLineLaidEndToEnd() const {
        GoalMeter* meter = game->getPanelLayer()->getGoalMeter();
        std::vector<Node*> pieces;
        for (Node* child : meter->getChildren()) {
            const bool label = dynamic_cast<TextLabel*>(child) || dynamic_cast<CharMapLabel*>(child);
            if (label && child->getContentSize().width > 0) pieces.push_back(child);
        }
        ASSERT_FALSE(pieces.empty());
        // Children need not be stored in the order they stand in, so they are sorted from left to
        // right before the walk below.
        std::sort(pieces.begin(), pieces.end(),
                  [](Node* a, Node* b) { return a->getPosition().x < b->getPosition().x; });
        float x = pieces.front()->getPosition().x;
        for (Node* piece : pieces) {
            EXPECT_FLOAT_EQ(piece->getPosition().x, x);
            EXPECT_FLOAT_EQ(piece->getPosition().y, pieces.front()->getPosition().y);
            // After each piece x is where the next one must start, and after the last it is the
            // right end of the line. The scaled width counts, not the plain content width.
            x += piece->getContentSize().width * piece->getScaleX();
        }
        // Left end plus right end equals the bar's width just when both margins are equal: on a
        // bar 300 wide, a line from 40 to 260 gives 40 + 260 = 300.
        EXPECT_NEAR(pieces.front()->getPosition().x + x, GoalMeter::kBarWidth, 0.01f) << "centred";
    }
    float barWidth() const { return game->getPanelLayer()->getGoalMeter()->getBar()->getContentSize().width; }
    DangerWarning* danger() const { return board->getDangerWarning(); }

    // Only row 0 and these cells hold blocks, laid out on their cells.
    void keepOnly(const std::vector<Cell>& cells) {
        // Clears rows 1 to 12 and then adds fresh blocks, so Tesk pointers taken before this call
        // no longer stand for the cells they came from. Cell {3, 5} lands at x 240, y 400 + kBase.
        clearRows(1, 12);
        for (Cell cell : cells) board->addTesk(0, cell, Vec2(80.0f * cell.column, 80.0f * cell.row + kBase));
    }
};

// --- the goal in view ---

TEST_F(FeedbackTest, TheHudSaysTheGoalOfEachModeAndWhatIsLeft) {
    // The first number of a row is the time in seconds, the second the score to reach. Ticks fall
    // at 1, 2 and 3 s and the first one still shows the full time, so after three ticks 30 reads
    // 0:28 and 20 reads 0:18.
    const struct {
        const char* row;
        int score;  // scored before the third tick
        const char* atStart;
        const char* afterThreeTicks;
    } cases[] = {
        {"30,0,0", 0, "Survive 0:30 — 0:30 to go", "Survive 0:30 — 0:28 to go"},
        {"0,100,0", 40, "Score 100 — 100 to go", "Score 100 — 60 to go"},
        {"20,60,0", 40, "Score 60 — 60 to go, 0:20 left", "Score 60 — 20 to go, 0:18 left"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        useLevelTable(testing_support::levelTable({c.row}));
        startLevel(0);
        game = gameScene();
        EXPECT_TRUE(shows(c.atStart)) << goalWords();
        // Two ticks have passed here; the score is added between the second and the third, and the
        // 0.6 s that follow take the clock to 3.1 s.
        seconds(2.5);
        game->addScore(c.score);
        seconds(0.6);
        EXPECT_TRUE(shows(c.afterThreeTicks)) << goalWords();
        expectGoalLineLaidEndToEnd();
        // Each case is part of the way by now, in time or with 40 points of 100 or 60, so the bar
        // may be neither empty nor full.
        EXPECT_GT(barWidth(), 0.0f);
        EXPECT_LT(barWidth(), GoalMeter::kBarWidth);
    }
}

TEST_F(FeedbackTest, AScoreGoalShowsMetTheMomentItIsReachedBeforeTheTickWinsIt) {
    useLevelTable(testing_support::levelTable({"0,100,0"}));
    startLevel(0);
    game = gameScene();
    seconds(1.2);
    // No frame runs between this call and the checks, so the meter has to follow the score by
    // itself while the win and the score label wait for the next tick at 2 s.
    game->addScore(100);
    EXPECT_TRUE(shows("Score 100 — goal met!")) << goalWords();
    EXPECT_EQ(barWidth(), GoalMeter::kBarWidth);
    EXPECT_FALSE(game->getGameIsDone()) << "the win itself still waits for the tick";
    EXPECT_EQ(game->getPanelLayer()->getScoreLabel()->getString(), "0") << "the score label keeps its tick";
}

TEST_F(FeedbackTest, ACountdownGoalReachedTooLateIsNeverShownAsMet) {
    useLevelTable(testing_support::levelTable({"3,40,0"}));
    startLevel(0);
    game = gameScene();
    seconds(3.1);  // ticks show 3, 2, 1: the clock is now 0, the next tick loses
    game->addScore(40);
    EXPECT_TRUE(shows("Score 40 — 0 to go, 0:01 left")) << goalWords();
    // Takes the clock to 4.1 s, past the fourth tick. That tick ends the level as lost although
    // the 40 points are there.
    seconds(1.0);
    EXPECT_TRUE(game->getGameIsDone());
    EXPECT_FALSE(game->isGoalMet());
}

TEST_F(FeedbackTest, ASurviveGoalIsMetOnTheTickThatWins) {
    useLevelTable(testing_support::levelTable({"2,0,0"}));
    startLevel(0);
    game = gameScene();
    // Two ticks so far, which showed 0:00 and 0:01, so a goal of 2 seconds is won on the third
    // tick, at 3 s.
    seconds(2.1);
    EXPECT_FALSE(game->isGoalMet());
    seconds(1.0);  // the tick that shows 0:02 wins
    EXPECT_TRUE(shows("Survived 0:02 — goal met!")) << goalWords();
}

// --- danger at the top ---

TEST_F(FeedbackTest, TheLimitLineIsAlwaysDrawnAndTheWarningComesAndGoesWithTheHighestBlock) {
    startBoard();
    layOut(kBase);  // row 12 at 800: within a row of the limit
    ASSERT_NE(danger(), nullptr);
    EXPECT_EQ(danger()->getLine()->getPosition().y, DangerWarning::kLineY);
    frames(1);
    EXPECT_TRUE(danger()->isWarning());
    EXPECT_TRUE(danger()->getGlow()->isVisible());
    seconds(2.0);
    const int beats = played(kSoundDanger);
    EXPECT_GE(beats, 2) << "a beat every " << DangerWarning::kBeatSeconds << " s";
    const uint8_t first = danger()->getGlow()->getOpacity();
    frames(12);
    EXPECT_NE(danger()->getGlow()->getOpacity(), first) << "it pulses";

    // Counted again because the 12 frames above may have played another beat since `beats` was
    // read.
    const int beatsBeforeTheEnd = played(kSoundDanger);
    clearRows(11, 12);  // the highest block is now at 640
    frames(1);
    EXPECT_FALSE(danger()->isWarning());
    EXPECT_FALSE(danger()->getGlow()->isVisible());
    seconds(2.0);
    EXPECT_EQ(played(kSoundDanger), beatsBeforeTheEnd) << "silent once the danger is over";
    EXPECT_TRUE(danger()->getLine()->isVisible());
}

// Closeness is 0 up to a height of 780, 1 from 880 on, and linear between: 805 gives (805 - 780) /
// 100 = 0.25 and 830 gives 0.5. The time between beats runs from kBeatSeconds at 0 down to
// kFastestBeatSeconds at 1.
TEST(DangerMeter, FillsFromTheLineToTheLimitAndTheBeatQuickensOnTheWay) {
    const struct {
        float highestY;
        float closeness;
    } cases[] = {{600, 0}, {780, 0}, {805, 0.25f}, {830, 0.5f}, {880, 1}, {900, 1}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(DangerWarning::closeness(c.highestY), c.closeness) << c.highestY;
    EXPECT_FLOAT_EQ(DangerWarning::beatSeconds(0), DangerWarning::kBeatSeconds);
    EXPECT_FLOAT_EQ(DangerWarning::beatSeconds(1), DangerWarning::kFastestBeatSeconds);
    EXPECT_LT(DangerWarning::beatSeconds(0.6f), DangerWarning::beatSeconds(0.3f));
}

TEST_F(FeedbackTest, TheMeterByTheLineGrowsAsTheTopRowSlidesUnderTheBarAndIsFullAtTheLoss) {
    startBoard(0, "2.0");
    layOut(kBase);  // row 12 at 800, rising 0.6 a frame
    frames(1);
    const float first = danger()->getMeter()->getContentSize().width;
    // closeness(800) is 0.2, so the width is about 128 of 640. One frame lifts the row to 800.6,
    // which gives 131.84, and the tolerance of 5 covers the difference.
    EXPECT_NEAR(first, 640 * DangerWarning::closeness(800), 5.0f);  // a frame of rise past 800
    // The board rises on its own: the meter never stands still until the end.
    float last = first;
    // Ten frames lift the row by 6, so the way from 800 to 880 takes about 14 steps. The limit of
    // 100 only stops the loop if the level should never end.
    for (int step = 0; step < 100 && !game->getGameIsDone(); ++step) {
        frames(10);
        const float now = danger()->getMeter()->getContentSize().width;
        // Asked again after the frames have run: the step in which the level ends need not widen
        // the meter, so growth is demanded only while play goes on.
        if (!game->getGameIsDone()) {
            EXPECT_GT(now, last);
        }
        last = now;
    }
    EXPECT_EQ(last, 640.0f) << "full when the level is lost";
}

TEST_F(FeedbackTest, TheWarningEndsWithTheLevel) {
    startBoard();
    layOut(kBase);
    frames(1);
    ASSERT_TRUE(danger()->isWarning());
    game->gameOver();
    // No frame passes after gameOver(), so the call itself has to end the warning rather than a
    // later update.
    EXPECT_FALSE(danger()->isWarning());
    const int beats = played(kSoundDanger);
    seconds(1.0);
    EXPECT_EQ(played(kSoundDanger), beats);
}

TEST_F(FeedbackTest, AScoreLabelByASideOfTheScreenRisesIntoFullView) {
    startBoard();
    for (float x : {0.0f, 240.0f, 480.0f, 560.0f}) {
        SCOPED_TRACE(x);
        board->scoreAnim(Vec2(x, 300));
        Node* label = nullptr;
        // Labels from earlier positions may still be on the board, so the loop does not stop at
        // the first match but keeps the last one.
        for (Node* child : board->getChildren()) {
            if (dynamic_cast<CharMapLabel*>(child)) label = child;
        }
        ASSERT_NE(label, nullptr);
        // Long enough for the whole rise from 300 to 380; the box is measured where the label ends
        // up, at least 16 inside either edge of the 640 wide screen.
        seconds(0.5);
        const Rect box = label->worldBox();
        EXPECT_GE(box.minX(), 16.0f);
        EXPECT_LE(box.maxX(), 640.0f - 16.0f);
        EXPECT_EQ(label->getPosition().y, 380.0f) << "and still rises its 80";
        if (x == 240.0f) {
            EXPECT_EQ(label->getPosition().x, 240.0f) << "one that fits goes straight up";
        }
    }
}

// --- every touch answered ---

TEST_F(FeedbackTest, ATouchWhereTheTargetDoesNotFitShakesThatBlockWithASoftSound) {
    startBoard();
    layOut();
    stripItems();
    board->setTargetKind(kShapeSquare);  // square
    // Three quarters of a square: with {4, 5} missing, no group of four can include the touched
    // block.
    keepOnly({{3, 5}, {3, 6}, {4, 6}});
    Tesk* lonely = at({3, 5});
    downOn({3, 5});
    EXPECT_TRUE(board->getCandidates().empty());
    EXPECT_EQ(played(kSoundNoFit), 1);
    // The shake is read while it still runs. Column 3 stands at x = 3 * 80 = 240, the value the
    // block must return to exactly, or it would stay out of line with its column.
    frames(3);
    EXPECT_NE(lonely->getPosition().x, 240.0f) << "it shakes";
    EXPECT_GE(std::abs(lonely->getPosition().x - 240.0f), 10.0f) << "hard enough to be seen";
    EXPECT_NE(lonely->getColor(), Color3(255, 255, 255)) << "and flushes";
    seconds(0.5);
    EXPECT_EQ(lonely->getPosition().x, 240.0f) << "and comes back to its column exactly";
    EXPECT_EQ(lonely->getColor(), Color3(255, 255, 255));
    EXPECT_EQ(lonely->getPosition().y, 5 * 80.0f + kBase) << "without moving up or down";
    upOn({3, 5});

    // {4, 5} completes the square, so the same touch now finds all four. `lonely` belongs to the
    // blocks cleared here and must not be read any more.
    keepOnly({{3, 5}, {3, 6}, {4, 6}, {4, 5}});
    downOn({3, 5});
    EXPECT_EQ(board->getCandidates().size(), 4u);
    EXPECT_EQ(played(kSoundNoFit), 1) << "a fitting touch is answered by its tips";
    upOn({3, 5});
}

TEST_F(FeedbackTest, TheNextTargetArrivesWithAPopAndASound) {
    startBoard();
    layOut();
    stripItems();
    frames(1);
    board->setTargetKind(kShapeSquare);
    keepOnly({{3, 5}, {3, 6}, {4, 6}, {4, 5}});
    // Starting the board and setting the target may have made this sound already, so only the
    // difference counts.
    const int before = played(kSoundNewShape);
    downOn({3, 5});
    upOn({3, 5});
    EXPECT_EQ(played(kSoundNewShape), before + 1);
    Sprite* target = board->getTargetPicture();
    ASSERT_NE(target, nullptr);
    // The new target starts below full size in the same frame as the match and must have grown to
    // exactly 1 after 0.3 s.
    EXPECT_LT(target->getScaleX(), 1.0f);
    seconds(0.3);
    EXPECT_EQ(target->getScaleX(), 1.0f);
}

// --- the hint ---

TEST_F(FeedbackTest, TheHintShowsAGroupWhereTheTargetFitsAfterTheIdleTimeAndGoesWithTheNextMatch) {
    // Levels count from 0, so the table needs ten rows for level 9. Each case looks 0.2 s before
    // the idle time and 0.1 s after it: with 1.5 s there is nothing at 1.3 s and a hint at 1.6 s.
    // The 600 s goal keeps the level from ending meanwhile.
    const struct {
        int level;
        double idleSeconds;
    } cases[] = {{1, 1.5}, {2, 1.5}, {3, 8.0}, {9, 8.0}};  // the first level leads at once (below)
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        useLevelTable(testing_support::levelTable(std::vector<std::string>(10, "600,0,0")));
        startLevel(c.level);
        game = gameScene();
        board = game->getTeskLayer();
        layOut();
        stripItems();
        board->setTargetKind(kShapeSquare);
        // Cells in columns 2 and 3, rows 5 and 6 form the one square; {6, 8} stands alone and must
        // stay out of the hint.
        keepOnly({{2, 5}, {3, 5}, {2, 6}, {3, 6}, {6, 8}});

        seconds(c.idleSeconds - 0.2);
        EXPECT_TRUE(board->getHints().empty()) << "not before the idle time";
        seconds(0.3);
        ASSERT_EQ(board->getHints().size(), 4u);
        const std::vector<Cell> hinted = cellsOf(board->getHintGroup());
        // The order matters too: the group runs round the square from its upper left block, and
        // the hint pictures follow the same order.
        EXPECT_EQ(hinted, (std::vector<Cell>{{2, 6}, {3, 6}, {3, 5}, {2, 5}}));
        EXPECT_EQ(board->getTips().size(), 0u) << "it never touches for the player";
        EXPECT_EQ(game->getm_gameScore(), 0);
        EXPECT_EQ(board->getHints()[0]->getPosition(), at({2, 6})->getPosition());

        downOn({2, 6});
        EXPECT_EQ(cellsOf(board->getCandidates()), hinted) << "touching it takes that very group";
        upOn({2, 6});
        EXPECT_TRUE(board->getHints().empty()) << "gone with the match";
        EXPECT_EQ(game->getm_gameScore(), 20);
    }
}

TEST_F(FeedbackTest, OnTheFirstLevelTheHintShowsAtOnceForTheFirstTwoMatches) {
    startBoard(0);
    layOut();
    stripItems();
    board->setTargetKind(kShapeSquare);
    // Full rows: a square fits after every match and no row closes.
    std::vector<Cell> full;
    // Rows 1 to 6 hold a block in every column, so each match of four leaves other squares to hint
    // at.
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c < TeskLayer::kColumns; ++c) full.push_back({c, r});
    }
    keepOnly(full);
    for (int match = 0; match < 2; ++match) {
        SCOPED_TRACE(match);
        frames(2);
        ASSERT_EQ(board->getHints().size(), 4u) << "no wait while the first level leads";
        const Cell first = cellsOf(board->getHintGroup())[0];
        downOn(first);
        upOn(first);
        EXPECT_EQ(game->getm_gameScore(), 20 * (match + 1));
        board->setTargetKind(kShapeSquare);  // the match drew a new target
    }
    frames(2);
    EXPECT_TRUE(board->getHints().empty()) << "after two matches the usual wait";
    // The first level now waits 1.5 s like levels 1 and 2: nothing after about 1.3 s, the hint
    // after about 1.6 s. The two matches restarted the idle time, so the wait counts from the last
    // one.
    seconds(1.3);
    EXPECT_TRUE(board->getHints().empty());
    seconds(0.3);
    EXPECT_EQ(board->getHints().size(), 4u);
}

TEST_F(FeedbackTest, AHintWhoseBlocksAreGoneIsTakenAway) {
    startBoard();
    layOut();
    stripItems();
    board->setTargetKind(kShapeSquare);
    keepOnly({{2, 5}, {3, 5}, {2, 6}, {3, 6}});
    seconds(2.0);
    ASSERT_EQ(board->getHints().size(), 4u);
    // Takes one of the four hinted blocks. The three left cannot form a square, so no other hint
    // can take the old one's place.
    board->clearCell(3, 6);
    frames(1);
    EXPECT_TRUE(board->getHints().empty());
}

TEST_F(FeedbackTest, AHintTakenAwayComesBackOnTheNextFitAndPulsesAgain) {
    startBoard();
    layOut();
    stripItems();
    board->setTargetKind(kShapeSquare);
    keepOnly({{2, 5}, {3, 5}, {2, 6}, {3, 6}});
    seconds(2.0);
    ASSERT_EQ(board->getHints().size(), 4u);
    // The old square is gone and a new one stands elsewhere. The hint must move there within one
    // frame, without a second idle wait.
    keepOnly({{5, 3}, {6, 3}, {5, 4}, {6, 4}});
    frames(1);
    ASSERT_EQ(board->getHints().size(), 4u);
    EXPECT_EQ(cellsOf(board->getHintGroup()), (std::vector<Cell>{{5, 4}, {6, 4}, {6, 3}, {5, 3}}));
    const uint8_t shownAt = board->getHints()[0]->getOpacity();
    seconds(0.3);
    for (std::size_t i = 0; i < 4; ++i) {
        Sprite* glow = board->getHints()[i];
        EXPECT_EQ(glow->getParent(), board);
        EXPECT_EQ(glow->getPosition(), board->getHintGroup()[i]->getPosition());
        // Each glow has to brighten by more than 40 from its first frame, which fails if the pulse
        // went on from where the old hint left it. The sum is an int, so it cannot wrap at 255.
        EXPECT_GT(glow->getOpacity(), shownAt + 40) << "glow " << i << " pulses from dim again";
    }
}

// --- the end of a level ---

TEST_F(FeedbackTest, TheResultBoardSaysTheOutcomeAndTheGoalAndEachEndHasItsJingle) {
    // startLevel(1) picks the second row, which the player knows as level 2. After 3.1 s the third
    // tick has shown 0:02, the time a lost survive level reports; a won one shows its full 0:50,
    // however early the win is forced.
    const struct {
        const char* row;
        int score;
        bool win;
        const char* words;
        const char* jingle;
    } cases[] = {
        {"0,380,0", 420, true, "Level 2 cleared — 420 / 380", kSoundWin},
        {"0,380,0", 220, false, "Level 2 failed — 220 / 380", kSoundLoss},
        {"50,0,0", 0, false, "Level 2 failed — 0:02 / 0:50", kSoundLoss},
        {"50,0,0", 0, true, "Level 2 cleared — 0:50 / 0:50", kSoundWin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        useLevelTable(testing_support::levelTable({"30,0,0", c.row}));
        startLevel(1);
        game = gameScene();
        seconds(3.1);
        // The score is set directly and the end is called by hand, so neither has to wait for a
        // tick.
        game->setm_gameScore(c.score);
        const int jingles = played(c.jingle);
        if (c.win) {
            game->gameWin();
        } else {
            game->gameOver();
        }
        EXPECT_EQ(played(c.jingle), jingles + 1);
        seconds(3.5);  // the banner, then the board's pop-in
        ASSERT_NE(game->getCountingLayer(), nullptr);
        EXPECT_TRUE(shows(c.words));
        // shows() matches a whole label, so this needs one that reads just "gold", present after a
        // win and absent after a loss.
        EXPECT_EQ(shows("gold"), c.win) << "the chest says what it gives";
    }
}

// --- clicks ---

TEST_F(FeedbackTest, MenuButtonsAndCheckBoxesClickButDisabledOnesDoNot) {
    MenuItemFactory::installClickSound();
    useLevelTable(testing_support::levelTable({"30,0,1.0"}));
    startLevel(0);
    game = gameScene();
    const int before = played(kSoundClick);
    tap(600, 910);  // pause
    EXPECT_EQ(played(kSoundClick), before + 1);
    ASSERT_NE(game->getPauseLayer(), nullptr);

    useLevelTable(testing_support::levelTable({"20,60,1.0"}));  // countdown: the hourglass is disabled
    startLevel(0);
    // Counted afresh once the new level is up, so only the tap on the disabled item can change it.
    const int now = played(kSoundClick);
    tap(290, 50);
    EXPECT_EQ(played(kSoundClick), now);
}

}  // namespace
