/*
 * Shows how a level ended and leads on to the next level, a replay or the menu. init pops the
 * board in; winAinm or failAinm adds the buttons, and winAinm must run before the pop ends,
 * because bgAnimDone then reads m_won. From it bgAnimDone chooses between stars, gold counter and
 * chest or the reason for the loss, and it starts the score count. The level's figures come from
 * the parent, which must be a GameScene: without one the stars and the outcome line are left out
 * and the score count stops.
 */
#include "CountingLayer.h"

#include <cstdio>

#include "CoinShower.h"
#include "GameData.h"
#include "GameScene.h"
#include "GoldCounter.h"
#include "MainMenuScene.h"
#include "MenuItemFactory.h"
#include "PersonalAudioEngine.h"
#include "StarStrip.h"
#include "engine/actions/CallBack.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Moves.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Text.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/data/ReadRange.h"
#include "engine/data/SettingsStore.h"
#include "engine/system/Log.h"
#include "engine/ui/Labels.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace eng;

namespace {

constexpr float kPopSeconds = 0.6f;
constexpr int kMenuZ = 1;
constexpr float kCountInterval = 1.0f / 60.0f;
// Each step adds a sixth of the score.
constexpr float kStepsPerScore = 60.0f;
// A score of 600 grows by 100 a call, at 60 calls a second.
constexpr float kStepScale = 10.0f;
// The reward chest of a won level.
const Vec2 kChestAt(180, 600);
const Vec2 kChestLabelAt(260, 600);
constexpr int kOpenChestZ = 2;
// The closed chest bobs and a line under it asks for the tap.
constexpr float kChestBobScale = 1.12f;
constexpr float kChestBobSeconds = 0.35f;
const Vec2 kChestInviteAt(320, 535);
constexpr float kChestInviteSize = 26.0f;
const Color3 kChestInviteColor(150, 80, 0);
// Why a level was lost, in the middle of the failed board.
const Vec2 kReasonAt(320, 590);
constexpr float kReasonSize = 34.0f;
// The label starts at 260 and is 3 × 40 = 120 wide, so it ends at 380 and leaves a gap of 12.
const Vec2 kChestGoldAt(392, 600);  // after the ";10" label, three 40-unit cells
const Color3 kChestGoldColor(245, 168, 0);
// The outcome line, between the score and the chest.
const Vec2 kOutcomeAt(320, 668);
constexpr float kOutcomeSize = 26.0f;
const Color3 kWonColor(40, 130, 40);
const Color3 kLostColor(190, 50, 40);
// The won level's stars, over the top of the board.
const Vec2 kStarsAt(320, 884);
constexpr int kStarsZ = 2;
// The gold counter in the top-left corner, where the chest's coins fly.
const Vec2 kGoldCounterAt(42, 926);
// Above the open chest and the counter, both at 2, so the coins fly over them.
constexpr int kCoinsZ = 3;
constexpr float kFirstStarSeconds = 0.15f;
constexpr float kStarStepSeconds = 0.35f;

// A negative time reads 0:00; 65 gives 1:05, and minutes are not split into hours.
std::string clockText(int seconds) {
    if (seconds < 0) seconds = 0;
    return stringf("%d:%02d", seconds / 60, seconds % 60);
}

Vec2 centre() {
    const Size win = Director::shared().getWinSize();
    return {win.width / 2, win.height / 2};
}

}  // namespace

CountingLayer* CountingLayer::create() { return initialized(new CountingLayer()); }

CountingLayer::~CountingLayer() = default;

