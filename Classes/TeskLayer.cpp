/*
 * Runs the rising board: each frame update() lifts the blocks, adds a row from below when there is
 * room and ends the game when a block in the top row passes the limit. m_model says which block
 * stands in which cell while the blocks themselves are children of this layer, so a block must
 * leave both together. A touch collects a fitting group of four in m_candidates and marks it with
 * tips; lifting the finger breaks the group, draws the next shape and lets checkLine() close
 * emptied rows. An armed bomb or lightning takes the touch first and breaks its cells through the
 * same destroyTeskByMapPos(). Level, speed, score and panel are reached through the parent
 * GameScene, so initProperties() belongs after the layer has been added to it.
 */
#include "TeskLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "DangerWarning.h"
#include "FirstMovePointer.h"
#include "GameScene.h"
#include "PanelLayer.h"
#include "PersonalAudioEngine.h"
#include "ShakeAction.h"
#include "engine/actions/CallBack.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/Moves.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Text.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/system/Log.h"
#include "engine/ui/Labels.h"

using namespace eng;

namespace {

// Item pictures made with the board: a full board carries about eight items
// (8 % of its 104 blocks on the first levels, fewer later), more than 24 about
// once in two million boards. More are made if ever needed.
constexpr int kItemPicturesMade = 24;

constexpr float kIntroSeconds = 1.5f;
constexpr float kIntroRise = 160.0f;
// Row 10 starts at 80 * 10 - 880 = -80 and the intro lifts it by 160 to 80, besides the steady
// rise.
constexpr float kStartY = -880.0f;  // row r starts at 80 r + this
// Compared with a block's bottom edge, as blocks are anchored at their lower left corner.
constexpr float kTopLimit = 880.0f;
// Units per frame at speed 1, not scaled by the frame time. At 60 frames a second this is the 18
// units a second that StarRating uses for the board's pace, so the two have to change together.
constexpr float kRisePerFrame = 0.3f;
constexpr float kDropSeconds = 0.5f;
constexpr float kLineScaleDelay = 0.25f;
constexpr float kBoardMoveScaleDelay = 0.2f;
constexpr float kPulseSeconds = 0.25f;
constexpr float kPulseScale = 1.03f;
constexpr float kBreakFrameSeconds = 0.034f;
constexpr float kFlashFrameSeconds = 0.05f;
constexpr float kLabelRiseSeconds = 0.5f;
constexpr float kLabelFadeSeconds = 0.3f;
// The same 20 is written out in scoreAnim's label and is kPointsPerMatch in StarRating; a change
// here alone would make them disagree.
constexpr int kGroupScore = 20;
constexpr int kPropScore = 10;
// Blocks use their row as z order, so effects need a z above the highest row.
constexpr int kEffectZ = 30;
constexpr int kPointerZ = 33;  // over effects, score labels and praise
// The pulsing time warning, found again to take it away.
constexpr int kTimeUpTag = 7001;
constexpr int kLabelZ = 31;
constexpr uint8_t kTipOpacity = 128;
const Color3 kGameOverTint(129, 134, 78);
// Feedback.
constexpr int kWarningZ = 19;  // above the blocks, below the tips
// A touch where the target does not fit: the block shakes hard and flushes red.
constexpr float kShakeStep = 14.0f;
constexpr float kShakeSeconds = 0.05f;
constexpr int kShakeSwings = 3;
const Color3 kNoFitTint(255, 110, 110);
// Floating score labels stay this far inside the screen's sides, board pulse and all.
constexpr float kLabelMargin = 16.0f;
constexpr float kPopFrom = 0.4f;
constexpr float kPopSeconds = 0.25f;
// A block is on screen when its centre is between the HUD's bars.
constexpr float kBottomBarTop = 100.0f;

void playEffect(const char* file) { PersonalAudioEngine::sharedEngine()->playEffect(file, false); }

}  // namespace

TeskLayer* TeskLayer::create() { return initialized(new TeskLayer()); }

TeskLayer::~TeskLayer() = default;

bool TeskLayer::init() {
    if (!Layer::init()) return false;
    // Only the empty state is set up here. The blocks wait for initProperties(), because their
    // items depend on the level and the layer has no parent scene yet.
    initData();
    m_danger = DangerWarning::create();
    addChild(m_danger, kWarningZ);
    m_hint.makeGlows();
    makeItemPictures();
    scheduleUpdate();
    setTouchEnabled(true);
    return true;
}

