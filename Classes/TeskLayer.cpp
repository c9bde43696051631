#include "TeskLayer.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "DangerWarning.h"
#include "GameScene.h"
#include "PanelLayer.h"
#include "PersonalAudioEngine.h"
#include "RandomDraw.h"
#include "ShakeAction.h"
#include "engine/Engine.h"
#include "engine/base/Text.h"

using namespace eng;

namespace {

// Each entry: the other three cells of the shape as (dx, dy) from the
// touched cell, dx to the right, dy up.
const int kMatchStraight[2][4][6] = {
    {{-3, 0, -2, 0, -1, 0}, {-2, 0, -1, 0, 1, 0}, {-1, 0, 1, 0, 2, 0}, {1, 0, 2, 0, 3, 0}},
    {{0, 3, 0, 2, 0, 1}, {0, 2, 0, 1, 0, -1}, {0, 1, 0, -1, 0, -2}, {0, -1, 0, -2, 0, -3}},
};

const int kMatchSquare[1][4][6] = {
    {{-1, 0, -1, 1, 0, 1}, {0, 1, 1, 1, 1, 0}, {1, 0, 1, -1, 0, -1}, {0, -1, -1, -1, -1, 0}},
};

const int kMatchZ[2][4][6] = {
    {{-1, 0, -1, 1, -2, 1}, {-1, 1, 0, 1, 1, 0}, {-1, 0, 0, -1, 1, -1}, {1, 0, 1, -1, 2, -1}},
    {{0, 1, 1, 1, 1, 2}, {0, -1, 1, 0, 1, 1}, {-1, -1, -1, 0, 0, 1}, {-1, -2, -1, -1, 0, -1}},
};

const int kMatchS[2][4][6] = {
    {{1, 0, 1, 1, 2, 1}, {-1, 0, 0, 1, 1, 1}, {-1, -1, 0, -1, 1, 0}, {-2, -1, -1, -1, -1, 0}},
    {{0, 1, -1, 1, -1, 2}, {0, 1, 1, 0, 1, -1}, {0, -1, -1, 0, -1, 1}, {0, -1, 1, -1, 1, -2}},
};

const int kMatchJ[4][4][6] = {
    {{0, 1, -1, 1, -2, 1}, {0, -1, -1, 0, -2, 0}, {-1, 0, 1, 0, 1, -1}, {1, 0, 2, 0, 2, -1}},
    {{-1, 0, -2, 0, -2, 1}, {1, 0, -1, 0, -1, 1}, {0, 1, 1, 0, 2, 0}, {0, -1, 1, -1, 2, -1}},
    {{1, 2, 0, 1, 0, 2}, {1, 1, 0, 1, 0, -1}, {1, 0, 0, -1, 0, -2}, {-1, 0, -1, -1, -1, -2}},
    {{1, 0, 1, 1, 1, 2}, {-1, 0, 0, 1, 0, 2}, {-1, -1, 0, -1, 0, 1}, {0, -1, 0, -2, -1, -2}},
};

const int kMatchL[4][4][6] = {
    {{0, 1, 1, 1, 2, 1}, {0, -1, 1, 0, 2, 0}, {-1, -1, -1, 0, 1, 0}, {-2, -1, -2, 0, -1, 0}},
    {{1, 0, 2, 0, 2, 1}, {-1, 0, 1, 0, 1, 1}, {-2, 0, -1, 0, 0, 1}, {-2, -1, -1, -1, 0, -1}},
    {{-1, 0, -1, 1, -1, 2}, {0, 1, 0, 2, 1, 0}, {0, -1, 0, 1, 1, -1}, {0, -1, 0, -2, 1, -2}},
    {{-1, 2, 0, 1, 0, 2}, {-1, 1, 0, 1, 0, -1}, {-1, 0, 0, -1, 0, -2}, {1, 0, 1, -1, 1, -2}},
};

const int kMatchT[4][4][6] = {
    {{-1, 1, 0, 1, 1, 1}, {-1, 0, 1, 0, 0, -1}, {1, 0, 1, -1, 2, 0}, {-2, 0, -1, 0, -1, -1}},
    {{-1, -1, 0, -1, 1, -1}, {-1, 0, 1, 0, 0, 1}, {1, 0, 1, 1, 2, 0}, {-2, 0, -1, 0, -1, 1}},
    {{0, 1, 0, 2, 1, 1}, {-1, -1, -1, 0, -1, 1}, {0, -1, 0, 1, 1, 0}, {0, -2, 0, -1, 1, -1}},
    {{-1, 1, 0, 1, 0, 2}, {1, -1, 1, 0, 1, 1}, {-1, 0, 0, -1, 0, 1}, {-1, -1, 0, -1, 0, -2}},
};

struct ShapeTable {
    const int (*entries)[4][6];
    int orientations;
};

// Each kind's table as checkTeskRound_0 .. _6 test it.
ShapeTable shapeTable(int kind) {
    switch (kind) {
        case kShapeStraight: return {kMatchStraight, 2};
        case kShapeSquare: return {kMatchSquare, 1};
        case kShapeZ: return {kMatchZ, 2};
        case kShapeS: return {kMatchS, 2};
        case kShapeJ: return {kMatchJ, 4};
        case kShapeL: return {kMatchL, 4};
        case kShapeT: return {kMatchT, 4};
        default: return {nullptr, 0};
    }
}

constexpr int kItemKinds = 5;
// Item pictures made with the board: a full board carries about eight items
// (8 % of its 104 blocks on the first levels, fewer later), more than 24 about
// once in two million boards. More are made if ever needed.
constexpr int kItemPicturesMade = 24;
constexpr int kLevelRows = 7;  // level index 6 and above share the last row

// Cumulative chances (percent) of the shape kinds by level, in kind order.
const double kShapeThresholds[kLevelRows][kShapeKinds] = {
    {40, 55, 60, 65, 70, 75, 100}, {35, 45, 65, 70, 75, 80, 100}, {30, 45, 55, 65, 75, 85, 100},
    {25, 35, 45, 60, 70, 87, 100}, {20, 35, 45, 60, 75, 89, 100}, {15, 35, 50, 65, 80, 92, 100},
    {10, 25, 40, 55, 75, 95, 100},
};

// Cumulative chances (percent) of item ids 0..4 once a block carries one, the same at every level.
const double kItemThresholds[kItemKinds] = {20, 40, 60, 80, 100};

constexpr float kIntroSeconds = 1.5f;
constexpr float kIntroRise = 160.0f;
constexpr float kStartY = -880.0f;  // row r starts at 80 r + this
constexpr float kTopLimit = 880.0f;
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
constexpr int kGroupScore = 20;
constexpr int kPropScore = 10;
constexpr int kEffectZ = 30;
// The pulsing time warning, found again to take it away.
constexpr int kTimeUpTag = 7001;
constexpr int kLabelZ = 31;
constexpr uint8_t kTipOpacity = 128;
const Color3 kGameOverTint(129, 134, 78);
// Feedback.
constexpr int kWarningZ = 19;  // above the blocks, below the tips
constexpr float kShakeStep = 7.0f;
constexpr float kShakeSeconds = 0.04f;
constexpr float kPopFrom = 0.4f;
constexpr float kPopSeconds = 0.25f;
// A block is on screen when its centre is between the HUD's bars.
constexpr float kBottomBarTop = 100.0f;

void playEffect(const char* file) { PersonalAudioEngine::sharedEngine()->playEffect(file, false); }

}  // namespace

