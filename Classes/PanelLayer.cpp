/*
 * Draws the bars above and below the board and turns touches on them into calls on the GameScene
 * that must be this layer's direct parent. GameData owns the prop counts: a landed pickup, a used
 * prop or a credit notice changes them there, and the labels are then written from the stored
 * value. The clock, score, goal and level name are only shown here, from values passed in. Pausing
 * switches both menus off, so resume() has to follow before any button works again.
 */
#include "PanelLayer.h"

#include <cstdio>
#include <string>

#include "GameScene.h"
#include "MenuItemFactory.h"
#include "Pay.h"
#include "engine/actions/CallBack.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/Moves.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Text.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/data/Notifications.h"
#include "engine/input/Touch.h"
#include "engine/system/Log.h"
#include "engine/ui/Labels.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace eng;

namespace {

// Back to front: bars, trays and labels at 0, the marker at 1, the prop buttons at 2, flying items
// at 20 and notes at 30. The marker thus shows around a button without covering it.
constexpr int kPropMenuZ = 2;
constexpr int kMarkerZ = 1;
constexpr int kFlyingItemZ = 20;
constexpr int kMarkFrames = 20;
// Twenty frames of 0.034 s make one turn of the marker last 0.68 s.
constexpr float kMarkFrameDelay = 0.034f;
constexpr float kFlySeconds = 1.0f;
// The marker is placed on a button's lower left corner; this anchor lets it overhang that corner
// by a fifth of its own size.
const Vec2 kMarkAnchor(0.2f, 0.2f);
// Under the trays of the clock and the score.
const Vec2 kGoalAt(174, 871);
// The colon's ink fills the left of its cell: the seconds follow closer.
constexpr int kColonAdvance = 14;
const Vec2 kLevelNameAt(34, 949);
constexpr float kLevelNameSize = 17.0f;
const Color3 kLevelNameColor(255, 236, 140);
// Short notes over the board: why the hourglass is greyed, the time it added.
constexpr int kNoteZ = 30;
const Vec2 kNoteAt(320, 150);
constexpr float kNoteSize = 26.0f;
const Color3 kNoteColor(255, 240, 190);
const Color3 kNoteBack(16, 30, 66);
constexpr uint8_t kNoteBackOpacity = 215;
constexpr float kNotePadding = 14.0f;
constexpr float kNoteSeconds = 1.6f;
constexpr float kNoteFadeSeconds = 0.4f;
const Vec2 kTimeAddedAt(330, 870);
constexpr float kTimeAddedSize = 34.0f;
const Color3 kTimeAddedColor(120, 255, 120);
constexpr float kTimeAddedSeconds = 0.9f;

// Centre of a tray's count: ids 0, 1 and 2 give x = 140, 240 and 340. The tray picture uses the
// same x for its left edge.
float slotX(int propId) { return 140.0f + 100.0f * static_cast<float>(propId); }

// The first button sits a little further right than the spacing gives.
float buttonX(int propId) { return propId == kPropLightning ? 160.0f : 150.0f + 100.0f * static_cast<float>(propId); }

// Ties an item id from the board to the prop it gives and to the point, in this layer's
// coordinates, where its flight ends.
struct Pickup {
    int itemId;
    int propId;
    Vec2 target;
};

// The targets are written out, not derived from slotX or buttonX, so moving a slot means changing
// them here as well.
const Pickup kPickups[] = {
    {2, kPropLightning, Vec2(200, 60)},
    {3, kPropBomb, Vec2(420, 60)},
    {4, kPropHourglass, Vec2(300, 60)},
};

// Null means the item gives no prop, which callers take as nothing to do. The result points into
// the constant table, so it stays valid.
const Pickup* pickupFor(int itemId) {
    for (const Pickup& p : kPickups) {
        if (p.itemId == itemId) return &p;
    }
    return nullptr;
}

// The cast also gives null when the layer has no parent yet; `what` names the caller in the log.
GameScene* parentScene(const Node* layer, const char* what) {
    auto* scene = dynamic_cast<GameScene*>(layer->getParent());
    if (!scene) log("%s: the HUD is not in a level-play scene", what);
    return scene;
}

Sprite* addSprite(Node* parent, const char* frame, Vec2 anchor, Vec2 position, int z = 0) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// In ASCII the colon comes right after '9', so a strip that starts at '0' can serve both the clock
// and the score.
CharMapLabel* addNumber(Node* parent, const std::string& text, Vec2 anchor, Vec2 position) {
    CharMapLabel* label = CharMapLabel::create(text, "g_num.png", 24, 48, '0');
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label, 0);
    return label;
}

}  // namespace