void TeskLayer::onEnter() { Layer::onEnter(); }

void TeskLayer::onExit() { Layer::onExit(); }

void TeskLayer::registerWithTouchDispatcher() { Director::shared().touchDispatcher().addHandler(this, this, 0, true); }

bool TeskLayer::onTouchBegan(Touch* touch) {
    const Vec2 t = convertTouchToNodeSpace(*touch);
    // Both always asked: only the armed one acts.
    const bool bomb = useProp_bomb(t);
    const bool lightning = useProp_lightning(t);
    // Claiming the touch lets onTouchEnded follow, whose checkLine closes a row the prop has
    // emptied.
    if (bomb || lightning) return true;
    if (!dealWithTouch(t)) return false;
    // dealWithTouch succeeds on any block, fitting or not; the number of candidates tells whether
    // the shape fits here.
    if (m_candidates.size() != 4) shakeNoFit(blockAt(t));
    return true;
}

void TeskLayer::onTouchMoved(Touch* touch) {
    const Vec2 t = convertTouchToNodeSpace(*touch);
    // The old group is dropped before anything else, so a finger that slides off it and lifts over
    // empty space or the HUD breaks nothing.
    m_candidates.clear();
    destroyTipTesks();
    log("TeskLayer::onTouchMoved");
    // A finger slid onto the HUD's bars matches nothing hidden beneath them.
    GameScene* scene = gameScene();
    PanelLayer* hud = scene ? scene->getPanelLayer() : nullptr;
    if (hud && hud->coversPoint(touch->getLocation())) return;
    dealWithTouch(t);
}

void TeskLayer::onTouchEnded(Touch*) {
    log("TeskLayer::onTouchEnded");
    // Breaking comes first, since it is what can empty the row that checkLine looks for.
    destroyTesks();
    checkLine(nullptr);
}

void TeskLayer::onTouchCancelled(Touch*) {
    // Ends the touch like a release, but without breaking the marked group.
    m_candidates.clear();
    destroyTipTesks();
}

GameScene* TeskLayer::gameScene() const {
    auto* scene = dynamic_cast<GameScene*>(getParent());
    if (!scene) log("TeskLayer: not on a GameScene");
    return scene;
}

// Stages from 6 up share the last row: stage 9 gives 6. Without a scene the first row is used.
int TeskLayer::levelRow() const {
    GameScene* scene = gameScene();
    const int stage = scene ? scene->getCurStage() : 0;
    return std::clamp(stage, 0, kShapeLevelRows - 1);
}

Tesk* TeskLayer::getTesk(int column, int row) const { return m_model.at(column, row); }

void TeskLayer::clearCell(int column, int row) {
    // The block leaves the model before the layer lets go of it, so the model never points at a
    // removed block.
    if (Tesk* block = m_model.take(Cell{column, row})) removeChild(block, true);
}

// --- the board cycle ---

void TeskLayer::initData() {
    m_model.clear();
    m_candidates.clear();
    m_tips.clear();
    // A null picture makes the next update() draw a target shape.
    m_elsSprite = nullptr;
}

void TeskLayer::initProperties() {
    GameScene* scene = gameScene();
    m_speed = scene ? scene->getLevelSpeed() : 0.0f;
    log("TeskLayer::initProperties");
    addTesks();
    if (scene && scene->getCurStage() == 0) addFirstMovePointer();
}

// The first level leads the first matches: the hint shows at once and a
// pointer says where to touch.
void TeskLayer::addFirstMovePointer() {
    m_pointer = FirstMovePointer::create();
    if (!m_pointer) return;
    addChild(m_pointer, kPointerZ);
    m_hint.leadFor(FirstMovePointer::kMatchesToLead);
}