TeskLayer* TeskLayer::create() {
    return initialized(new TeskLayer());
}

TeskLayer::~TeskLayer() = default;

bool TeskLayer::init() {
    if (!Layer::init()) return false;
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

void TeskLayer::registerWithTouchDispatcher() {
    Director::shared().touchDispatcher().addHandler(this, this, 0, true);
}

bool TeskLayer::onTouchBegan(Touch* touch) {
    const Vec2 t = convertTouchToNodeSpace(*touch);
    // Both always asked: only the armed one acts.
    const bool bomb = useProp_bomb(t);
    const bool lightning = useProp_lightning(t);
    if (bomb || lightning) return true;
    if (!dealWithTouch(t)) return false;
    if (m_candidates.size() != 4) shakeNoFit(blockAt(t));
    return true;
}

void TeskLayer::onTouchMoved(Touch* touch) {
    const Vec2 t = convertTouchToNodeSpace(*touch);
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
    destroyTesks();
    checkLine(nullptr);
}

void TeskLayer::onTouchCancelled(Touch*) {
    m_candidates.clear();
    destroyTipTesks();
}

GameScene* TeskLayer::gameScene() const {
    auto* scene = dynamic_cast<GameScene*>(getParent());
    if (!scene) log("TeskLayer: not on a GameScene");
    return scene;
}

int TeskLayer::levelRow() const {
    GameScene* scene = gameScene();
    const int stage = scene ? scene->getCurStage() : 0;
    return std::clamp(stage, 0, kLevelRows - 1);
}

bool TeskLayer::onBoard(int column, int row) { return column >= 0 && column < kColumns && row >= 0 && row < kRows; }

Tesk* TeskLayer::getTesk(int column, int row) const { return onBoard(column, row) ? m_tesks[row][column] : nullptr; }

void TeskLayer::clearCell(int column, int row) {
    Tesk* block = getTesk(column, row);
    if (!block) return;
    m_tesks[row][column] = nullptr;
    removeChild(block, true);
}

// --- the board cycle ---

void TeskLayer::initData() {
    for (auto& row : m_tesks) std::fill(std::begin(row), std::end(row), nullptr);
    m_candidates.clear();
    m_tips.clear();
    m_elsSprite = nullptr;
}

void TeskLayer::initProperties() {
    GameScene* scene = gameScene();
    m_speed = scene ? scene->getLevelSpeed() : 0.0f;
    log("TeskLayer::initProperties");
    addTesks();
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
        picture->setPosition(40, 40);
        block->addChild(picture, 1);
        block->setItem(picture);
        logTrace("TeskLayer::addTesk-6");
    }
    block->setItemID(item);
    logTrace("TeskLayer::addTesk-7");
    if (onBoard(cell.column, cell.row)) {
        m_tesks[cell.row][cell.column] = block;
    } else {
        logWarning("TeskLayer::addTesk-off the board %d,%d", cell.column, cell.row);
    }
    return block;
}

