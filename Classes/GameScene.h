// GameScene: the level-play scene. It opens on the level map, sets a level
// up from its own level table, shows the ready board, runs the board and
// the HUD with a one-second clock that decides win and loss by the level's
// game mode, arms and spends props, pauses and resumes everything under it,
// ends a level through a falling banner and the result screen, and opens
// the gift offers of the map.
#pragma once

#include <string>

#include "engine/base/RefCounted.h"
#include "engine/core/Scene.h"

class CloudLayer;
class CountingLayer;
class GameData;
class GiftLayer;
class MapLayer;
class PanelLayer;
class PauseLayer;
class ReadyLayer;
class TeskLayer;
class UnTouchLayer;

// The level's goal: 0 survive a time (clock up), 1 reach a score before the
// countdown ends (clock down), 2 reach a score (clock up).
enum GameMode { kGameModeTime = 0, kGameModeTimeScore = 1, kGameModeScore = 2 };

// What operateAllSchedulerAndActions does to each running node.
enum OperateFlag { kOperatePause = 0, kOperateResume = 1 };

class GameScene : public eng::Scene {
public:
    static GameScene* create();
    // The class-wide scene, built on first use; callers that want a fresh
    // scene set mGameScene to null first.
    static GameScene* shareGameScene();
    static GameScene* mGameScene;

    static int gameMode;
    static int getGameMode() { return gameMode; }
    static void setGameMode(int mode) { gameMode = mode; }

    ~GameScene() override;
    bool init() override;
    void onEntryFinished() override;

    virtual bool getGameIsDone() const { return m_gameIsDone; }
    virtual void setGameIsDone(bool done) { m_gameIsDone = done; }
    virtual int getm_gameTime() const { return m_gameTime; }
    virtual void setm_gameTime(int t) { m_gameTime = t; }
    virtual int getm_gameTargetTime() const { return m_gameTargetTime; }
    virtual void setm_gameTargetTime(int t) { m_gameTargetTime = t; }
    virtual int getm_gameScore() const { return m_gameScore; }
    virtual void setm_gameScore(int s) { m_gameScore = s; }
    virtual int getm_gameTargetScore() const { return m_gameTargetScore; }
    virtual void setm_gameTargetScore(int s) { m_gameTargetScore = s; }
    virtual int getPropId() const { return m_propId; }
    virtual void setPropId(int id) { m_propId = id; }
    virtual int getCurStage() const { return m_curStage; }
    virtual void setCurStage(int stage) { m_curStage = stage; }

    // Won or lost: from the decision until the next round starts.
    bool isLevelDecided() const { return m_levelDecided; }
    // Lost because the countdown ran out (not because the blocks reached the top).
    bool isLostOnTime() const { return m_lostOnTime; }
    // The reward of a won level (the chest's gold), paid and stored once per round.
    void payWinReward();
    bool isWinRewardPaid() const { return m_winRewardPaid; }
    float getLevelSpeed() const { return m_levelSpeed; }
    // True once the running level's goal is reached: won, or (in a score or a
    // countdown level) sure to be won by the next tick.
    bool isGoalMet() const;
    // The clock as the HUD shows it (the value before the tick's step).
    int getShownClock() const { return m_shownClock; }
    const std::string& getTip() const { return m_tip; }
    // The stars the last won level earned (1 to 3), 0 before a win.
    int getStars() const { return m_stars; }
    GameData* getLevelTable() const { return m_levelTable.get(); }
    // The layers of the scene, or null once they are no longer attached.
    TeskLayer* getTeskLayer() const;
    PanelLayer* getPanelLayer() const;
    MapLayer* getMapLayer() const;
    ReadyLayer* getReadyLayer() const;
    PauseLayer* getPauseLayer() const;
    CountingLayer* getCountingLayer() const;
    GiftLayer* getGiftLayer() const;
    UnTouchLayer* getUnTouchLayer() const;
    CloudLayer* getCloudLayer() const;

    // --- level flow ---
    void showReady();
    void startGame();
    void initLevelData(int stage);

    // --- services for the board and the HUD ---
    void addScore(int n);
    void addTime(int n);
    void timeUp();
    void loadAProp(int id);
    void useAProp();
    void hasNoProp();
    void pickUpAItem(int itemId, eng::Vec2 point);
    void gameOver();

    // --- pause and resume ---
    void pauseByClick();
    void resumeByClick();
    void pause();
    void resume();
    void operateAllSchedulerAndActions(eng::Node* node, OperateFlag flag);

    // --- the one-second clock ---
    void timing(float dt);
    void timingModeTime();
    void timingModeTimeScore();
    void timingModeScore();
    void gameCheck();
    void gameWinCheck();
    void gameWinCheckTime();
    void gameWinCheckTimeScore();
    void gameWinCheckScore();
    void gameOverCheck();
    void gameOverCheckTimeScore();

    // --- the end of a level ---
    void gameWin();
    void gameWinAnim();
    void gameOverAnim();
    void gameWinAnimDone(eng::Node* banner);
    void gameOverAnimDone(eng::Node* banner, void* data);
    void gameOverAnimDone_(float dt);
    void pauseByGameOver();
    void releaseRes();
    void reset();
    void nextAnim();

    // --- gift offers ---
    void showGiftLayer(int kind);
    void getGiftPayOk(eng::RefCounted* object);
    void closeGift();

private:
    void initProperties();
    eng::Node* dropBanner(const char* frameName);
    // The HUD's goal meter shows this clock (as the HUD shows it) and the score now.
    void showGoal(int shownClock);
    // Rates the won level and keeps its best rating.
    void rateWin();
    void addBannerStars(eng::Node* banner);
    // A win is kept the moment it is decided: the next level opens for good
    // and the chest's gold is stored, however the result screen is left.
    void keepTheWin();

    UnTouchLayer* m_unTouchLayer = nullptr;
    GiftLayer* m_giftLayer = nullptr;
    int m_giftKind = 0;
    CloudLayer* m_cloudLayer = nullptr;
    TeskLayer* m_teskLayer = nullptr;
    PanelLayer* m_panelLayer = nullptr;
    CountingLayer* m_countingLayer = nullptr;
    PauseLayer* m_pauseLayer = nullptr;
    ReadyLayer* m_readyLayer = nullptr;
    MapLayer* m_mapLayer = nullptr;
    bool m_gameIsDone = false;
    int m_gameTime = 0;
    int m_gameTargetTime = 0;
    int m_gameScore = 0;
    int m_gameTargetScore = 0;
    std::string m_tip;
    float m_levelSpeed = 0.0f;
    int m_propId = 0;
    int m_curStage = 0;
    eng::Ref<GameData> m_levelTable;
    bool m_levelDecided = false;  // a won or lost level starts no second ending
    bool m_levelWon = false;
    int m_stars = 0;
    int m_shownClock = 0;  // the clock as the HUD shows it
    bool m_lostOnTime = false;
    bool m_winRewardPaid = false;
    int m_levelsOnMap = 0;  // the level buttons of this scene's map
};