Tesk* TeskLayer::addTesk(int id, Cell cell, Vec2 position) {
    logTrace("TeskLayer::addTesk-1");
    Tesk* block = Tesk::create(id, kTeskTypeNormal, cell);
    block->setAnchorPoint(Vec2(0, 0));
    block->setPosition(position);
    addChild(block, cell.row);
    logTrace("TeskLayer::addTesk-2");
    logTrace("TeskLayer::addTesk-5");
    const int item = getRandomItemId();
    if (item != -1) {
        logTrace("TeskLayer::addTesk-item%d", item);
        Sprite* picture = itemPicture(item);
        picture->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The middle of an 80 unit cell, in the block's own coordinates.
        picture->setPosition(40, 40);
        block->addChild(picture, 1);
        block->setItem(picture);
        logTrace("TeskLayer::addTesk-6");
    }
    // Set even when there is no item: a new block starts with item id 0, which destroyTeskByMapPos
    // would take for a real item.
    block->setItemID(item);
    logTrace("TeskLayer::addTesk-7");
    if (!m_model.put(cell, block)) {
        logWarning("TeskLayer::addTesk-off the board %d,%d", cell.column, cell.row);
    }
    return block;
}

// Fills the pool ahead of play. Which frame the pictures start with does not matter, as
// itemPicture() sets the right one when it hands a picture out.
void TeskLayer::makeItemPictures() {
    m_itemPictures.reserve(2 * kItemPicturesMade);
    for (int i = 0; i < kItemPicturesMade; ++i) {
        m_itemPictures.emplace_back(Sprite::createWithSpriteFrameName("g_item_0.png"));
    }
}

// A pooled picture without a parent counts as spare, so the caller has to attach the result at
// once or the next call may hand out the same one. The pool's own reference keeps a picture alive
// after its block is gone.
Sprite* TeskLayer::itemPicture(int item) {
    const std::string frame = stringf("g_item_%d.png", item);
    for (const Ref<Sprite>& spare : m_itemPictures) {
        if (spare->getParent()) continue;
        // The picture may come from a broken block, so actions, scale, opacity, tint, visibility
        // and tag are all reset.
        spare->stopAllActions();
        spare->unscheduleAll();
        spare->initWithSpriteFrameName(frame);
        spare->setScale(1.0f);
        spare->setOpacity(255);
        spare->setColor(Color3());
        spare->setVisible(true);
        spare->setTag(kNoTag);
        return spare.get();
    }
    Sprite* picture = Sprite::createWithSpriteFrameName(frame);
    m_itemPictures.emplace_back(picture);
    return picture;
}

void TeskLayer::addTesks() {
    for (int r = 0; r < kRows; ++r) {
        // Drawn once per row, so every block of a row has the same colour.
        const int colour = Board::drawColour();
        for (int c = 0; c < kColumns; ++c) {
            const float x = kCellSize * c;
            const float y = kCellSize * r + kStartY;
            logTrace("TeskLayer::addTesks dx-%f,dy_%f", x, y);
            Tesk* block = addTesk(colour, Cell{c, r}, Vec2(x, y));
            // A relative move, because update() goes on lifting the same blocks while the intro
            // runs.
            block->runAction(BackInOut::create(MoveBy::create(kIntroSeconds, Vec2(0, kIntroRise))));
        }
    }
}

// Adds to y, and y grows upwards, so despite the name the blocks rise: at speed 2 by 0.6 units a
// frame.
void TeskLayer::tesksMoveDown() {
    const float d = kRisePerFrame * m_speed;
    m_model.forEachBlock([d](Tesk* block) {
        const Vec2 p = block->getPosition();
        block->setPosition(p.x, p.y + d);
    });
}

// Brings in a new bottom row once the present one has fully risen past y = 0. Every block is
// renumbered one row up first, which frees row 0 for the newcomers. The z order has to follow the
// row.
void TeskLayer::creatNew() {
    Tesk* corner = m_model.at(0, 0);
    if (!corner || corner->getPosition().y < 0) return;
    m_model.shiftUp([this](Tesk* block, Cell cell) {
        block->setMapPos(cell);
        reorderChild(block, cell.row);
    });
    // Measured from the old corner block, now in row 1, not from zero, so no gap opens: a corner
    // at 0.4 puts the new row at -79.6.
    const float y = corner->getPosition().y - kCellSize;
    const int colour = Board::drawColour();
    for (int c = 0; c < kColumns; ++c) {
        const float x = kCellSize * c;
        logTrace("creatNew-%f,-%f", x, y);
        addTesk(colour, Cell{c, 0}, Vec2(x, y));
    }
}