bool CountingLayer::init() {
    if (!Layer::init()) return false;

    Sprite* board = Sprite::createWithSpriteFrameName("u_c_board.png");
    board->setPosition(centre());
    addChild(board, 0);
    board->setScale(0.0f);
    // The fade and the growth are separate actions running side by side; bgAnimDone hangs on the
    // growth, so it comes after kPopSeconds.
    board->runAction(EaseOut::create(FadeIn::create(kPopSeconds), 1.0f));
    board->runAction(Sequence::create({BounceOut::create(ScaleTo::create(kPopSeconds, 1.0f)),
                                       CallWithNode::create(this, &CountingLayer::bgAnimDone)}));

    // The buttons pop in with the board, each growing and fading in about its
    // own centre; the buttons themselves stand at their places from the start,
    // so a tap where one is drawn is that button's.
    m_menu = Menu::create();
    // With the menu at the origin, a button's position is also a layer position: kChestAt serves
    // the closed chest in the menu as well as the open one and the coins in the layer.
    m_menu->setPosition(0, 0);
    addChild(m_menu, kMenuZ);
    m_poppingIn = true;
    setBackKeyEnabled(true);
    return true;
}

void CountingLayer::winAinm() {
    // Set before the pop ends, or bgAnimDone would show the reason for a loss instead of the
    // chest.
    m_won = true;
    startBtnAnim();
}

void CountingLayer::failAinm() {
    startBtnAnimDone_1();
    startBtnAnimDone_2();
}

void CountingLayer::startBtnAnim() {
    startBtnAnimDone();
    startBtnAnimDone_1();
    startBtnAnimDone_2();
}

// The three places are 130 apart going down: 30, 160 and 290 below the middle for next, replay and
// menu.
void CountingLayer::startBtnAnimDone(Node*) {
    const Vec2 c = centre();
    addButton(MenuItemFactory::createMenuItemSprite("u_c_next.png", "u_c_next.png", this, &CountingLayer::clickNext,
                                                    Vec2(c.x, c.y - 30)));
}

void CountingLayer::startBtnAnimDone_1(Node*) {
    const Vec2 c = centre();
    addButton(MenuItemFactory::createMenuItemSprite("u_c_replay.png", "u_c_replay.png", this,
                                                    &CountingLayer::clickReplay, Vec2(c.x, c.y - 130 - 30)));
}

void CountingLayer::startBtnAnimDone_2(Node*) {
    const Vec2 c = centre();
    addButton(MenuItemFactory::createMenuItemSprite("u_c_menu.png", "u_c_menu.png", this, &CountingLayer::click2Menu,
                                                    Vec2(c.x, c.y - 260 - 30)));
}

void CountingLayer::addButton(SpriteMenuItem* button) {
    m_menu->addChild(button);
    // Added while the board pops in: the button's pictures grow and fade in with it.
    if (!m_poppingIn) return;
    const Size size = button->getContentSize();
    for (Sprite* picture : {button->getNormalImage(), button->getSelectedImage()}) {
        if (!picture) continue;
        picture->setAnchorPoint(Vec2(0.5f, 0.5f));
        picture->setPosition(size.width / 2, size.height / 2);
        picture->setScale(0.0f);
        picture->runAction(BounceOut::create(ScaleTo::create(kPopSeconds, 1.0f)));
    }
    if (Sprite* picture = button->getNormalImage()) {
        picture->setOpacity(0);
        picture->runAction(EaseOut::create(FadeIn::create(kPopSeconds), 1.0f));
    }
}

void CountingLayer::bgAnimDone(Node*) {
    // Cleared first, so that a button added from here on skips the pop.
    m_poppingIn = false;
    Sprite* caption = Sprite::createWithSpriteFrameName("u_c_score.png");
    caption->setAnchorPoint(Vec2(1.0f, 0.5f));
    caption->setPosition(300, 730);
    addChild(caption, 0);

    // In ASCII ':' comes right after '9', so with a map that starts at '0' it draws the cell after
    // the ten digits.
    m_scoreLabel = CharMapLabel::create(":0", "g_num.png", 24, 48, '0');
    m_scoreLabel->setAnchorPoint(Vec2(0.0f, 0.5f));
    m_scoreLabel->setPosition(310, 730);
    addChild(m_scoreLabel, 0);

    m_countScore = 0;
    schedule(selector(&CountingLayer::coutingScore), kCountInterval);
    addOutcome();
    if (m_won) {
        addStars();
        addGoldCounter();
        addChest();
    } else {
        addLossReason();
    }
}