void TeskLayer::makeItemPictures() {
    m_itemPictures.reserve(2 * kItemPicturesMade);
    for (int i = 0; i < kItemPicturesMade; ++i) {
        m_itemPictures.emplace_back(Sprite::createWithSpriteFrameName("g_item_0.png"));
    }
}

Sprite* TeskLayer::itemPicture(int item) {
    const std::string frame = stringf("g_item_%d.png", item);
    for (const Ref<Sprite>& spare : m_itemPictures) {
        if (spare->getParent()) continue;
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
        const int colour = RandomDraw::modulo(5);
        for (int c = 0; c < kColumns; ++c) {
            const float x = kCellSize * c;
            const float y = kCellSize * r + kStartY;
            logTrace("TeskLayer::addTesks dx-%f,dy_%f", x, y);
            Tesk* block = addTesk(colour, Cell{c, r}, Vec2(x, y));
            block->runAction(BackInOut::create(MoveBy::create(kIntroSeconds, Vec2(0, kIntroRise))));
        }
    }
}

void TeskLayer::tesksMoveDown() {
    const float d = kRisePerFrame * m_speed;
    for (auto& row : m_tesks) {
        for (Tesk* block : row) {
            if (!block) continue;
            const Vec2 p = block->getPosition();
            block->setPosition(p.x, p.y + d);
        }
    }
}

void TeskLayer::creatNew() {
    Tesk* corner = m_tesks[0][0];
    if (!corner || corner->getPosition().y < 0) return;
    for (int r = kRows - 2; r >= 0; --r) {
        for (int c = 0; c < kColumns; ++c) {
            Tesk* block = m_tesks[r][c];
            m_tesks[r + 1][c] = block;
            if (!block) continue;
            block->setMapPos(Cell{c, r + 1});
            reorderChild(block, r + 1);
        }
    }
    const float y = m_tesks[0][0]->getPosition().y - kCellSize;
    const int colour = RandomDraw::modulo(5);
    for (int c = 0; c < kColumns; ++c) {
        const float x = kCellSize * c;
        logTrace("creatNew-%f,-%f", x, y);
        addTesk(colour, Cell{c, 0}, Vec2(x, y));
    }
}