void TeskLayer::checkGameOver() {
    for (int c = 0; c < kColumns; ++c) {
        const Tesk* block = m_model.at(c, kRows - 1);
        // A block exactly at the limit still plays on; one above it is enough to end the game.
        if (block && block->getPosition().y > kTopLimit) {
            if (GameScene* scene = gameScene()) scene->gameOver();
            return;
        }
    }
}

// The order matters: blocks move first, so that tips, danger warning, hint and pointer work from
// this frame's positions. creatNew() comes before checkGameOver() because its renumbering decides
// which blocks are in the top row.
void TeskLayer::update(float dt) {
    if (!m_elsSprite) createELSTYPE();
    tesksMoveDown();
    updateTipTesks();
    m_danger->watch(highestBlockY(), dt);
    m_hint.update();
    if (m_pointer) m_pointer->follow(m_hint.group());
    m_praise.update();
    creatNew();
    checkGameOver();
}

void TeskLayer::scale(float) {
    // Scheduled calls repeat, so the method takes itself off the schedule to pulse only once.
    unschedule(selector(&TeskLayer::scale));
    runAction(Sequence::create({ScaleTo::create(kPulseSeconds, kPulseScale), ScaleTo::create(kPulseSeconds, 1.0f)}));
}

void TeskLayer::timeUp() {
    const Size win = Director::shared().getWinSize();
    Sprite* banner = Sprite::createWithSpriteFrameName("g_timeup_0.png");
    banner->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(banner, kEffectZ, kTimeUpTag);
    const std::vector<std::string> frames = {"g_timeup_1.png", "g_timeup_2.png"};
    banner->runAction(RepeatForever::create(FrameAnimation::create(FrameList::create(frames, 0.5f))));
}

// Loops until no tagged banner is left, so several timeUp() calls are undone by one call.
void TeskLayer::stopTimeUp() {
    while (Node* banner = getChildByTag(kTimeUpTag)) removeChild(banner, true);
}

void TeskLayer::gameOver() {
    setTouchEnabled(false);
    // Without update() the board stands still, no row enters and checkGameOver() is not reached
    // again.
    unscheduleUpdate();
    m_danger->stop();
    m_hint.clear();
    m_model.forEachBlock([](Tesk* block) { block->setColor(kGameOverTint); });
}

// --- shapes, tips and matching ---

void TeskLayer::createELSTYPE() {
    m_elsType = createELSTYPE_byLv();
    // The previous target goes before the new one is made, so the panel shows one shape at a time.
    if (m_elsSprite) m_elsSprite->removeFromParent(true);
    Sprite* picture = Sprite::createWithSpriteFrameName(stringf("g_els_%d.png", m_elsType));
    picture->setPosition(100, 900);
    picture->setScale(kPopFrom);
    picture->runAction(BackOut::create(ScaleTo::create(kPopSeconds, 1.0f)));
    PersonalAudioEngine::sharedEngine()->playFeedback(kSoundNewShape);
    GameScene* scene = gameScene();
    if (PanelLayer* panel = scene ? scene->getPanelLayer() : nullptr) {
        panel->addChild(picture, 1);
    } else {
        log("TeskLayer::createELSTYPE-no panel");
    }
    m_elsSprite = picture;
}

ELSTYPE TeskLayer::createELSTYPE_byLv() { return Board::drawShape(levelRow()); }

void TeskLayer::checkTeskRound(Cell cell, ELSTYPE kind) {
    switch (kind) {
        case kShapeStraight: checkTeskRound_0(cell); break;
        case kShapeSquare: checkTeskRound_1(cell); break;
        case kShapeZ: checkTeskRound_2(cell); break;
        case kShapeS: checkTeskRound_3(cell); break;
        case kShapeJ: checkTeskRound_4(cell); break;
        case kShapeL: checkTeskRound_5(cell); break;
        case kShapeT: checkTeskRound_6(cell); break;
    }
}

RefList<Tesk>* TeskLayer::checkTeskRound_0(Cell cell) { return checkTeskRound_base(cell, kShapeStraight); }
RefList<Tesk>* TeskLayer::checkTeskRound_1(Cell cell) { return checkTeskRound_base(cell, kShapeSquare); }
RefList<Tesk>* TeskLayer::checkTeskRound_2(Cell cell) { return checkTeskRound_base(cell, kShapeZ); }
RefList<Tesk>* TeskLayer::checkTeskRound_3(Cell cell) { return checkTeskRound_base(cell, kShapeS); }
RefList<Tesk>* TeskLayer::checkTeskRound_4(Cell cell) { return checkTeskRound_base(cell, kShapeJ); }
RefList<Tesk>* TeskLayer::checkTeskRound_5(Cell cell) { return checkTeskRound_base(cell, kShapeL); }
RefList<Tesk>* TeskLayer::checkTeskRound_6(Cell cell) { return checkTeskRound_base(cell, kShapeT); }