PanelLayer* PanelLayer::create() { return initialized(new PanelLayer()); }

PanelLayer::~PanelLayer() = default;

bool PanelLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::shared().getWinSize();
    m_topBar = addSprite(this, "g_u_top.png", Vec2(0, 1), Vec2(0, win.height));
    m_bottomBar = addSprite(this, "g_u_bottom.png", Vec2(0, 0), Vec2(0, 0));

    std::vector<MenuItem*> buttons;
    for (int i = 0; i < kPropKinds; ++i) addPropSlot(i, buttons);
    m_propMenu = Menu::create(buttons);
    // With the menu at the origin, a button's position is also a position in this layer; clickProp
    // relies on that when it places the marker.
    m_propMenu->setPosition(0, 0);
    addChild(m_propMenu, kPropMenuZ);

    MenuItem* pauseButton = MenuItemFactory::createMenuItemSprite("g_u_pause.png", "g_u_pause.png", this,
                                                                  &PanelLayer::pause, Vec2(600, 910));
    m_pauseMenu = Menu::create({pauseButton});
    m_pauseMenu->setPosition(0, 0);
    addChild(m_pauseMenu, 0);

    addClockAndScore();
    setTouchEnabled(true);
    setBackKeyEnabled(true);
    return true;
}

void PanelLayer::onEnter() {
    Layer::onEnter();
    // The notice's payload is ignored and every count is read again, so it doesn't matter which
    // prop was credited.
    NotificationCenter::shared().addObserver(this, kPropsCreditedNotice, [this](RefCounted*) { showStoredPropNums(); });
}

void PanelLayer::onExit() {
    // The observer captures `this`, so it must be gone once the layer leaves the stage.
    NotificationCenter::shared().removeObserver(this, kPropsCreditedNotice);
    Layer::onExit();
}

// Ordinary priority, swallowing; the HUD is added after the board and so
// comes before it, while its buttons (menus) come before both.
void PanelLayer::registerWithTouchDispatcher() { Director::shared().touchDispatcher().addHandler(this, this, 0, true); }

bool PanelLayer::onTouchBegan(Touch* touch) {
    const Vec2 at = touch->getLocation();
    if (m_hourglass && !m_hourglass->isEnabled() && m_hourglass->worldBox().containsPoint(at)) sayWhyNoHourglass();
    // True claims the touch, and this swallowing handler then keeps it from the board; false,
    // anywhere off the bars, lets the board have it.
    return coversPoint(at);
}

// addPropSlot asks this once while the layer is built, so gameMode must be set before create().
bool PanelLayer::hourglassHelps() { return GameScene::gameMode == kGameModeTime; }

std::string PanelLayer::whyNoHourglass(int mode) {
    // Any mode but the countdown gets the second text, so ask only when hourglassHelps() is false.
    return mode == kGameModeTimeScore ? "No extra time in a countdown level" : "Time wins nothing in a score level";
}

// A greyed hourglass that is touched says why it cannot be used, on a dark
// strip that reads over any blocks.
void PanelLayer::sayWhyNoHourglass() {
    // A repeated tap replaces the strip and starts its time anew, so at most one is up.
    if (m_noteStrip) m_noteStrip->removeFromParent(true);
    m_note = TextLabel::create(whyNoHourglass(GameScene::gameMode), "Arial", kNoteSize);
    const Size text = m_note->getContentSize();
    // The padding is 14 units on the left and right, but 14 in total, 7 each, above and below.
    m_noteStrip = ColorLayer::create(kNoteBack, kNoteBackOpacity,
                                     Size(text.width + 2 * kNotePadding, text.height + kNotePadding));
    m_noteStrip->setPosition(kNoteAt.x - m_noteStrip->getContentSize().width / 2,
                             kNoteAt.y - m_noteStrip->getContentSize().height / 2);
    m_note->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_note->setPosition(m_noteStrip->getContentSize().width / 2, m_noteStrip->getContentSize().height / 2);
    m_note->setColor(kNoteColor);
    m_noteStrip->addChild(m_note, 0);
    addChild(m_noteStrip, kNoteZ);
    // The strip stays for 1.6 + 0.4 = 2 seconds, then noteDone takes it away.
    m_noteStrip->runAction(Sequence::create(
        {Delay::create(kNoteSeconds + kNoteFadeSeconds), CallWithNode::create(this, &PanelLayer::noteDone)}));
}