void TeskLayer::checkGameOver() {
    for (Tesk* block : m_tesks[kRows - 1]) {
        if (block && block->getPosition().y > kTopLimit) {
            if (GameScene* scene = gameScene()) scene->gameOver();
            return;
        }
    }
}

void TeskLayer::update(float dt) {
    if (!m_elsSprite) createELSTYPE();
    tesksMoveDown();
    updateTipTesks();
    m_danger->watch(highestBlockY(), dt);
    m_hint.update();
    creatNew();
    checkGameOver();
}

void TeskLayer::scale(float) {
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

void TeskLayer::stopTimeUp() {
    while (Node* banner = getChildByTag(kTimeUpTag)) removeChild(banner, true);
}

void TeskLayer::gameOver() {
    setTouchEnabled(false);
    unscheduleUpdate();
    m_danger->stop();
    m_hint.clear();
    for (auto& row : m_tesks) {
        for (Tesk* block : row) {
            if (block) block->setColor(kGameOverTint);
        }
    }
}

// --- shapes, tips and matching ---

void TeskLayer::createELSTYPE() {
    m_elsType = createELSTYPE_byLv();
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

ELSTYPE TeskLayer::createELSTYPE_byLv() {
    const double* thresholds = kShapeThresholds[levelRow()];
    const int r = RandomDraw::modulo(100);
    for (int kind = 0; kind < kShapeKinds; ++kind) {
        if (thresholds[kind] > r) return static_cast<ELSTYPE>(kind);
    }
    return kShapeStraight;
}

void TeskLayer::checkTeskRound(Cell cell, ELSTYPE kind) {
    switch (kind) {
        case kShapeStraight: checkTeskRound_0(cell); break;
        case kShapeSquare: checkTeskRound_1(cell); break;
        case kShapeZ: checkTeskRound_2(cell); break;
        case kShapeS: checkTeskRound_3(cell); break;
        case kShapeJ: checkTeskRound_4(cell); break;
        case kShapeL: checkTeskRound_5(cell); break;
        case kShapeT: checkTeskRound_6(cell); break;
        default: break;
    }
}

RefList<Tesk>* TeskLayer::checkTeskRound_0(Cell cell) { return checkTeskRound_base(cell, 2, kMatchStraight); }
RefList<Tesk>* TeskLayer::checkTeskRound_1(Cell cell) { return checkTeskRound_base(cell, 1, kMatchSquare); }
RefList<Tesk>* TeskLayer::checkTeskRound_2(Cell cell) { return checkTeskRound_base(cell, 2, kMatchZ); }
RefList<Tesk>* TeskLayer::checkTeskRound_3(Cell cell) { return checkTeskRound_base(cell, 2, kMatchS); }
RefList<Tesk>* TeskLayer::checkTeskRound_4(Cell cell) { return checkTeskRound_base(cell, 4, kMatchJ); }
RefList<Tesk>* TeskLayer::checkTeskRound_5(Cell cell) { return checkTeskRound_base(cell, 4, kMatchL); }
RefList<Tesk>* TeskLayer::checkTeskRound_6(Cell cell) { return checkTeskRound_base(cell, 4, kMatchT); }

RefList<Tesk>* TeskLayer::checkTeskRound_base(Cell cell, int orientations, const int table[][4][6]) {
    const int c = cell.column;
    const int r = cell.row;
    Tesk* touched = getTesk(c, r);
    if (!touched) {
        m_candidates.clear();
        return &m_candidates;
    }
    for (int o = 0; o < orientations; ++o) {
        for (int e = 0; e < 4; ++e) {
            m_candidates.clear();
            m_candidates.push_back(touched);
            const int* offsets = table[o][e];
            for (int k = 0; k < 3; ++k) {
                const int c2 = c + offsets[2 * k];
                const int r2 = r + offsets[2 * k + 1];
                Tesk* partner = getTesk(c2, r2);
                if (!partner) break;
                logTrace("tesks2destroy-add:x-%d, y-%d", c2, r2);
                m_candidates.push_back(partner);
            }
            if (m_candidates.size() == 4) return &m_candidates;
        }
    }
    m_candidates.clear();
    return &m_candidates;
}

bool TeskLayer::dealWithTouch(Vec2 p) {
    const Tesk* block = blockAt(p);
    if (!block) return false;
    const Cell cell = block->getMapPos();
    logTrace("TeskLayer::checkTeskRound, x-%d, y-%d", cell.column, cell.row);
    checkTeskRound(cell, m_elsType);
    showTipTesks();
    return true;
}

Tesk* TeskLayer::blockAt(Vec2 p) const {
    for (const auto& row : m_tesks) {
        for (Tesk* block : row) {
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
    for (std::size_t i = 0; i < 4; ++i) m_tips[i]->setPosition(m_candidates[i]->getPosition());
}

void TeskLayer::destroyTipTesks() {
    if (m_tips.size() == 4) {
        for (Sprite* tip : m_tips) removeChild(tip, true);
    }
    m_tips.clear();
}

void TeskLayer::destroyTesks() {
    if (m_candidates.size() == 4) {
        for (std::size_t i = 0; i < 4; ++i) {
            Tesk* block = m_candidates[i];
            if (i == 1) scoreAnim(block->getPosition());
            destroyTeskByMapPos(block->getMapPos());
        }
        m_hint.matched();
        createELSTYPE();
    }
    m_candidates.clear();
    destroyTipTesks();
}

void TeskLayer::destroyTeskByMapPos(Cell cell) {
    const int c = cell.column;
    const int r = cell.row;
    if (r == 0) return;
    Tesk* block = getTesk(c, r);
    if (!block) return;
    m_tesks[r][c] = nullptr;
    const int item = block->getItemID();
    if (item != -1) {
        block->removeItem();
        block->setItemID(-1);
        pickUpAItem(item, block->getPosition());
    }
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
    effect->runAction(Sequence::create({FrameAnimation::create(FrameList::create(frames, kBreakFrameSeconds)),
                                        CallWithNodeAndData::create(this, &TeskLayer::teskAnim_over,
                                                                    static_cast<Node*>(effect))}));
}

void TeskLayer::teskAnim_over(Node*, void* data) {
    if (data) removeChild(static_cast<Node*>(data), true);
}

void TeskLayer::checkLine(Node*) {
    int empty = -1;
    for (int r = 0; r < kRows - 1 && empty < 0; ++r) {
        if (std::all_of(std::begin(m_tesks[r]), std::end(m_tesks[r]), [](Tesk* b) { return b == nullptr; })) empty = r;
    }
    if (empty < 0) return;
    log("checkLine:%dline is null.", empty);
    bool moved = false;
    for (int k = empty + 1; k < kRows; ++k) {
        for (int c = 0; c < kColumns; ++c) {
            Tesk* block = m_tesks[k][c];
            if (!block) continue;
            block->setMapPos(Cell{c, k - 1});
            block->runAction(Sequence::create({BackOut::create(MoveBy::create(kDropSeconds, Vec2(0, -kCellSize))),
                                               CallWithNode::create(this, &TeskLayer::checkLine)}));
            m_tesks[k - 1][c] = block;
            m_tesks[k][c] = nullptr;
            moved = true;
        }
    }
    if (!moved) return;
    playEffect("line.ogg");
    schedule(selector(&TeskLayer::scale), kLineScaleDelay);
}

void TeskLayer::runScoreLabel(Node* label, Vec2 p) {
    label->runAction(Sequence::create({EaseOut::create(MoveBy::create(kLabelRiseSeconds, Vec2(0, 80)), 1.0f),
                                       FadeOut::create(kLabelFadeSeconds),
                                       CallWithNodeAndData::create(this, &TeskLayer::teskAnim_over, label)}));
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(p);
    addChild(label, kLabelZ);
    playEffect("score.mp3");
}

void TeskLayer::scoreAnim(Vec2 position) {
    if (GameScene* scene = gameScene()) scene->addScore(kGroupScore);
    runScoreLabel(CharMapLabel::create(":20", "g_num_c.png", 45, 75, '0'), position);
}

// --- props and items ---

int TeskLayer::getRandomItemId() {
    logTrace("TeskLayer::getRandomItemI-1");
    const int row = levelRow();
    logTrace("TeskLayer::getRandomItemI-%d", row);
    const int r1 = RandomDraw::percent();
    logTrace("TeskLayer::getRandomItemI-2");
    if (r1 > 7 - row) return -1;
    logTrace("TeskLayer::getRandomItemI-2");
    const int r2 = RandomDraw::percent();
    int item = 0;
    for (int i = 0; i < kItemKinds; ++i) {
        if (kItemThresholds[i] > r2) {
            item = i;
            break;
        }
    }
    logTrace("TeskLayer::getRandomItemI-3");
    return item;
}

void TeskLayer::pickUpAItem(int itemId, Vec2 p) {
    if (GameScene* scene = gameScene()) scene->pickUpAItem(itemId, p);
}

Rect TeskLayer::cellRect(int column, int row) const {
    const Tesk* corner = m_tesks[0][0];
    const Vec2 origin = corner->getPosition();
    const Size size = corner->rect().size;
    return Rect(origin.x + kCellSize * column, origin.y + kCellSize * row, size.width, size.height);
}

Cell TeskLayer::cellAt(Vec2 p) const {
    if (!m_tesks[0][0]) return Cell::none();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (m_tesks[r][c] && cellRect(c, r).containsPoint(p)) return Cell{c, r};
        }
    }
    return Cell::none();
}

Cell TeskLayer::getMapPos(Vec2 p) {
    const Cell cell = cellAt(p);
    return cell.isNone() ? Cell{0, 0} : cell;
}

bool TeskLayer::useProp_lightning(Vec2 t) {
    GameScene* scene = gameScene();
    if (!scene || scene->getPropId() != kPropLightning) return false;
    const Cell cell = cellAt(t);
    if (cell.isNone()) return false;
    destroyTesks_lightning(cell);
    useProp_lightning_create(t);
    scene->useAProp();
    return true;
}

void TeskLayer::destroyTesks_lightning(Cell cell) {
    const int r = cell.row;
    if (r == 0 || !onBoard(0, r)) return;
    for (int c = 0; c < kColumns; ++c) {
        if (Tesk* block = m_tesks[r][c]) scoreAnimProp(block->getPosition(), kPropScore);
        destroyTeskByMapPos(Cell{c, r});
    }
}

void TeskLayer::useProp_lightning_create(Vec2 t) {
    const Size win = Director::shared().getWinSize();
    Sprite* flash = Sprite::createWithSpriteFrameName("g_flash_0.png");
    flash->setAnchorPoint(Vec2(0.5f, 0.5f));
    flash->setPosition(win.width / 2, t.y + 40);
    addChild(flash, kEffectZ);
    const std::vector<std::string> names = {"g_flash_1.png", "g_flash_2.png", "g_flash_3.png", "g_flash_4.png"};
    FrameList* frames = FrameList::create(names, kFlashFrameSeconds);
    flash->runAction(Sequence::create({Repeat::create(FrameAnimation::create(frames), 2),
                                       CallWithNodeAndData::create(this, &TeskLayer::useProp_lightning_over,
                                                                   static_cast<Node*>(flash))}));
    playEffect("lightning.mp3");
}

void TeskLayer::useProp_lightning_over(Node* node, void* data) { teskAnim_over(node, data); }

bool TeskLayer::useProp_bomb(Vec2 t) {
    GameScene* scene = gameScene();
    if (!scene || scene->getPropId() != kPropBomb) return false;
    const Cell cell = cellAt(t);
    if (cell.isNone()) return false;
    const int c = cell.column;
    const int r = cell.row;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const int c2 = c - 1 + j;
            const int r2 = r - 1 + i;
            if (!onBoard(c2, r2)) continue;
            if (Tesk* block = m_tesks[r2][c2]) scoreAnimProp(block->getPosition(), kPropScore);
            destroyTeskByMapPos(Cell{c2, r2});
        }
    }
    scene->useAProp();
    useProp_bomb_create(t);
    return true;
}