// Replaces m_candidates with the group found around the cell, or leaves it empty when the shape
// does not fit, so its size is either 4 or 0. The result points at m_candidates itself and changes
// with the next check.
RefList<Tesk>* TeskLayer::checkTeskRound_base(Cell cell, ELSTYPE kind) {
    Tesk* group[4];
    const bool fits = m_model.matchAt(
        cell, kind, group, [](Cell partner) { logTrace("tesks2destroy-add:x-%d, y-%d", partner.column, partner.row); });
    m_candidates.clear();
    if (fits) {
        for (Tesk* block : group) m_candidates.push_back(block);
    }
    return &m_candidates;
}

// The result says whether a block was touched, not whether the shape fits; for that, callers look
// at m_candidates.
bool TeskLayer::dealWithTouch(Vec2 p) {
    const Tesk* block = blockAt(p);
    if (!block) return false;
    const Cell cell = block->getMapPos();
    logTrace("TeskLayer::checkTeskRound, x-%d, y-%d", cell.column, cell.row);
    checkTeskRound(cell, m_elsType);
    showTipTesks();
    return true;
}

// Tests each block where it is drawn, so a block still dropping is hit at its present place.
// cellAt() instead works from an ideal grid hung on the corner block.
Tesk* TeskLayer::blockAt(Vec2 p) const {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            Tesk* block = m_model.at(c, r);
            if (!block) continue;
            Rect box = block->rect();
            box.origin = block->getPosition();
            if (box.containsPoint(p)) return block;
        }
    }
    return nullptr;
}

void TeskLayer::showTipTesks() {
    if (m_candidates.size() != 4) return;
    // Old tips go first, or sliding to another group would leave them behind.
    destroyTipTesks();
    for (Tesk* block : m_candidates) {
        Sprite* tip = Sprite::createWithSpriteFrameName("g_tips_top.png");
        tip->setAnchorPoint(Vec2(0, 0));
        tip->setOpacity(kTipOpacity);
        tip->setPosition(block->getPosition());
        addChild(tip, block->getMapPos().row + kTipZ);
        m_tips.push_back(tip);
    }
}

void TeskLayer::updateTipTesks() {
    if (m_candidates.size() != 4 || m_tips.size() != 4) return;
    // Tip i belongs to candidate i, as showTipTesks() made them in that order. The tips are
    // children of the layer, not of the blocks, so they have to be moved along.
    for (std::size_t i = 0; i < 4; ++i) m_tips[i]->setPosition(m_candidates[i]->getPosition());
}

void TeskLayer::destroyTipTesks() {
    // Tips are made four at a time, so the list holds either four or none.
    if (m_tips.size() == 4) {
        for (Sprite* tip : m_tips) removeChild(tip, true);
    }
    m_tips.clear();
}

void TeskLayer::destroyTesks() {
    if (m_candidates.size() == 4) {
        for (std::size_t i = 0; i < 4; ++i) {
            Tesk* block = m_candidates[i];
            // One label and one score for the whole group, placed at its second block: a match
            // earns 20 points, not 80.
            if (i == 1) scoreAnim(block->getPosition());
            destroyTeskByMapPos(block->getMapPos());
        }
        m_hint.matched();
        // The second block has already left the board here but its position is still read, so
        // m_candidates may be cleared only afterwards.
        m_praise.matched(m_candidates[1]->getPosition() + Vec2(kCellSize / 2, kCellSize / 2));
        if (m_pointer) m_pointer->matched();
        createELSTYPE();
    }
    m_candidates.clear();
    destroyTipTesks();
}

void TeskLayer::destroyTeskByMapPos(Cell cell) {
    // Null means there is nothing to break in this cell, and then there is no effect and no item.
    Tesk* block = m_model.takeToBreak(cell);
    if (!block) return;
    const int item = block->getItemID();
    if (item != -1) {
        // The picture is taken off the block, which makes it spare again for itemPicture(). The id
        // is reset separately because removeItem() leaves it alone.
        block->removeItem();
        block->setItemID(-1);
        pickUpAItem(item, block->getPosition());
    }
    // The effect needs the block's colour and position, so it starts before the block is removed.
    teskAnim(block->getId(), block->getPosition());
    removeChild(block, true);
}