// The rating's stars land one by one above the board.
void CountingLayer::addStars() {
    auto* scene = dynamic_cast<GameScene*>(getParent());
    if (!scene) return;
    m_stars = StarStrip::create(scene->getStars(), StarStrip::kResult);
    if (!m_stars) return;
    m_stars->setPosition(kStarsAt);
    addChild(m_stars, kStarsZ);
    m_stars->revealOneByOne(kFirstStarSeconds, kStarStepSeconds);
}

// The gold before the chest's: its coins count the rest up as they land.
void CountingLayer::addGoldCounter() {
    // mUserGold is taken to hold the chest's gold already: a total of 250 with a chest of 10
    // starts at 240, and ten coins bring it back to 250. Once the chest is open no coins are to
    // come, so the full total shows.
    const int before = m_chestOpened ? GameData::mUserGold : GameData::mUserGold - kChestGold;
    m_gold = GoldCounter::create(before);
    if (!m_gold) return;
    m_gold->setPosition(kGoldCounterAt);
    addChild(m_gold, kStarsZ);
}

std::string CountingLayer::lossReason(bool lostOnTime) {
    return lostOnTime ? "Time ran out!" : "The blocks reached the top!";
}

void CountingLayer::addLossReason() {
    auto* scene = dynamic_cast<GameScene*>(getParent());
    m_reason = TextLabel::create(lossReason(scene && scene->isLostOnTime()), "Arial", kReasonSize);
    m_reason->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_reason->setPosition(kReasonAt);
    m_reason->setColor(kLostColor);
    addChild(m_reason, 0);
}

std::string CountingLayer::outcomeText(int levelNumber, bool won, const GoalMeter::Goal& goal,
                                       const GoalMeter::Progress& reached) {
    const std::string outcome = stringf("Level %d %s — ", levelNumber, won ? "cleared" : "failed");
    // A won timed level shows the target as the time lasted, whatever the clock says: a target of
    // 90 gives 1:30 / 1:30, while a loss at 65 gives 1:05 / 1:30.
    if (goal.mode == kGameModeTime) {
        const int lasted = won ? goal.targetTime : reached.clock;
        return outcome + clockText(lasted) + " / " + clockText(goal.targetTime);
    }
    return outcome + stringf("%d / %d", reached.score, goal.targetScore);
}

void CountingLayer::addOutcome() {
    auto* scene = dynamic_cast<GameScene*>(getParent());
    if (!scene) return;
    // Both structs are filled by position, so the values must keep the order of GoalMeter's
    // fields.
    const GoalMeter::Goal goal{GameScene::gameMode, scene->getm_gameTargetTime(), scene->getm_gameTargetScore()};
    const GoalMeter::Progress reached{scene->getShownClock(), scene->getm_gameScore(), m_won};
    m_outcome = TextLabel::create(outcomeText(scene->getCurStage() + 1, m_won, goal, reached), "Arial", kOutcomeSize);
    m_outcome->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_outcome->setPosition(kOutcomeAt);
    m_outcome->setColor(m_won ? kWonColor : kLostColor);
    addChild(m_outcome, 0);
}

void CountingLayer::addChest() {
    m_chest = MenuItemFactory::createMenuItemSprite("u_c_chest_1.png", "u_c_chest_2.png", this,
                                                    &CountingLayer::clickChest, kChestAt);
    // Straight into the menu, not through addButton: the pop is over by now.
    m_menu->addChild(m_chest);
    // The figure is a literal, so a change of kChestGold needs this text changed too, and
    // kChestGoldAt if its length changes.
    CharMapLabel* reward = CharMapLabel::create(";10", "u_c_num.png", 40, 65, '0');
    reward->setAnchorPoint(Vec2(0.0f, 0.5f));
    reward->setPosition(kChestLabelAt);
    addChild(reward, 0);
    TextLabel* gold = TextLabel::create("gold", "Arial", 40);
    gold->setAnchorPoint(Vec2(0.0f, 0.5f));
    gold->setPosition(kChestGoldAt);
    gold->setColor(kChestGoldColor);
    addChild(gold, 0);
    inviteToTheChest();
}

