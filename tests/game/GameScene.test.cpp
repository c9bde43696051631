/*
 * Plays whole levels on a test stage and reads the clock, score, banners and layers back from the
 * live scene. A level row holds time, score goal and speed: a time alone means survive, a score
 * alone means reach it, and both mean a countdown. Clock and score goals are judged on the
 * one-second tick, while gameOver() loses at once. After either ending a banner falls, then the
 * board and HUD are removed and the result screen comes up, so a board or panel pointer taken
 * earlier must not be used past that point.
 */
#include "GameScene.h"

#include <gtest/gtest.h>

#include "CloudLayer.h"
#include "CountingLayer.h"
#include "GameData.h"
#include "MapLayer.h"
#include "PanelLayer.h"
#include "PauseLayer.h"
#include "ReadyLayer.h"
#include "Tesk.h"
#include "TeskLayer.h"
#include "engine/Engine.h"
#include "engine/data/SettingsStore.h"
#include "support/GameStage.h"

using namespace eng;
using testing_support::findAll;
using testing_support::findNode;
using testing_support::findPicture;
using testing_support::levelTable;

namespace {

// The helpers fetch the board and HUD from the current scene on every call instead of keeping
// pointers, because both layers are removed when a level ends.
class GameSceneTest : public testing_support::GameStage {
protected:
    // The table goes in before the level starts, since the level takes its goals from its row. The
    // level counts from 0, so 1 plays the second row.
    GameScene* start(const std::vector<std::string>& rows, int level = 0) {
        useLevelTable(levelTable(rows));
        return startLevel(level);
    }

    // Steps frames up to and including the next one-second tick of a running level.
    void tick() {
        // The scene pointer is held across the frames, so the scene must not be replaced while
        // this runs. Any change of the clock ends the wait, which makes it work for clocks that
        // count up or down.
        GameScene* g = gameScene();
        const int clock = g->getm_gameTime();
        // A second is 60 frames, so a tick is due by then whatever the phase; one spare frame
        // allows for it falling just late.
        for (int i = 0; i < 61; ++i) {
            frames(1);
            if (g->getm_gameTime() != clock) return;
        }
        // FAIL() leaves only this helper; the calling test carries on with its next line.
        FAIL() << "no tick within a second";
    }

    // Gives an empty string once the HUD is gone, so a check against a time then fails instead of
    // crashing.
    std::string hudTime() const {
        PanelLayer* panel = gameScene()->getPanelLayer();
        return panel ? panel->getTimeLabel()->getString() : "";
    }

    int resultScreens() const {
        // Counts instead of stopping at the first match, so a level that ended twice would show up
        // as 2.
        return static_cast<int>(
            findAll(scene(), [](Node* n) { return dynamic_cast<CountingLayer*>(n) != nullptr; }).size());
    }

    bool showsPicture(const std::string& name) const { return findPicture(scene(), name) != nullptr; }

    bool timeWarningShown() const {
        TeskLayer* board = gameScene()->getTeskLayer();
        return board && findNode(board, [](Node* n) {
                   auto* s = dynamic_cast<Sprite*>(n);
                   // rfind with position 0 can match only at the start of the name, so this is a
                   // prefix test and any picture of the warning counts, whatever follows the
                   // prefix.
                   return s && s->getPictureName().rfind("g_timeup_", 0) == 0;
               });
    }