void TeskLayer::teskAnim(int id, Vec2 position) {
    Sprite* effect = Sprite::createWithSpriteFrameName(stringf("g_%d_blockdis_f%d.png", id + 1, 0));
    effect->setAnchorPoint(Vec2(0, 0));
    effect->setPosition(position.x - 45, position.y - 40);
    addChild(effect, kEffectZ);
    std::vector<std::string> frames;
    for (int f = 1; f <= 4; ++f) frames.push_back(stringf("g_%d_blockdis_f%d.png", id + 1, f));
    // Four frames of 0.034 s last about 0.14 s; then teskAnim_over takes the effect off the layer.
    effect->runAction(
        Sequence::create({FrameAnimation::create(FrameList::create(frames, kBreakFrameSeconds)),
                          CallWithNodeAndData::create(this, &TeskLayer::teskAnim_over, static_cast<Node*>(effect))}));
}

// The node to remove travels in data. Score labels, the flash and the blast end through here too.
void TeskLayer::teskAnim_over(Node*, void* data) {
    if (data) removeChild(static_cast<Node*>(data), true);
}

void TeskLayer::checkLine(Node*) {
    // Closes one empty row per call. Each dropped block calls checkLine again on landing, so
    // several empty rows close one after another until nothing moves.
    const int empty = m_model.lowestEmptyRow();
    if (empty < 0) return;
    log("checkLine:%dline is null.", empty);
    const bool moved = m_model.dropRowsAbove(empty, [this](Tesk* block, Cell cell) {
        // The cell changes at once while the picture takes half a second to follow: with row 3
        // empty, a block of row 4 counts as row 3 from here on.
        block->setMapPos(cell);
        block->runAction(Sequence::create({BackOut::create(MoveBy::create(kDropSeconds, Vec2(0, -kCellSize))),
                                           CallWithNode::create(this, &TeskLayer::checkLine)}));
    });
    // Empty rows with no blocks above them move nothing, which ends the chain without sound or
    // pulse.
    if (!moved) return;
    playEffect("line.ogg");
    schedule(selector(&TeskLayer::scale), kLineScaleDelay);
}

// The label rises from the block, and drifts in from a side of the screen
// that would cut it (board pulse and all).
void TeskLayer::runScoreLabel(Node* label, Vec2 p) {
    const float width = label->getContentSize().width;
    const float right = Director::shared().getWinSize().width - kLabelMargin - width;
    // On a screen 640 wide, a label of width 135 may start at 640 - 16 - 135 = 489 at most, so one
    // from x = 560 drifts 71 to the left. The inner max keeps the upper bound from falling below
    // the lower, which std::clamp does not allow.
    const float inside = std::clamp(p.x, kLabelMargin, std::max(kLabelMargin, right));
    label->runAction(Sequence::create({EaseOut::create(MoveBy::create(kLabelRiseSeconds, Vec2(inside - p.x, 80)), 1.0f),
                                       FadeOut::create(kLabelFadeSeconds),
                                       CallWithNodeAndData::create(this, &TeskLayer::teskAnim_over, label)}));
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(p);
    addChild(label, kLabelZ);
    playEffect("score.mp3");
}

void TeskLayer::scoreAnim(Vec2 position) {
    if (GameScene* scene = gameScene()) scene->addScore(kGroupScore);
    // The character ':' follows '9' in ASCII, so it picks the picture right after the ten digits.
    runScoreLabel(CharMapLabel::create(":20", "g_num_c.png", 45, 75, '0'), position);
}

// --- props and items ---

int TeskLayer::getRandomItemId() {
    logTrace("TeskLayer::getRandomItemI-1");
    const int row = levelRow();
    logTrace("TeskLayer::getRandomItemI-%d", row);
    // Two draws: first whether the block carries an item at this level, then which one. -1 stands
    // for none.
    const bool carries = Board::drawsAnItem(row);
    logTrace("TeskLayer::getRandomItemI-2");
    if (!carries) return -1;
    logTrace("TeskLayer::getRandomItemI-2");
    const int item = Board::drawItem();
    logTrace("TeskLayer::getRandomItemI-3");
    return item;
}

