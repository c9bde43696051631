// Autoplay: plays levels as a person would, only through touches. It reads
// the board as it is shown (which cells hold a block, the target shape, the
// HUD's buttons), touches a block where the shape fits, lifts the finger
// and waits its pace before the next move. It starts each level on its
// ready board and taps play; the banner that drops at the end tells it the
// result. One plan walks a range of levels, each with a run of seeds.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

class GameScene;
class TeskLayer;
struct BoardPicture;

struct AutoplayPlan {
    int firstLevel = 1;  // level numbers as the map shows them, from 1
    int lastLevel = 1;
    long firstSeed = 1;
    int seeds = 1;
    std::optional<int> paceMs = 1500;  // nothing: never touches the board
    bool props = false;
};

// What one level played with one seed came to.
struct LevelRun {
    int level = 0;
    long seed = 0;
    int mode = 0;  // GameMode
    int targetTime = 0;
    int targetScore = 0;
    float speed = 0.0f;
    bool finished = false;  // false: stopped after the longest run allowed
    bool won = false;
    int score = 0;
    double seconds = 0.0;  // from the play button to the banner
    int matches = 0;
    int stuck = 0;  // moments with no possible match
};

// One line: "level=12 seed=1 mode=survive goal=35s speed=0.74 result=won
// score=140 seconds=36.0 matches=7 stuck=0".
std::string describe(const LevelRun& run);

class Autoplay {
public:
    Autoplay(AutoplayPlan plan, std::function<void(const LevelRun&)> report);
    ~Autoplay();

    // Touches due this frame go in before the frame runs.
    void beforeFrame();
    // Reads what the frame showed; false once every run of the plan is played.
    bool afterFrame();

private:
    enum class Phase { Start, Ready, Playing };
    struct ScheduledTouch {
        long frame;
        bool down;  // else up
        eng::Vec2 point;
    };

    bool sceneShown() const;
    void startRun();
    void pressPlay();
    void play();
    void readLevel();
    void move(TeskLayer& board, const BoardPicture& picture);
    bool useProp(TeskLayer& board, const BoardPicture& picture, bool stuck);
    void tap(eng::Vec2 point, long frame);
    void sendDueTouches();
    std::optional<bool> shownResult() const;
    void finishRun(bool finished, bool won);
    bool nextRun();

    AutoplayPlan plan_;
    std::function<void(const LevelRun&)> report_;
    int level_;
    long seed_;
    Phase phase_ = Phase::Start;
    // The scene of this run, held so it can be told from its successor when
    // the player leaves the level (in the window).
    eng::Ref<GameScene> scene_;
    long frame_ = 0;
    long playFrame_ = -1;  // the frame the board appeared on
    long nextMoveFrame_ = 0;
    long checkTipsFrame_ = -1;  // the frame after a touch down on a fitting block
    bool stuckNow_ = false;
    std::deque<ScheduledTouch> touches_;
    LevelRun run_;
};