void CountingLayer::inviteToTheChest() {
    // One round is 0.35 s up to 1.12, 0.35 s back and 0.35 s of rest, 1.05 s in all, repeated
    // until clickChest removes the chest.
    m_chest->runAction(RepeatForever::create(Sequence::create(
        {EaseOut::create(ScaleTo::create(kChestBobSeconds, kChestBobScale), 2.0f),
         EaseIn::create(ScaleTo::create(kChestBobSeconds, 1.0f), 2.0f), Delay::create(kChestBobSeconds)})));
    m_chestInvite = TextLabel::create("Tap the chest!", "Arial", kChestInviteSize);
    m_chestInvite->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_chestInvite->setPosition(kChestInviteAt);
    m_chestInvite->setColor(kChestInviteColor);
    addChild(m_chestInvite, 0);
}

void CountingLayer::clickChest(Node*) {
    if (m_chestOpened) return;
    m_chestOpened = true;
    log("CountingLayer::clickChest");
    // Removal with clean-up ends the endless bob; the pointer is cleared since the menu no longer
    // holds the chest.
    if (m_chest) m_menu->removeChild(m_chest, true);
    m_chest = nullptr;
    Sprite* open = Sprite::createWithSpriteFrameName("u_c_chest_0.png");
    open->setPosition(kChestAt);
    addChild(open, kOpenChestZ);
    if (m_chestInvite) m_chestInvite->setVisible(false);
    if (m_gold) addChild(CoinShower::create(kChestAt, m_gold, kChestGold), kCoinsZ);
    // Paid once; in a level the win has paid it already.
    if (auto* scene = dynamic_cast<GameScene*>(getParent())) scene->payWinReward();
}

void CountingLayer::coutingScore(float) {
    auto* scene = dynamic_cast<GameScene*>(getParent());
    if (!scene) {
        log("CountingLayer::coutingScore: the result screen is not in a level-play scene");
        unschedule(selector(&CountingLayer::coutingScore));
        return;
    }
    const int score = scene->getm_gameScore();
    // The sum is cut to a whole number at each step: a score of 100 goes 16, 32, 48, 64, 80, 96,
    // then 112 passes it and is set back to 100.
    m_countScore = static_cast<int>(static_cast<float>(m_countScore) +
                                    static_cast<float>(score) / kStepsPerScore * kStepScale);
    if (m_countScore > score) {
        unschedule(selector(&CountingLayer::coutingScore));
        m_countScore = score;
    }
    char text[32];
    std::snprintf(text, sizeof text, ":%d", m_countScore);
    // Each new figure ticks as it counts up.
    if (m_scoreLabel->getString() != text) PersonalAudioEngine::sharedEngine()->playFeedback(kSoundCount);
    m_scoreLabel->setString(text);
}

void CountingLayer::clickNext(Node*) {
    log("CountingLayer::clickNext");
    // From here the parent no longer holds this layer, so nothing below may touch its members.
    removeFromParent(true);
    // Cleared before shareGameScene is asked, so that the finished scene is not handed on.
    GameScene::mGameScene = nullptr;
    GameScene* next = GameScene::shareGameScene();
    if (!next) {
        log("CountingLayer::clickNext: no level-play scene");
        return;
    }
    Director::shared().replaceScene(next);
    next->nextAnim();
}

void CountingLayer::clickReplay(Node*) {
    log("CountingLayer::clickReplay");
    // The parent is read before removeFromParent, after which there would be none to reset.
    auto* scene = dynamic_cast<GameScene*>(getParent());
    if (scene) {
        scene->reset();
    } else {
        log("CountingLayer::clickReplay: the result screen is not in a level-play scene");
    }
    removeFromParent(true);
}

void CountingLayer::click2Menu(Node*) {
    log("CountingLayer::click2Menu");
    // If the menu scene cannot be made, the result screen stays and its buttons can be used again.
    if (MainMenuScene* menu = MainMenuScene::create()) Director::shared().replaceScene(menu);
}

void CountingLayer::keyBackClicked() { click2Menu(nullptr); }