    // Needs a live board, unlike the two helpers above. getTesk takes the column first and gives
    // null for an empty cell.
    int blockCount() const {
        TeskLayer* board = gameScene()->getTeskLayer();
        int n = 0;
        for (int r = 0; r < TeskLayer::kRows; ++r)
            for (int c = 0; c < TeskLayer::kColumns; ++c) n += board->getTesk(c, r) ? 1 : 0;
        return n;
    }
};

TEST_F(GameSceneTest, SurviveLevelShowsTheClockAndIsWonOnTheTickThatShowsTheTarget) {
    GameScene* g = start({"3,0,0.1"});
    EXPECT_EQ(GameScene::getGameMode(), kGameModeTime);
    EXPECT_EQ(hudTime(), "0:00");
    std::vector<std::string> shown;
    // A target of 3 takes four ticks, because the HUD is written from the clock's value before the
    // tick moves it: the first tick still shows 0:00, and the fourth shows 0:03 and wins.
    for (int i = 0; i < 4; ++i) {
        tick();
        shown.push_back(hudTime());
        EXPECT_EQ(g->getGameIsDone(), i == 3) << "tick " << i + 1;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0:00", "0:01", "0:02", "0:03"}));
    EXPECT_TRUE(showsPicture("g_pass.png"));
    EXPECT_FALSE(showsPicture("g_over.png"));
}

// The clock once read "00:00" on the first frame, ran into the score's tray
// and then jumped to "0:00": it shows the first tick's text from the start.
TEST_F(GameSceneTest, TheClockShowsTheFirstTicksTextFromTheFirstFrame) {
    // One row for each mode: survive, countdown and score. The 75 also puts more than a minute on
    // the countdown clock.
    for (const char* row : {"30,0,0.1", "75,300,0.1", "0,40,0.1"}) {
        SCOPED_TRACE(row);
        GameScene* g = start({row});
        const std::string first = hudTime();
        tick();
        EXPECT_EQ(first, hudTime());
        // The score label is read too, so that a clock text ending up in the wrong label would be
        // noticed.
        EXPECT_EQ(g->getPanelLayer()->getScoreLabel()->getString(), "0");
    }
}

TEST_F(GameSceneTest, ScoreLevelIsWonOnTheTickAfterTheGoalIsReached) {
    GameScene* g = start({"0,40,0.1"});
    EXPECT_EQ(GameScene::getGameMode(), kGameModeScore);
    // This tick passes with no score, so a score level must not be won merely because its row's
    // time is 0.
    tick();
    g->addScore(20);
    tick();
    EXPECT_FALSE(g->getGameIsDone());
    // The second 20 makes up the goal of 40, but addScore only adds; the comparison is left to the
    // next tick.
    g->addScore(20);
    EXPECT_FALSE(g->getGameIsDone()) << "the win waits for the tick";
    tick();
    EXPECT_TRUE(g->getGameIsDone());
    EXPECT_TRUE(showsPicture("g_pass.png"));
}

TEST_F(GameSceneTest, CountdownWarnsAtFiveAndIsLostWhenTheClockDropsBelowZero) {
    GameScene* g = start({"8,1000,0.1"});
    EXPECT_EQ(GameScene::getGameMode(), kGameModeTimeScore);
    EXPECT_EQ(g->getm_gameTime(), 8);
    std::vector<std::string> shown;
    // After tick n the clock stands at 8 - n. The warning therefore shows from tick 3 (clock 5) to
    // tick 8 (clock 0), and tick 9 takes the clock to -1 and loses. Nine ticks are needed because
    // the text 0:00 appears only on that last one.
    for (int i = 0; i < 9; ++i) {
        tick();
        shown.push_back(hudTime());
        // The warning pulses from 5 down to 0; the GAME OVER banner then takes its place.
        EXPECT_EQ(timeWarningShown(), g->getm_gameTime() <= 5 && g->getm_gameTime() >= 0)
            << "clock " << g->getm_gameTime();
        EXPECT_EQ(g->getGameIsDone(), g->getm_gameTime() < 0) << "clock " << g->getm_gameTime();
    }
    EXPECT_EQ(shown.front(), "0:08");
    EXPECT_EQ(shown.back(), "0:00");
    EXPECT_EQ(g->getm_gameTime(), -1);
    EXPECT_TRUE(showsPicture("g_over.png"));
    // The lost board stands still and is tinted.
    TeskLayer* board = g->getTeskLayer();
    ASSERT_NE(board, nullptr);
    // A running board rises all the time, so an exactly equal height after some frames means it
    // has stopped. Ten frames are fewer than the 30 that pass between the banner's landing and the
    // board's removal, so the pointer is still good.
    const float y = board->getTesk(0, 5)->getPosition().y;
    frames(10);
    EXPECT_EQ(board->getTesk(0, 5)->getPosition().y, y);
    EXPECT_EQ(board->getTesk(0, 5)->getColor(), Color3(129, 134, 78));
}

// The boundary where two things fall on one tick: the clock goes from 6 to 5, which starts the
// warning, and the score already meets the goal, which wins. Neither may suppress the other.
TEST_F(GameSceneTest, CountdownGoalMetOnTheTickThatReachesFiveWinsAndWarns) {
    GameScene* g = start({"6,20,0.1"});
    g->addScore(20);
    tick();
    EXPECT_EQ(g->getm_gameTime(), 5);
    EXPECT_TRUE(g->getGameIsDone());
    EXPECT_TRUE(timeWarningShown());
    EXPECT_TRUE(showsPicture("g_pass.png"));
}

TEST_F(GameSceneTest, CountdownGoalMetAfterTheLastTickComesTooLate) {
    GameScene* g = start({"2,20,0.1"});
    tick();  // shows 2
    tick();  // shows 1, clock 0
    g->addScore(20);
    // Reaching the score does not help on the tick that takes the clock below zero: that tick is a
    // loss even though 20 of 20 points are there.
    tick();  // shows 0, clock -1: no win
    EXPECT_TRUE(g->getGameIsDone());
    EXPECT_TRUE(showsPicture("g_over.png"));
    EXPECT_FALSE(showsPicture("g_pass.png"));
}

TEST_F(GameSceneTest, TheClockStandsStillOutsidePlay) {
    // A survive row is used because its clock starts at 0, so any movement shows as a nonzero
    // value. A countdown row would already hold its start time on the ready board.
    useLevelTable(levelTable({"30,0,0.1"}));
    GameScene* g = showGameScene();
    seconds(3);
    EXPECT_EQ(g->getm_gameTime(), 0);
    showReadyBoard(0);
    // Fetched again, so that the checks below read the scene that now holds the ready board.
    g = gameScene();
    seconds(3);
    EXPECT_EQ(g->getm_gameTime(), 0);
    EXPECT_EQ(g->getPanelLayer(), nullptr);
}

TEST_F(GameSceneTest, ResultScreenComesAfterTheBannerHalfASecondLaterForALoss) {
    GameScene* g = start({"30,0,0.1"});
    // Forces the loss directly, so the timing below is counted from a known frame and not from a
    // tick.
    g->gameOver();
    int landed = 0;
    // Steps one frame at a time to find the exact frame of the landing. The cap of 300 frames,
    // five seconds, makes a banner that never lands fail the next check instead of looping
    // forever.
    while (showsPicture("g_over.png") && landed < 300) {
        frames(1);
        ++landed;
    }
    ASSERT_FALSE(showsPicture("g_over.png")) << "the banner lands";
    EXPECT_NE(g->getTeskLayer(), nullptr);
    // Exactly half a second (30 frames) after the frame the banner landed in.
    frames(29);
    EXPECT_EQ(resultScreens(), 0);
    frames(1);
    EXPECT_EQ(resultScreens(), 1);
    EXPECT_EQ(g->getTeskLayer(), nullptr);
    EXPECT_EQ(g->getPanelLayer(), nullptr);
    EXPECT_FALSE(showsPicture("g_over.png"));

    // A survive target of 1 is won on the second tick, the one that shows 0:01. For the win only
    // the outcome after two seconds is checked, not the exact delay.
    g = start({"1,0,0.1"});
    tick();
    tick();
    ASSERT_TRUE(g->getGameIsDone());
    seconds(2.0);
    frames(1);
    EXPECT_EQ(resultScreens(), 1);
    EXPECT_EQ(g->getTeskLayer(), nullptr);
}

// The board and the HUD go when the banner lands; a finger still down on
// the board then moves and lifts into nothing (the sanitizer build catches
// any use of the freed board), and the result screen works as usual.
TEST_F(GameSceneTest, AFingerHeldOnTheBoardAcrossTheEndOfTheLevelIsLetGo) {
    GameScene* g = start({"30,0,0.1"});
    seconds(2);
    g->getTeskLayer()->setTargetKind(kShapeSquare);  // square: fits anywhere on a full board
    const Vec2 onBlock = testing_support::centreOf(g->getTeskLayer()->getTesk(4, 10));
    down(onBlock.x, onBlock.y);
    // Without a held group the later move and lift would prove nothing, so the test stops here if
    // the press matched none.
    ASSERT_FALSE(g->getTeskLayer()->getCandidates().empty());
    g->gameOver();
    seconds(3);
    ASSERT_EQ(resultScreens(), 1);
    ASSERT_EQ(g->getTeskLayer(), nullptr);
    move(onBlock.x + 5, onBlock.y);
    up(onBlock.x + 5, onBlock.y);
    frames(1);
    // The group held at the end must not be scored by the late lift.
    EXPECT_EQ(g->getm_gameScore(), 0);
    tapOn(findPicture(scene(), "u_c_replay.png"));
    frames(1);
    EXPECT_NE(g->getReadyLayer(), nullptr);
}

TEST_F(GameSceneTest, WinThenBoardFullStartsNoSecondEnding) {
    GameScene* g = start({"1,0,0.1"});
    tick();
    tick();
    ASSERT_TRUE(g->getGameIsDone());
    // While the win banner falls, a top-row block passes the limit.
    TeskLayer* board = g->getTeskLayer();
    Tesk* top = board->getTesk(3, 12);
    ASSERT_NE(top, nullptr);
    // Lifts one block by hand instead of waiting for the board to rise that far. The block must
    // exist, hence the check before it.
    top->setPosition(top->getPosition().x, 900.0f);
    frames(2);
    EXPECT_FALSE(showsPicture("g_over.png"));
    // This is the same tint a lost board gets, so the full board was noticed and stopped, yet no
    // loss banner was started over the win.
    EXPECT_EQ(board->getTesk(0, 3)->getColor(), Color3(129, 134, 78)) << "the board stops";
    seconds(4);
    EXPECT_EQ(resultScreens(), 1);
    // The next button is offered after a win but not after a loss, so it tells which ending the
    // result screen belongs to.
    EXPECT_NE(findPicture(scene(), "u_c_next.png"), nullptr) << "the win stands";
}

TEST_F(GameSceneTest, PauseStopsClockRiseAndAnimationsAndResumeRestoresThem) {
    // Speed 1.0, ten times that of most rows here, makes the rise easy to measure.
    GameScene* g = start({"60,0,1.0"});
    seconds(2.2);
    // Drops the music calls made while the level started, so the counts below cover only the pause
    // and the resume.
    audio().clearCalls();
    PanelLayer* panel = g->getPanelLayer();
    tapOn(findPicture(panel, "g_u_pause.png"));
    ASSERT_NE(g->getPauseLayer(), nullptr);
    EXPECT_FALSE(g->getTeskLayer()->isVisible());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(audio().count("pauseMusic"), 1);
    TeskLayer* board = g->getTeskLayer();
    const int clock = g->getm_gameTime();
    const float y = board->getTesk(2, 6)->getPosition().y;
    // A running animation: the clouds drifting up behind the board.
    Node* cloud = findNode(g->getCloudLayer(), [](Node* n) { return n->numberOfRunningActions() > 0; });
    ASSERT_NE(cloud, nullptr);
    const Vec2 cloudAt = cloud->getPosition();
    seconds(3);
    EXPECT_EQ(g->getm_gameTime(), clock);
    EXPECT_EQ(board->getTesk(2, 6)->getPosition().y, y);
    EXPECT_EQ(cloud->getPosition(), cloudAt);

    tapOn(findPicture(g->getPauseLayer(), "u_p_resume.png"));
    frames(1);
    EXPECT_EQ(g->getPauseLayer(), nullptr);
    EXPECT_TRUE(board->isVisible());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(audio().count("resumeMusic"), 1);
    // Slightly more than one second, so at least one tick falls inside it wherever in the second
    // the pause came.
    seconds(1.1);
    EXPECT_NE(g->getm_gameTime(), clock);
    EXPECT_GT(board->getTesk(2, 6)->getPosition().y, y);
    EXPECT_GT(cloud->getPosition().y, cloudAt.y);
}

TEST_F(GameSceneTest, APausedBoardTakesNoTouches) {
    GameScene* g = start({"60,0,0.1"});
    seconds(2);
    TeskLayer* board = g->getTeskLayer();
    board->setTargetKind(kShapeSquare);  // square: fits anywhere on a full board
    tapOn(findPicture(g->getPanelLayer(), "g_u_pause.png"));
    // The block's position is read while the board is hidden, so the tap lands exactly where a
    // match would happen if the board still listened.
    const Vec2 onBlock = testing_support::centreOf(board->getTesk(4, 11));
    const int blocks = blockCount();
    tap(onBlock.x, onBlock.y);
    frames(1);
    EXPECT_EQ(blockCount(), blocks);
    EXPECT_EQ(g->getm_gameScore(), 0);
    EXPECT_TRUE(board->getCandidates().empty());

    tapOn(findPicture(g->getPauseLayer(), "u_p_resume.png"));
    frames(1);
    // The board rises again after the resume, so the centre is measured anew.
    const Vec2 again = testing_support::centreOf(board->getTesk(4, 11));
    tap(again.x, again.y);
    // The square is a group of four, so four cells empty and 20 points come in. Both are read
    // before another frame runs.
    EXPECT_EQ(blockCount(), blocks - 4);
    EXPECT_EQ(g->getm_gameScore(), 20);
}

// Hold a matched group, pause (button or back key), lift: nothing breaks,
// also when play resumed before the finger came up.
TEST_F(GameSceneTest, AGroupHeldWhilePausingDoesNotBreakWhenTheFingerLifts) {
    struct Case {
        const char* name;
        bool resumeBeforeLift;
    };
    // The two rounds differ only in when the finger lifts. In both, the pause must drop the held
    // group, so a lift after resuming finds nothing to clear.
    for (const Case& c : {Case{"lifted under the pause board", false}, Case{"lifted after resuming", true}}) {
        SCOPED_TRACE(c.name);
        GameScene* g = start({"60,0,0.1"});
        seconds(2);
        TeskLayer* board = g->getTeskLayer();
        board->setTargetKind(kShapeSquare);  // square: fits anywhere on a full board
        const Vec2 onBlock = testing_support::centreOf(board->getTesk(4, 11));
        const int blocks = blockCount();
        down(onBlock.x, onBlock.y);
        ASSERT_EQ(board->getCandidates().size(), 4u);
        // The back key works as a toggle here: the first press opens the pause board and the
        // second closes it, both without waiting for a frame.
        Director::shared().backKeyDispatcher().dispatchBack();
        ASSERT_NE(g->getPauseLayer(), nullptr);
        if (c.resumeBeforeLift) {
            Director::shared().backKeyDispatcher().dispatchBack();
            ASSERT_EQ(g->getPauseLayer(), nullptr);
        }
        up(onBlock.x, onBlock.y);
        frames(1);
        EXPECT_EQ(blockCount(), blocks);
        EXPECT_EQ(g->getm_gameScore(), 0);
        EXPECT_TRUE(board->getCandidates().empty()) << "the group's marks go";
    }
}

// Under the win or the loss banner a prop button takes nothing and arms nothing.
TEST_F(GameSceneTest, OnceTheLevelIsDecidedThePropButtonsDoNothing) {
    struct Case {
        const char* name;
        bool win;
    };
    for (const Case& c : {Case{"won", true}, Case{"lost", false}}) {
        SCOPED_TRACE(c.name);
        // Loads the counts anew so both rounds start alike; the checks below expect 10 of every
        // prop.
        GameData::shareGameData()->loadPropNum();
        GameScene* g = start({"2,0,0.1"});
        if (c.win) {
            // A target of 2 is won on the third tick, which shows 0:02.
            for (int i = 0; i < 3; ++i) tick();
            ASSERT_TRUE(showsPicture("g_pass.png"));
        } else {
            g->gameOver();
            ASSERT_TRUE(showsPicture("g_over.png"));
        }
        const int clock = g->getm_gameTime();
        PanelLayer* panel = g->getPanelLayer();
        ASSERT_NE(panel, nullptr);
        for (int id = 0; id < kPropKinds; ++id) {
            SCOPED_TRACE(id);
            tapOn(findPicture(panel, stringf("g_prop_%d.png", id)));
            EXPECT_EQ(GameData::shareGameData()->getPropNum(id), 10);
            EXPECT_EQ(panel->getPropLabel(id)->getString(), "10");
            // -1 means no prop is armed; pressing lightning in a running level makes this 0.
            EXPECT_EQ(g->getPropId(), -1);
            EXPECT_EQ(panel->getMarker(), nullptr);
        }
        EXPECT_EQ(g->getm_gameTime(), clock) << "no hourglass added time";
        // The default -1 comes back only if the key was never written, so no hourglass count was
        // saved either.
        EXPECT_EQ(SettingsStore::shared().getInt(GameData::propKey(kPropHourglass), -1), -1);
        seconds(3);  // on to the result screen before the next round
    }
}

TEST_F(GameSceneTest, ReplayKeepsTheLevelAndStartsItAgain) {
    // The two rows differ in mode, time and goal, so a replay that fell back to the first level
    // would fail the checks below.
    GameScene* g = start({"30,0,0.1", "8,100,0.1"}, 1);
    EXPECT_EQ(g->getCurStage(), 1);
    g->addScore(40);
    // Moves the clock off 8, so that reading 8 again after the replay proves a reset, as the score
    // going from 40 to 0 does.
    tick();
    g->gameOver();
    seconds(3);
    ASSERT_EQ(resultScreens(), 1);
    EXPECT_EQ(findPicture(scene(), "u_c_next.png"), nullptr) << "no next after a loss";
    tapOn(findPicture(scene(), "u_c_replay.png"));
    frames(1);
    EXPECT_EQ(resultScreens(), 0);
    ASSERT_NE(g->getReadyLayer(), nullptr);
    EXPECT_EQ(g->getCurStage(), 1);
    EXPECT_EQ(GameScene::getGameMode(), kGameModeTimeScore);
    EXPECT_EQ(g->getm_gameTime(), 8);
    EXPECT_EQ(g->getm_gameScore(), 0);
    EXPECT_EQ(g->getm_gameTargetScore(), 100);
    // The level counts as done while the ready board is up; only pressing play clears the flag.
    EXPECT_TRUE(g->getGameIsDone());
    tapPlay();
    EXPECT_NE(g->getTeskLayer(), nullptr);
    EXPECT_FALSE(g->getGameIsDone());
}

TEST_F(GameSceneTest, ALevelPastTheEndOfTheTablePlaysTheLastRow) {
    useLevelTable(levelTable({"30,0,0.1", "0,60,2.5"}));
    // Index 7 lies past a table of two rows, so the last one, index 1, supplies the mode, goal and
    // speed.
    GameScene* g = showReadyBoard(7);
    EXPECT_EQ(GameScene::getGameMode(), kGameModeScore);
    EXPECT_EQ(g->getm_gameTargetScore(), 60);
    EXPECT_FLOAT_EQ(g->getLevelSpeed(), 2.5f);
}

// A row with neither a time nor a score was won on its first tick; now it is
// refused with a line naming it and played as a one-minute survival.
TEST_F(GameSceneTest, ARowWithNoGoalIsPlayedAsAMinuteToSurvive) {
    // The level before leaves a countdown or a score goal behind. The refused row must set mode,
    // target and clock itself, and not keep any of these.
    for (const char* before : {"8,100,0.1", "0,40,0.1"}) {
        SCOPED_TRACE(before);
        useLevelTable(levelTable({before, "0,0,0.1"}));
        showReadyBoard(0);
        // Capture starts after the first level has loaded, so the log holds only what starting
        // level 1 writes.
        Log::startCapture();
        GameScene* g = startLevel(1);
        const std::string logged = Log::stopCapture();
        // Both numbers name the same row: the stage counts from 0 and the level id from 1.
        EXPECT_NE(logged.find("ERROR=================================GameScene::initLevelData-stage-1: level id 2 has "
                              "neither a time nor a score goal; played as survive 60 seconds"),
                  std::string::npos)
            << logged;
        EXPECT_EQ(GameScene::getGameMode(), kGameModeTime);
        EXPECT_EQ(g->getm_gameTargetTime(), 60);
        EXPECT_EQ(g->getm_gameTime(), 0);
        for (int i = 0; i < 3; ++i) tick();
        EXPECT_FALSE(g->getGameIsDone()) << "not won on its first ticks";
        EXPECT_FALSE(showsPicture("g_pass.png"));
    }
}

TEST_F(GameSceneTest, HourglassBringsASurvivalWinTenSecondsSooner) {
    GameScene* g = start({"30,0,0.1"});
    tick();
    tick();
    const int clock = g->getm_gameTime();
    tapOn(findPicture(g->getPanelLayer(), "g_prop_1.png"));
    // The survive clock counts up, so adding 10 brings the target nearer: from 2 to 12 of 30 here.
    EXPECT_EQ(g->getm_gameTime(), clock + 10);
    // The hourglass acts on the press itself and is never left armed, unlike lightning, which
    // waits for a touch on the board.
    EXPECT_EQ(g->getPropId(), -1);
}

TEST_F(GameSceneTest, TheLevelMusicStartsWhenTheSceneHasEntered) {
    showGameScene();
    EXPECT_EQ(audio().count("playMusic", "ingame.mp3"), 1);
    const auto& calls = audio().calls();
    // The count above does not tell how the track is played, so the recorded call is looked up to
    // read its loop flag.
    auto it = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.op == "playMusic"; });
    ASSERT_NE(it, calls.end());
    EXPECT_TRUE(it->loop);
}