void TeskLayer::pickUpAItem(int itemId, Vec2 p) {
    if (GameScene* scene = gameScene()) scene->pickUpAItem(itemId, p);
}

// Places a cell on the grid hung on the corner block: with the corner at (0, -30), column 2 of row
// 3 starts at (160, 210). The corner must exist; cellAt() checks that before calling.
Rect TeskLayer::cellRect(int column, int row) const {
    const Tesk* corner = m_model.at(0, 0);
    const Vec2 origin = corner->getPosition();
    const Size size = corner->rect().size;
    return Rect(origin.x + kCellSize * column, origin.y + kCellSize * row, size.width, size.height);
}

Cell TeskLayer::cellAt(Vec2 p) const {
    if (!m_model.at(0, 0)) return Cell::none();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Only cells holding a block count, so a prop aimed at a gap finds no cell and is not
            // used up.
            if (m_model.at(c, r) && cellRect(c, r).containsPoint(p)) return Cell{c, r};
        }
    }
    return Cell::none();
}

// A miss also gives (0, 0), which cannot be told from a hit on the corner; cellAt() keeps the two
// apart.
Cell TeskLayer::getMapPos(Vec2 p) {
    const Cell cell = cellAt(p);
    return cell.isNone() ? Cell{0, 0} : cell;
}

bool TeskLayer::useProp_lightning(Vec2 t) {
    GameScene* scene = gameScene();
    if (!scene || scene->getPropId() != kPropLightning) return false;
    const Cell cell = cellAt(t);
    // With no cell hit the prop stays armed, and the touch goes on to ordinary matching.
    if (cell.isNone()) return false;
    destroyTesks_lightning(cell);
    useProp_lightning_create(t);
    scene->useAProp();
    return true;
}

void TeskLayer::destroyTesks_lightning(Cell cell) {
    for (Cell target : Board::lightningCells(cell)) breakByProp(target);
}

void TeskLayer::useProp_lightning_create(Vec2 t) {
    const Size win = Director::shared().getWinSize();
    Sprite* flash = Sprite::createWithSpriteFrameName("g_flash_0.png");
    flash->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Always centred across the screen; only the height follows the touch.
    flash->setPosition(win.width / 2, t.y + 40);
    addChild(flash, kEffectZ);
    const std::vector<std::string> names = {"g_flash_1.png", "g_flash_2.png", "g_flash_3.png", "g_flash_4.png"};
    FrameList* frames = FrameList::create(names, kFlashFrameSeconds);
    flash->runAction(Sequence::create(
        {Repeat::create(FrameAnimation::create(frames), 2),
         CallWithNodeAndData::create(this, &TeskLayer::useProp_lightning_over, static_cast<Node*>(flash))}));
    playEffect("lightning.mp3");
}

void TeskLayer::useProp_lightning_over(Node* node, void* data) { teskAnim_over(node, data); }

bool TeskLayer::useProp_bomb(Vec2 t) {
    GameScene* scene = gameScene();
    if (!scene || scene->getPropId() != kPropBomb) return false;
    const Cell cell = cellAt(t);
    if (cell.isNone()) return false;
    // The cells are worked out from the touched cell, while the blast is drawn at the exact touch
    // point.
    for (Cell target : Board::bombCells(cell)) breakByProp(target);
    scene->useAProp();
    useProp_bomb_create(t);
    return true;
}

void TeskLayer::useProp_bomb_create(Vec2 t) {
    Sprite* blast = Sprite::createWithSpriteFrameName("g_bomb_f02.png");
    blast->setPosition(t);
    addChild(blast, kEffectZ);
    std::vector<std::string> frames;
    // Only the even frames, 2 to 16: eight frames of 0.034 s, about 0.27 s.
    for (int f = 2; f <= 16; f += 2) frames.push_back(stringf("g_bomb_f%02d.png", f));
    blast->runAction(Sequence::create(
        {FrameAnimation::create(FrameList::create(frames, kBreakFrameSeconds)),
         CallWithNodeAndData::create(this, &TeskLayer::useProp_bomb_anim_over, static_cast<Node*>(blast))}));
    // Shakes the layer itself, so the whole board moves with it.
    runAction(ShakeAction::actionWithDuration(1.0f, Vec2(16, 16)));
    playEffect("bomb.ogg");
}