void PanelLayer::noteDone(Node* note) {
    // Shared with the added-time text, which no member tracks. Only the strip's end clears the
    // members; otherwise the next tap would remove a strip already gone.
    if (note == m_noteStrip) {
        m_noteStrip = nullptr;
        m_note = nullptr;
    }
    note->removeFromParent(true);
}

// The hourglass's ten seconds, seen rising from the clock.
void PanelLayer::showTimeAdded(int seconds) {
    // No member holds this label: after 0.9 s of movement and 0.4 s of fading, noteDone removes
    // it. Several may be up together.
    TextLabel* added = TextLabel::create(stringf("+%d s", seconds), "Arial", kTimeAddedSize);
    added->setAnchorPoint(Vec2(0.0f, 0.5f));
    added->setPosition(kTimeAddedAt);
    added->setColor(kTimeAddedColor);
    addChild(added, kNoteZ);
    added->runAction(
        Sequence::create({EaseOut::create(MoveBy::create(kTimeAddedSeconds, Vec2(0, -50)), 2.0f),
                          FadeOut::create(kNoteFadeSeconds), CallWithNode::create(this, &PanelLayer::noteDone)}));
}

bool PanelLayer::coversPoint(Vec2 point) const {
    for (const Sprite* bar : {m_topBar, m_bottomBar}) {
        if (bar && bar->worldBox().containsPoint(point)) return true;
    }
    return false;
}

// Adds the tray and count to this layer but only appends the button to `buttons`, since init()
// builds the menu from the full list.
void PanelLayer::addPropSlot(int propId, std::vector<MenuItem*>& buttons) {
    addSprite(this, "g_u_top_1.png", Vec2(0, 0), Vec2(slotX(propId), 0));

    const int count = GameData::shareGameData()->getPropNum(propId);
    m_propNum[propId] = CharMapLabel::create(stringf("%d", count), "g_prop_num.png", 17, 28, '0');
    m_propNum[propId]->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_propNum[propId]->setPosition(slotX(propId), 70);
    addChild(m_propNum[propId], 0);

    const std::string frame = stringf("g_prop_%d.png", propId);
    SpriteMenuItem* button = MenuItemFactory::createMenuItemSprite(frame.c_str(), frame.c_str(), this,
                                                                   &PanelLayer::clickProp, Vec2(buttonX(propId), 10));
    // The lower left anchor makes getPosition() the corner that markAnim expects.
    button->setAnchorPoint(Vec2(0, 0));
    // The tag is how clickProp learns which prop was tapped.
    button->setTag(propId);
    // A countdown level must not be lengthened, and in a score level time decides nothing.
    if (propId == kPropHourglass && !hourglassHelps()) button->setEnabled(false);
    if (propId == kPropHourglass) m_hourglass = button;
    buttons.push_back(button);
}

void PanelLayer::addClockAndScore() {
    addSprite(this, "g_time_top.png", Vec2(1, 0), Vec2(220, 880));
    // Four cells, like every clock the level shows; the scene sets its own at once.
    m_timeLabel = addNumber(this, "0:00", Vec2(0, 0), Vec2(230, 880));
    // The colon takes 14 units instead of the 24-unit cell, which pulls the seconds closer.
    m_timeLabel->setAdvance(':', kColonAdvance);
    addSprite(this, "g_u_gold.png", Vec2(1, 0), Vec2(400, 880));
    m_scoreLabel = addNumber(this, "0", Vec2(0, 0), Vec2(400, 880));
    m_goal = GoalMeter::create();
    m_goal->setPosition(kGoalAt);
    addChild(m_goal, 0);
}

CharMapLabel* PanelLayer::getPropLabel(int propId) const {
    return GameData::isPropId(propId) ? m_propNum[propId] : nullptr;
}

// Expects zero or more: 75 gives "1:15" and 5 gives "0:05". Minutes are neither padded nor wrapped
// into hours.
void PanelLayer::updateTime(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    m_timeLabel->setString(text);
}

void PanelLayer::updateScore(int score) { m_scoreLabel->setString(stringf("%d", score)); }

void PanelLayer::setGoal(const GoalMeter::Goal& goal) { m_goal->setGoal(goal); }

void PanelLayer::showGoal(const GoalMeter::Progress& progress) { m_goal->show(progress); }

