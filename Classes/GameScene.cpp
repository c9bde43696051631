/*
 * The scene carries a level through its phases: showReady() or reset() loads the level row,
 * startGame() builds the board and HUD, and a one-second tick moves the clock and tests for the
 * end. gameWin() and gameOver() share the decided flag, so the first to arrive settles the level.
 * Either one drops a banner, whose end callback leads to releasing the board and HUD and adding
 * the result layer. Score, clock and goal live here; the board and HUD are handed them or ask for
 * changes through the service methods. Pausing and gift offers suspend parts of the node tree and
 * need their matching call to bring them back.
 */
#include "GameScene.h"

#include "BestStars.h"
#include "CloudLayer.h"
#include "CountingLayer.h"
#include "GameData.h"
#include "GiftLayer.h"
#include "LevelData.h"
#include "MapLayer.h"
#include "PanelLayer.h"
#include "PauseLayer.h"
#include "Pay.h"
#include "PersonalAudioEngine.h"
#include "ReadyLayer.h"
#include "StarRating.h"
#include "StarStrip.h"
#include "TeskLayer.h"
#include "UnTouchLayer.h"
#include "engine/actions/CallBack.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Moves.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/data/Notifications.h"
#include "engine/render/SpriteFrame.h"
#include "engine/system/Log.h"

using namespace eng;

// A plain pointer that holds no reference: the destructor clears it, and the next shareGameScene()
// then makes a new scene.
GameScene* GameScene::mGameScene = nullptr;
int GameScene::gameMode = kGameModeTime;

namespace {

const char* const kLevelAtlases[] = {"game.plist",   "counting.plist", "anim_0.plist", "anim_1.plist",
                                     "anim_2.plist", "anim_3.plist",   "anim_4.plist", "pause.plist"};

constexpr float kBannerDropSeconds = 2.0f;
// Well above the 0 at which the board, HUD and other layers are added.
constexpr int kBannerZ = 30;
// The pause board shows above a falling banner.
constexpr int kPauseZ = kBannerZ + 1;
constexpr int kHourglassSeconds = 10;
// What a level row that names no goal is played as.
constexpr int kNoGoalSurviveSeconds = 60;

}  // namespace

GameScene* GameScene::create() { return initialized(new GameScene()); }

GameScene* GameScene::shareGameScene() {
    if (!mGameScene) mGameScene = create();
    return mGameScene;
}

GameScene::~GameScene() {
    // An offer left open must not leave an observer pointing at a dead scene.
    NotificationCenter::shared().removeAllObservers(this);
    // The test matters when a newer scene has taken the place: an old one dying late must not
    // clear its pointer.
    if (mGameScene == this) mGameScene = nullptr;
}

// Callers test these results for null, because the layers come and go with the phases of a level.
TeskLayer* GameScene::getTeskLayer() const { return childOrNull(m_teskLayer); }
PanelLayer* GameScene::getPanelLayer() const { return childOrNull(m_panelLayer); }
MapLayer* GameScene::getMapLayer() const { return childOrNull(m_mapLayer); }
ReadyLayer* GameScene::getReadyLayer() const { return childOrNull(m_readyLayer); }
PauseLayer* GameScene::getPauseLayer() const { return childOrNull(m_pauseLayer); }
CountingLayer* GameScene::getCountingLayer() const { return childOrNull(m_countingLayer); }
GiftLayer* GameScene::getGiftLayer() const { return childOrNull(m_giftLayer); }
UnTouchLayer* GameScene::getUnTouchLayer() const { return childOrNull(m_unTouchLayer); }
CloudLayer* GameScene::getCloudLayer() const { return childOrNull(m_cloudLayer); }