void TeskLayer::useProp_bomb_anim_over(Node* node, void* data) { teskAnim_over(node, data); }

// A block of the entering row scores but stays.
void TeskLayer::breakByProp(Cell cell) {
    // Scored before breaking, while the block can still be found in its cell. Empty cells earn
    // nothing, so a prop that hits three blocks adds 30 points.
    if (Tesk* block = m_model.at(cell)) scoreAnimProp(block->getPosition(), kPropScore);
    destroyTeskByMapPos(cell);
}

void TeskLayer::useProp_up() {
    // Each block reported by the model moves down one cell, so the cell it is given has to be the
    // one directly below. Unlike checkLine, the landing starts no further drop.
    const bool moved = m_model.dropIntoGaps([](Tesk* block, Cell cell) {
        block->setMapPos(cell);
        block->runAction(BounceOut::create(MoveBy::create(kDropSeconds, Vec2(0, -kCellSize))));
    });
    if (moved) schedule(selector(&TeskLayer::scale), kBoardMoveScaleDelay);
}

void TeskLayer::scoreAnimProp(Vec2 p, int points) {
    const std::string text = stringf("%d", points);
    if (GameScene* scene = gameScene()) scene->addScore(points);
    runScoreLabel(CharMapLabel::create(text, "g_prop_num.png", 17, 26, '0'), p);
}

// --- feedback ---

void TeskLayer::shakeNoFit(Tesk* block) {
    if (!block) return;
    PersonalAudioEngine::sharedEngine()->playFeedback(kSoundNoFit);
    // From the block's place the swings lead to +14, -14, +14, -14 and back to 0 in 0.4 s. That
    // holds for an odd kShakeSwings; with 2 the moves would end 28 to the right.
    std::vector<FiniteTimeAction*> swings = {MoveBy::create(kShakeSeconds, Vec2(kShakeStep, 0))};
    for (int i = 0; i < kShakeSwings; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        swings.push_back(MoveBy::create(2 * kShakeSeconds, Vec2(2 * side * kShakeStep, 0)));
    }
    swings.push_back(MoveBy::create(kShakeSeconds, Vec2(kShakeStep, 0)));
    swings.push_back(CallWithNode::create(this, &TeskLayer::shakeNoFitDone));
    block->setColor(kNoFitTint);
    block->runAction(Sequence::create(swings));
}

// Blocks only ever move up and down: the column puts x back exactly.
void TeskLayer::shakeNoFitDone(Node* node) {
    auto* block = dynamic_cast<Tesk*>(node);
    if (!block) return;
    block->setPosition(kCellSize * static_cast<float>(block->getMapPos().column), block->getPosition().y);
    // A tint of its own only: the end of the level tints the board otherwise.
    if (block->getColor() == kNoFitTint) block->setColor(Color3(255, 255, 255));
}

float TeskLayer::highestBlockY() const {
    // Starts from a height far below the screen, which is also the answer when the board has no
    // blocks.
    float highest = -kCellSize * kRows;
    m_model.forEachBlock([&highest](const Tesk* block) { highest = std::max(highest, block->getPosition().y); });
    return highest;
}

bool TeskLayer::isShown(const Tesk* block) {
    // Both bounds are exclusive: a block at y = 60 has its centre at 100 and does not count as
    // shown, one at 61 does.
    const float centre = block->getPosition().y + kCellSize / 2;
    return centre > kBottomBarTop && centre < DangerWarning::kLineY;
}

// Searches from the top row down and stops at the first group that is wholly on screen. The
// contents of group count only when the result is true; after a failure it may hold blocks of a
// rejected group.
bool TeskLayer::findFit(ELSTYPE kind, Tesk* group[4]) const {
    for (int r = kRows - 1; r > 0; --r) {
        for (int c = 0; c < kColumns; ++c) {
            if (!m_model.matchAt(Cell{c, r}, kind, group)) continue;
            // Starting above row 0 is not enough, as a shape can reach down into the entering row,
            // so all four blocks are checked.
            const bool allShown = std::all_of(group, group + 4,
                                              [](const Tesk* b) { return b->getMapPos().row > 0 && isShown(b); });
            if (allShown) return true;
        }
    }
    return false;
}