// Over the target's tray, at the top-left corner of the bar.
void PanelLayer::showLevelName(const std::string& name) {
    // Made on the first call and reused later, so a new name replaces the old one.
    if (!m_levelName) {
        m_levelName = TextLabel::create("", "Arial", kLevelNameSize);
        m_levelName->setAnchorPoint(Vec2(0.0f, 0.5f));
        m_levelName->setPosition(kLevelNameAt);
        m_levelName->setColor(kLevelNameColor);
        addChild(m_levelName, kPropMenuZ);
    }
    m_levelName->setString(name);
}

void PanelLayer::clickProp(Node* sender) {
    GameScene* scene = parentScene(this, "PanelLayer::clickProp");
    if (!scene || !sender) return;
    // The level is won or lost: the prop buttons do nothing more.
    if (scene->isLevelDecided()) return;
    const int propId = sender->getTag();
    // With none left the scene is told and the marker stays where it was.
    if (GameData::shareGameData()->getPropNum(propId) <= 0) {
        scene->hasNoProp();
        return;
    }
    markAnim(sender->getPosition());
    // Tapping the prop the scene already holds puts it back: the marker just placed goes away and
    // -1 stands for no prop. Any other prop keeps the marker and is loaded.
    if (scene->getPropId() == propId) {
        clearMarkAnim();
        scene->setPropId(-1);
        return;
    }
    scene->loadAProp(propId);
}

void PanelLayer::markAnim(Vec2 point) {
    // Clearing first keeps a single marker, which jumps from button to button.
    clearMarkAnim();
    m_mark = addSprite(this, "g_prop_mark_f01.png", kMarkAnchor, point, kMarkerZ);
    std::vector<std::string> frames;
    for (int i = 1; i <= kMarkFrames; ++i) frames.push_back(stringf("g_prop_mark_f%02d.png", i));
    m_mark->runAction(RepeatForever::create(FrameAnimation::create(FrameList::create(frames, kMarkFrameDelay))));
}

void PanelLayer::clearMarkAnim() {
    if (!m_mark) return;
    m_mark->removeFromParent(true);
    m_mark = nullptr;
}

void PanelLayer::pause(Node*) {
    GameScene* scene = parentScene(this, "PanelLayer::pause");
    // Returning before the menus are switched off matters: with no scene to pause, the buttons
    // stay usable.
    if (!scene) return;
    scene->pauseByClick();
    m_propMenu->setTouchEnabled(false);
    m_pauseMenu->setTouchEnabled(false);
}

void PanelLayer::resume() {
    m_propMenu->setTouchEnabled(true);
    m_pauseMenu->setTouchEnabled(true);
}

void PanelLayer::pickUpAItem(int itemId, Vec2 point) {
    const Pickup* pickup = pickupFor(itemId);
    if (!pickup) return;
    const std::string frame = stringf("g_item_%d.png", itemId);
    Sprite* item = Sprite::createWithSpriteFrameName(frame);
    item->setPosition(point.x + 40, point.y + 40);
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The tag carries the item id to the end of the flight, where it is looked up again.
    item->setTag(itemId);
    item->runAction(Sequence::create(
        {EaseOut::create(MoveTo::create(kFlySeconds, pickup->target), 1.0f),
         CallWithNodeAndData::create(this, &PanelLayer::pickUpAItemAnimDone, static_cast<Node*>(item))}));
    addChild(item, kFlyingItemZ);
}

void PanelLayer::pickUpAItemAnimDone(Node* node, void* data) {
    Node* item = data ? static_cast<Node*>(data) : node;
    if (!item) return;
    // The count rises only here, when the item lands a second after the pickup.
    if (const Pickup* pickup = pickupFor(item->getTag())) changePropNum(pickup->propId, 1);
    item->removeFromParent(true);
}

void PanelLayer::useAProp(int propId) {
    // changePropNum indexes the label array unchecked, so an outside id is tested first; pickups
    // take theirs from the constant table.
    if (!GameData::isPropId(propId)) {
        log("PanelLayer::useAProp: no prop %d", propId);
        return;
    }
    changePropNum(propId, -1);
}

// The inventory keeps the count within its limits; the label and the store
// show what it kept, never the unclamped sum.
void PanelLayer::changePropNum(int propId, int n) {
    GameData::shareGameData()->addProp(propId, n);
    showPropNum(propId, GameData::shareGameData()->getPropNum(propId));
}

void PanelLayer::showPropNum(int propId, int count) { m_propNum[propId]->setString(stringf("%d", count)); }

void PanelLayer::showStoredPropNums() {
    for (int id = 0; id < kPropKinds; ++id) showPropNum(id, GameData::shareGameData()->getPropNum(id));
}

// pause() ignores its sender, so null will do.
void PanelLayer::keyBackClicked() { pause(nullptr); }