bool GameScene::init() {
    if (!Scene::init()) return false;
    // The atlases come first because sprites are looked up by frame name.
    for (const char* atlas : kLevelAtlases) SpriteFrameCache::shared().addAtlas(atlas);
    // Must precede the map, which is created with the level count of the table loaded here.
    initProperties();

    const Size win = Director::shared().getWinSize();
    Sprite* background = Sprite::createWithSpriteFrameName("com_bg_0.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0);

    m_cloudLayer = CloudLayer::create();
    if (m_cloudLayer) addChild(m_cloudLayer, 0);
    m_mapLayer = MapLayer::create(m_levelTable->levelCount());
    if (m_mapLayer) {
        addChild(m_mapLayer, 0);
        m_levelsOnMap = static_cast<int>(m_mapLayer->getMapItems().size());
    }

    // One timer serves the scene for all its levels; timing() returns early whenever no level is
    // in play.
    schedule(selector(&GameScene::timing), 1.0f);
    return true;
}

void GameScene::initProperties() {
    m_levelTable = autoreleased(new GameData());
    m_levelTable->loadGameData();
    // -1 means that no prop is armed.
    setPropId(-1);
    setCurStage(0);
    setm_gameScore(0);
    // Keeps the clock idle until startGame() clears it.
    setGameIsDone(true);
}

void GameScene::onEntryFinished() {
    Scene::onEntryFinished();
    PersonalAudioEngine::sharedEngine()->playBackgroundMusic("ingame.mp3", true);
}

// --- level flow ---

void GameScene::showReady() {
    setCurStage(MapLayer::mSelectLevel);
    // Sets m_tip, so it has to run before the ready layer is given its text.
    initLevelData(MapLayer::mSelectLevel);
    m_readyLayer = ReadyLayer::create();
    if (!m_readyLayer) return;
    addChild(m_readyLayer, 0);
    m_readyLayer->initTip(m_tip.c_str());
    m_readyLayer->initLevelName(getCurStage() + 1);
}

// Relies on initLevelData() having set the clock, score, mode and targets, and does not reset
// these itself. What it clears is the outcome of the previous round; without that, gameWin() would
// return at once and the reward would count as paid.
void GameScene::startGame() {
    setGameIsDone(false);
    m_levelDecided = false;
    m_levelWon = false;
    m_stars = 0;
    m_lostOnTime = false;
    m_winRewardPaid = false;
    setPropId(-1);  // a prop armed in the last round is not carried into this one
    m_teskLayer = TeskLayer::create();
    if (m_teskLayer) {
        addChild(m_teskLayer, 0);
        m_teskLayer->initProperties();
    }
    m_panelLayer = PanelLayer::create();
    if (m_panelLayer) {
        addChild(m_panelLayer, 0);
        // From the first frame the HUD shows what the first tick will show.
        m_panelLayer->updateTime(getm_gameTime());
        m_panelLayer->updateScore(getm_gameScore());
        m_panelLayer->setGoal({gameMode, getm_gameTargetTime(), getm_gameTargetScore()});
        m_panelLayer->showLevelName(ReadyLayer::levelName(getCurStage() + 1));
    }
    // Also records the clock value on show, which addScore() needs before the first tick.
    showGoal(getm_gameTime());
}

// The goals named in the row choose the mode. Time 60 alone means surviving with the clock rising
// from 0; score 500 alone means reaching it with the clock also rising; time 90 with score 500
// means reaching it while the clock falls from 90. Only the targets belonging to the chosen mode
// are set here, so readers have to go by gameMode.
void GameScene::initLevelData(int stage) {
    log("GameScene::initLevelData-stage-%d", stage);
    const int count = m_levelTable ? m_levelTable->levelCount() : 0;
    if (count <= 0) {
        logError("ERROR=================================GameScene::initLevelData-stage-%d", stage);
        return;
    }
    // An index past either end is moved to the nearest level: with 10 levels, 12 becomes 9 and -1
    // becomes 0. The row looked up below therefore exists.
    if (stage >= count) stage = count - 1;
    if (stage < 0) stage = 0;
    LevelData* row = m_levelTable->levelAt(stage);
    log("id-%d,start-%d,time-%d,score-%d,speed-%f,tip-%s", row->getId(), row->getStartLine(), row->getTime(),
        row->getScore(), static_cast<double>(row->getSpeed()), row->getTip().c_str());

    m_levelSpeed = row->getSpeed();
    m_tip = row->getTip();
    setm_gameTime(0);
    setm_gameScore(0);

    const int time = row->getTime();
    const int score = row->getScore();
    if (time != 0 && score == 0) {
        setm_gameTime(0);
        setGameMode(kGameModeTime);
        setm_gameTargetTime(time);
    } else if (time == 0 && score != 0) {
        setm_gameTime(0);
        setGameMode(kGameModeScore);
        setm_gameTargetScore(score);
    } else if (time != 0 && score != 0) {
        // In this mode the limit is the clock's starting value, not a target.
        setm_gameTime(time);
        setGameMode(kGameModeTimeScore);
        setm_gameTargetScore(score);
    } else {
        // Refused: with no goal the level would be won on its first tick.
        logError(
            "ERROR=================================GameScene::initLevelData-stage-%d: level id %d has neither a "
            "time nor a score goal; played as survive %d seconds",
            stage, row->getId(), kNoGoalSurviveSeconds);
        setGameMode(kGameModeTime);
        setm_gameTargetTime(kNoGoalSurviveSeconds);
    }
}

// --- services for the board and the HUD ---

void GameScene::addScore(int n) {
    setm_gameScore(getm_gameScore() + n);
    // Uses the clock value last shown, because the clock itself has already been moved on by the
    // tick and would put the goal a second away from the HUD.
    showGoal(m_shownClock);
}

// Tells whether the win is certain as things stand, ahead of the tick that declares it. A decided
// level answers by its outcome, whatever the score does afterwards.
bool GameScene::isGoalMet() const {
    if (m_levelWon) return true;
    if (m_levelDecided) return false;
    switch (gameMode) {
        // The next tick takes a second off before it checks, so that second is taken off here too.
        // With the score reached, clock 1 becomes 0 and still wins, while clock 0 becomes -1 and
        // loses.
        case kGameModeTimeScore: return getm_gameTime() - 1 >= 0 && getm_gameScore() >= getm_gameTargetScore();
        case kGameModeScore: return getm_gameScore() >= getm_gameTargetScore();
        default: return false;  // survival is met only by the win itself
    }
}

void GameScene::showGoal(int shownClock) {
    m_shownClock = shownClock;
    if (PanelLayer* panel = getPanelLayer()) panel->showGoal({shownClock, getm_gameScore(), isGoalMet()});
}

// More time helps in different ways: a countdown gets longer, while in survival the rising clock
// comes nearer its target, so 10 added at 20 of 60 leaves 30 to go.
void GameScene::addTime(int n) { setm_gameTime(getm_gameTime() + n); }

void GameScene::timeUp() {
    if (TeskLayer* board = getTeskLayer()) board->timeUp();
}

void GameScene::loadAProp(int id) {
    // Under the win or loss banner a prop would be spent for nothing.
    if (m_levelDecided) return;
    // Set before the switch because useAProp() reads the id to know which prop to charge.
    setPropId(id);
    switch (id) {
        case kPropHourglass:
            addTime(kHourglassSeconds);
            if (PanelLayer* panel = getPanelLayer()) panel->showTimeAdded(kHourglassSeconds);
            useAProp();
            break;
        case kPropBoardMove:
            if (TeskLayer* board = getTeskLayer()) board->useProp_up();
            useAProp();
            break;
        default:
            // The lightning chain and the bomb wait for the next touch on the board.
            break;
    }
}

void GameScene::useAProp() {
    PanelLayer* panel = getPanelLayer();
    // The panel must get the id before the next line resets it to -1.
    if (panel) panel->useAProp(getPropId());
    setPropId(-1);
    if (panel) panel->clearMarkAnim();
}

void GameScene::hasNoProp() {}

void GameScene::pickUpAItem(int itemId, Vec2 point) {
    if (PanelLayer* panel = getPanelLayer()) panel->pickUpAItem(itemId, point);
}

// --- pause and resume ---

void GameScene::pauseByClick() {
    // Pausing before the overlay is added leaves the overlay out of the walk, so its own actions
    // and schedules can run.
    pause();
    m_pauseLayer = PauseLayer::create();
    if (m_pauseLayer) addChild(m_pauseLayer, kPauseZ);
}

void GameScene::resumeByClick() {
    resume();
    if (PauseLayer* overlay = getPauseLayer()) {
        overlay->removeAllChildren(true);
        overlay->removeFromParent(true);
    }
    // Cleared so that the field does not keep pointing at the removed overlay.
    m_pauseLayer = nullptr;
}

void GameScene::pause() {
    PersonalAudioEngine::sharedEngine()->pauseBackgroundMusic();
    operateAllSchedulerAndActions(this, kOperatePause);
    // Hidden as well as halted, so resume() has to show both again.
    if (PanelLayer* panel = getPanelLayer()) panel->setVisible(false);
    if (TeskLayer* board = getTeskLayer()) board->setVisible(false);
}

void GameScene::resume() {
    operateAllSchedulerAndActions(this, kOperateResume);
    PersonalAudioEngine::sharedEngine()->resumeBackgroundMusic();
    if (PanelLayer* panel = getPanelLayer()) {
        panel->setVisible(true);
        panel->resume();
    }
    if (TeskLayer* board = getTeskLayer()) board->setVisible(true);
}

// Applies the flag to a node and then to its descendants. A node that is not running is skipped
// together with its whole subtree.
void GameScene::operateAllSchedulerAndActions(Node* node, OperateFlag flag) {
    if (!node || !node->isRunning()) return;
    if (flag == kOperatePause) {
        node->pauseSchedulesAndActions();
    } else if (flag == kOperateResume) {
        node->resumeSchedulesAndActions();
    }
    // Walks a copy, so a change to the node's own list during the recursion does not upset the
    // loop.
    const std::vector<Node*> children = node->getChildren();
    for (Node* child : children) {
        if (!child) break;
        operateAllSchedulerAndActions(child, flag);
    }
}

// --- the one-second clock ---

void GameScene::timing(float) {
    if (getGameIsDone()) return;
    if (PanelLayer* panel = getPanelLayer()) {
        panel->updateTime(getm_gameTime());
        panel->updateScore(getm_gameScore());
    }
    // Taken before the clock moves, so the goal display agrees with the time the HUD has just been
    // given.
    const int shown = getm_gameTime();
    switch (gameMode) {
        case kGameModeTime: timingModeTime(); break;
        case kGameModeTimeScore: timingModeTimeScore(); break;
        case kGameModeScore: timingModeScore(); break;
        default: break;
    }
    gameCheck();
    showGoal(shown);
}

// The clock counts up when surviving or chasing a score, and down when a score has a time limit.
void GameScene::timingModeTime() { addTime(1); }
void GameScene::timingModeTimeScore() { addTime(-1); }
void GameScene::timingModeScore() { addTime(1); }

// In the countdown mode the two outcomes cannot both hold on one tick: a win needs a clock of 0 or
// more, a loss one below 0.
void GameScene::gameCheck() {
    gameWinCheck();
    gameOverCheck();
}

void GameScene::gameWinCheck() {
    switch (gameMode) {
        case kGameModeTime: gameWinCheckTime(); break;
        case kGameModeTimeScore: gameWinCheckTimeScore(); break;
        case kGameModeScore: gameWinCheckScore(); break;
        default: break;
    }
}

void GameScene::gameWinCheckTime() {
    // The comparison is strict so that the last second is played out. With a target of 60 and no
    // time added, the 61st tick shows 60, moves the clock to 61 and wins.
    if (getm_gameTime() > getm_gameTargetTime()) gameWin();
}

void GameScene::gameWinCheckTimeScore() {
    if (getm_gameTime() >= 0 && getm_gameScore() >= getm_gameTargetScore()) gameWin();
}

void GameScene::gameWinCheckScore() {
    if (getm_gameScore() >= getm_gameTargetScore()) gameWin();
}

void GameScene::gameOverCheck() {
    // The other two modes have no loss by the clock.
    if (gameMode == kGameModeTimeScore) gameOverCheckTimeScore();
}

void GameScene::gameOverCheckTimeScore() {
    // Equality gives one warning per pass through 5; if an hourglass lifts the clock from 4 to 14,
    // the warning comes again on the way down.
    if (getm_gameTime() == 5) timeUp();
    if (getm_gameTime() < 0) {
        // The reason is recorded only while the level is open, so a decision already made is not
        // relabelled.
        if (!m_levelDecided) m_lostOnTime = true;
        gameOver();
    }
}

// --- the end of a level ---

void GameScene::gameWin() {
    // A repeated call must not rate, reward or animate the level twice.
    if (m_levelDecided) return;
    m_levelDecided = true;
    m_levelWon = true;
    setGameIsDone(true);
    // Rating comes before the animation because the banner reads m_stars. Progress and gold are
    // stored before it too, so leaving during the drop does not cost the player the win.
    rateWin();
    keepTheWin();
    gameWinAnim();
}

void GameScene::rateWin() {
    StarRating::Play play;
    play.mode = gameMode;
    play.targetTime = getm_gameTargetTime();
    play.targetScore = getm_gameTargetScore();
    play.speed = m_levelSpeed;
    // This is the clock after the tick's step: surviving 60 seconds without added time hands over
    // 61, and a countdown hands over the seconds left.
    play.clock = getm_gameTime();
    play.score = getm_gameScore();
    m_stars = StarRating::starsFor(play);
    BestStars::keep(getCurStage(), m_stars);
    log("GameScene::rateWin-stage-%d-stars-%d", getCurStage(), m_stars);
}

void GameScene::keepTheWin() {
    MapLayer::keepWin(MapLayer::mSelectLevel, m_levelsOnMap);
    payWinReward();
}

void GameScene::payWinReward() {
    // One payment per round: the flag is cleared again only by startGame().
    if (m_winRewardPaid) return;
    m_winRewardPaid = true;
    GameData::shareGameData()->addGold(CountingLayer::kChestGold);
}

void GameScene::gameOver() {
    TeskLayer* board = getTeskLayer();
    if (m_levelDecided) {
        // The level was already won (or lost): the board stops, the first
        // decision stands and no second ending starts.
        if (board) board->gameOver();
        return;
    }
    m_levelDecided = true;
    // Stops the ticks from doing anything while the banner falls.
    setGameIsDone(true);
    if (board) {
        board->gameOver();
        board->stopTimeUp();  // one at a time: the banner, not the warning under it
    }
    gameOverAnim();
}

Node* GameScene::dropBanner(const char* frameName) {
    const Size win = Director::shared().getWinSize();
    Sprite* banner = Sprite::createWithSpriteFrameName(frameName);
    banner->setAnchorPoint({0.5f, 0.5f});
    // The banner is centred on the top edge of the window, and the caller's action brings it down
    // to the middle.
    banner->setPosition(win.width / 2, win.height);
    addChild(banner, kBannerZ);
    return banner;
}

void GameScene::gameWinAnim() {
    const Size win = Director::shared().getWinSize();
    Node* banner = dropBanner("g_pass.png");
    // The stars are children of the banner and so fall with it.
    addBannerStars(banner);
    PersonalAudioEngine::sharedEngine()->playFeedback(kSoundWin);
    banner->runAction(
        Sequence::create({BounceOut::create(MoveTo::create(kBannerDropSeconds, {win.width / 2, win.height / 2})),
                          CallWithNode::create(this, &GameScene::gameWinAnimDone)}));
}

// The banner's three star places, lit as far as the rating goes.
void GameScene::addBannerStars(Node* banner) {
    StarStrip* stars = StarStrip::create(m_stars, StarStrip::kBanner);
    if (!stars) return;
    // In the banner's own coordinates this is the middle of its lower edge.
    stars->setPosition(banner->getContentSize().width / 2, 0);
    banner->addChild(stars, 1);
}

void GameScene::gameOverAnim() {
    const Size win = Director::shared().getWinSize();
    Node* banner = dropBanner("g_over.png");
    PersonalAudioEngine::sharedEngine()->playFeedback(kSoundLoss);
    banner->runAction(
        Sequence::create({BounceOut::create(MoveTo::create(kBannerDropSeconds, {win.width / 2, win.height / 2})),
                          CallWithNodeAndData::create(this, &GameScene::gameOverAnimDone, nullptr)}));
}

// Runs when the banner has landed. The board and HUD stay behind it until now and are released
// before the result layer takes their place.
void GameScene::gameWinAnimDone(Node* banner) {
    pauseByGameOver();
    if (banner) banner->removeFromParent(true);
    m_countingLayer = CountingLayer::create();
    if (!m_countingLayer) return;
    m_countingLayer->winAinm();
    addChild(m_countingLayer, 0);
}

void GameScene::gameOverAnimDone(Node* banner, void*) {
    // A loss holds for another half second without the banner before the result appears; a win
    // goes straight on.
    schedule(selector(&GameScene::gameOverAnimDone_), 0.5f);
    if (banner) banner->removeFromParent(true);
}

void GameScene::gameOverAnimDone_(float) {
    // A scheduled call repeats, so it is taken off first; otherwise another result layer would be
    // added every half second.
    unschedule(selector(&GameScene::gameOverAnimDone_));
    pauseByGameOver();
    m_countingLayer = CountingLayer::create();
    if (!m_countingLayer) return;
    m_countingLayer->failAinm();
    addChild(m_countingLayer, 0);
}

// Despite the name nothing is paused: the board and HUD are removed for good.
void GameScene::pauseByGameOver() { releaseRes(); }

void GameScene::releaseRes() {
    TeskLayer* board = getTeskLayer();
    PanelLayer* panel = getPanelLayer();
    if (board) board->removeAllChildren(true);
    if (panel) panel->removeAllChildren(true);
    if (board) board->removeFromParent(true);
    if (panel) panel->removeFromParent(true);
    // With both fields null, later calls such as showGoal() and pause() skip the missing layers
    // until startGame() makes new ones.
    m_teskLayer = nullptr;
    m_panelLayer = nullptr;
}

// Returns to the ready screen for whichever level MapLayer::mSelectLevel holds at this moment. As
// in showReady(), the level data has to be loaded before the tip is handed over.
void GameScene::reset() {
    setCurStage(MapLayer::mSelectLevel);
    initLevelData(MapLayer::mSelectLevel);
    m_readyLayer = ReadyLayer::create();
    if (!m_readyLayer) return;
    m_readyLayer->initTip(m_tip.c_str());
    m_readyLayer->initLevelName(getCurStage() + 1);
    addChild(m_readyLayer, 0);
}

void GameScene::nextAnim() {
    if (MapLayer* map = getMapLayer()) map->openNextLv(MapLayer::mSelectLevel);
}

// --- gift offers ---

void GameScene::showGiftLayer(int kind) {
    NotificationCenter::shared().addObserver(this, kGiftOkNotice, [this](RefCounted* object) { getGiftPayOk(object); });
    // Remembered because the payment notice is handled without reading its object, and the map
    // must be told which gift to hide.
    m_giftKind = kind;
    m_unTouchLayer = UnTouchLayer::create();
    // Added before the offer, so that at the same z the offer stands over it.
    if (m_unTouchLayer) addChild(m_unTouchLayer, 0);
    m_giftLayer = GiftLayer::create();
    if (m_giftLayer) {
        addChild(m_giftLayer, 0);
        m_giftLayer->generateContent(kind);
    }
    // The map is taken off stage without being removed; it remains a child, and closeGift() calls
    // onEnter() to bring it back.
    if (MapLayer* map = getMapLayer()) map->onExit();
}

void GameScene::getGiftPayOk(RefCounted*) {
    if (MapLayer* map = getMapLayer()) map->hideGift(m_giftKind);
    closeGift();
    // closeGift() leaves the offer itself in place, so a paid one is removed here.
    if (GiftLayer* offer = getGiftLayer()) offer->removeFromParent(true);
    m_giftLayer = nullptr;
}

// Undoes what showGiftLayer() set up around the offer, but not the offer layer.
void GameScene::closeGift() {
    NotificationCenter::shared().removeObserver(this, kGiftOkNotice);
    if (MapLayer* map = getMapLayer()) map->onEnter();
    if (UnTouchLayer* blocker = getUnTouchLayer()) blocker->removeFromParent(true);
    m_unTouchLayer = nullptr;
}