// Lightning armed when the level ends is not carried into the replay: the
// first board touch of the new round matches as usual, and the first press
// of the lightning button arms it.
TEST_F(GameSceneTest, AnArmedPropDoesNotSurviveAReplay) {
    GameScene* g = start({"30,0,0.1"});
    seconds(2);
    tapOn(findPicture(g->getPanelLayer(), "g_prop_0.png"));
    ASSERT_EQ(g->getPropId(), 0);
    g->gameOver();
    seconds(3);
    tapOn(findPicture(scene(), "u_c_replay.png"));
    frames(1);
    tapPlay();
    EXPECT_EQ(g->getPropId(), -1);
    seconds(2);
    TeskLayer* board = g->getTeskLayer();
    board->setTargetKind(kShapeSquare);
    // Read before the match, since an armed lightning would show up as a lower count as well as a
    // different score.
    const int lightning = GameData::shareGameData()->getPropNum(kPropLightning);
    const Vec2 onBlock = testing_support::centreOf(board->getTesk(4, 11));
    tap(onBlock.x, onBlock.y);
    EXPECT_EQ(g->getm_gameScore(), 20) << "a plain match, no lightning";
    EXPECT_EQ(GameData::shareGameData()->getPropNum(kPropLightning), lightning);
    tapOn(findPicture(g->getPanelLayer(), "g_prop_0.png"));
    EXPECT_EQ(g->getPropId(), 0) << "the first press arms";
}