void TeskLayer::useProp_bomb_create(Vec2 t) {
    Sprite* blast = Sprite::createWithSpriteFrameName("g_bomb_f02.png");
    blast->setPosition(t);
    addChild(blast, kEffectZ);
    std::vector<std::string> frames;
    for (int f = 2; f <= 16; f += 2) frames.push_back(stringf("g_bomb_f%02d.png", f));
    blast->runAction(Sequence::create({FrameAnimation::create(FrameList::create(frames, kBreakFrameSeconds)),
                                       CallWithNodeAndData::create(this, &TeskLayer::useProp_bomb_anim_over,
                                                                   static_cast<Node*>(blast))}));
    runAction(ShakeAction::actionWithDuration(1.0f, Vec2(16, 16)));
    playEffect("bomb.ogg");
}

void TeskLayer::useProp_bomb_anim_over(Node* node, void* data) { teskAnim_over(node, data); }

void TeskLayer::useProp_up() {
    bool moved = false;
    for (int r = 1; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            Tesk* block = m_tesks[r][c];
            if (!block || m_tesks[r - 1][c]) continue;
            block->setMapPos(Cell{c, r - 1});
            block->runAction(BounceOut::create(MoveBy::create(kDropSeconds, Vec2(0, -kCellSize))));
            m_tesks[r - 1][c] = block;
            m_tesks[r][c] = nullptr;
            moved = true;
        }
    }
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
    block->runAction(Sequence::create({MoveBy::create(kShakeSeconds, Vec2(kShakeStep, 0)),
                                       MoveBy::create(2 * kShakeSeconds, Vec2(-2 * kShakeStep, 0)),
                                       MoveBy::create(2 * kShakeSeconds, Vec2(2 * kShakeStep, 0)),
                                       MoveBy::create(kShakeSeconds, Vec2(-kShakeStep, 0)),
                                       CallWithNode::create(this, &TeskLayer::shakeNoFitDone)}));
}

// Blocks only ever move up and down: the column puts x back exactly.
void TeskLayer::shakeNoFitDone(Node* node) {
    auto* block = dynamic_cast<Tesk*>(node);
    if (!block) return;
    block->setPosition(kCellSize * static_cast<float>(block->getMapPos().column), block->getPosition().y);
}

float TeskLayer::highestBlockY() const {
    float highest = -kCellSize * kRows;
    for (const auto& row : m_tesks) {
        for (const Tesk* block : row) {
            if (block) highest = std::max(highest, block->getPosition().y);
        }
    }
    return highest;
}

bool TeskLayer::isShown(const Tesk* block) {
    const float centre = block->getPosition().y + kCellSize / 2;
    return centre > kBottomBarTop && centre < DangerWarning::kLineY;
}

// The first complete entry, as checkTeskRound_base finds it, without its
// log lines and without touching the candidates.
bool TeskLayer::fitAt(int column, int row, ELSTYPE kind, Tesk* group[4]) const {
    const ShapeTable shape = shapeTable(kind);
    group[0] = getTesk(column, row);
    if (!group[0] || !shape.entries) return false;
    for (int o = 0; o < shape.orientations; ++o) {
        for (int e = 0; e < 4; ++e) {
            const int* offsets = shape.entries[o][e];
            int found = 1;
            for (int k = 0; k < 3; ++k) {
                Tesk* partner = getTesk(column + offsets[2 * k], row + offsets[2 * k + 1]);
                if (!partner) break;
                group[found++] = partner;
            }
            if (found == 4) return true;
        }
    }
    return false;
}

bool TeskLayer::findFit(ELSTYPE kind, Tesk* group[4]) const {
    for (int r = kRows - 1; r > 0; --r) {
        for (int c = 0; c < kColumns; ++c) {
            if (!fitAt(c, r, kind, group)) continue;
            const bool allShown = std::all_of(group, group + 4, [](const Tesk* b) {
                return b->getMapPos().row > 0 && isShown(b);
            });
            if (allShown) return true;
        }
    }
    return false;
}