// Pausing while the end banner falls: the pause board shows above the
// banner and its resume button works; the banner then lands as usual.
TEST_F(GameSceneTest, PauseDuringTheEndBannerShowsAboveIt) {
    GameScene* g = start({"30,0,0.1"});
    g->gameOver();
    // Half a second in, the banner is still falling; the check for its picture below confirms
    // that.
    seconds(0.5);
    tapOn(findPicture(g->getPanelLayer(), "g_u_pause.png"));
    PauseLayer* overlay = g->getPauseLayer();
    ASSERT_NE(overlay, nullptr);
    Node* banner = findPicture(scene(), "g_over.png");
    ASSERT_NE(banner, nullptr);
    EXPECT_GT(overlay->getZOrder(), banner->getZOrder());
    const std::vector<Node*>& children = g->getChildren();
    // Draw order depends on the z-order and on the place in the child list, so both are checked.
    EXPECT_EQ(children.back(), overlay) << "drawn last, above everything";
    tapOn(findPicture(overlay, "u_p_resume.png"));
    frames(1);
    EXPECT_EQ(g->getPauseLayer(), nullptr);
    // Long enough for the rest of the fall and the half second after it, which shows that the
    // resumed banner still leads to the result screen.
    seconds(3);
    EXPECT_EQ(resultScreens(), 1);
}

}  // namespace
