/*
 * Shows the scrolling level map, takes the choice of a level and opens the next one after a win.
 * Level positions come from an XML file or, failing that, from a computed road; their index is the
 * level number everywhere, in the item lists, the button tags and the saved progress. Levels up to
 * the static curLevel are open, the rest are locked. Road, buttons, numbers and marks are separate
 * nodes that scrollTo moves together. Drags and the wheel scroll, a tap on a locked level shakes
 * it, and a tap on an open one hands over to the level-play scene.
 */
#include "MapLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "GameData.h"
#include "GameScene.h"
#include "MainMenuScene.h"
#include "MapProgressMarks.h"
#include "MenuItemFactory.h"
#include "Pay.h"
#include "PersonalAudioEngine.h"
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
#include "engine/data/ReadRange.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/XmlDocument.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/system/Log.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace eng;

int MapLayer::curLevel = 0;
int MapLayer::mSelectLevel = 0;

namespace {

const char* const kMapFile = "map_data.xml";
// The file counts y down from the map's top edge.
constexpr int kMapTop = 1829;
// Positions are read within the map picture: x 0..kMapWidth, y 0..kMapTop.
constexpr int kMapWidth = 1361;
// The built-in road: rows of ten levels, left to right, then back.
constexpr int kRoadPerRow = 10;
constexpr int kRoadLeft = 120;
constexpr int kRoadStepX = 125;
constexpr int kRoadFirstY = 1729;
constexpr int kRoadStepY = 180;
// How far the map scrolls, and how far the background follows meanwhile.
constexpr float kScrollX = 721.0f;
constexpr float kScrollY = 869.0f;
constexpr float kBackgroundX = 360.0f;
constexpr float kBackgroundY = 64.0f;
constexpr int kGiftZ = 50;
// Above the road, the level buttons and their numbers: drawn on top, and
// registered after the level menu, so it takes touches first.
constexpr int kFixedMenuZ = 2;
constexpr float kGiftScale = 0.8f;
// The places of the gift buttons, down from the top of the screen.
constexpr float kFirstGiftDrop = 130.0f;
constexpr float kSecondGiftDrop = 200.0f;
constexpr int kLevelsPerGroup = 25;
// Feedback.
constexpr float kWheelStep = 60.0f;     // map units per wheel step
constexpr float kTapSlop = 12.0f;       // a touch that moved less is a tap
constexpr float kInViewMargin = 70.0f;  // the open level stands this far inside the screen
const Color3 kLockedDigitColor(150, 160, 178);
constexpr uint8_t kLockedDigitOpacity = 190;
constexpr float kShakeStep = 8.0f;
constexpr float kShakeSeconds = 0.04f;
constexpr float kPopScale = 1.35f;
constexpr float kPopSeconds = 0.25f;

// The index is zero-based: 24 is the button that reads 25 and the last blue one, 25 is the first
// gray one. Everything from 75 up is purple.
const char* groupPicture(int index) {
    if (index < kLevelsPerGroup) return "u_map_blue.png";
    if (index < 2 * kLevelsPerGroup) return "u_map_gray.png";
    if (index < 3 * kLevelsPerGroup) return "u_map_orange.png";
    return "u_map_purple.png";
}

GameScene* parentScene(const Node* layer, const char* what) {
    auto* scene = dynamic_cast<GameScene*>(layer->getParent());
    if (!scene) log("%s: the map is not in a level-play scene", what);
    return scene;
}

}  // namespace

MapLayer* MapLayer::create(int levelCount) {
    auto* layer = new MapLayer();
    // Set before init runs, because init may need the count to lay out the built-in road.
    layer->m_levelCount = levelCount;
    return initialized(layer);
}

MapLayer::~MapLayer() = default;

bool MapLayer::init() {
    if (!Layer::init()) return false;
    // Raw value from the store; it can only be checked against the map once the level positions
    // are loaded, further down.
    curLevel = SettingsStore::shared().getInt(kKeyCurLevel, kDefaultCurLevel);

    m_bg = Sprite::create("u_map_bg.png");
    m_bg->setAnchorPoint({0, 0});
    m_bg->setPosition(0, 0);
    addChild(m_bg, 0);

    m_road = Sprite::create("u_map_rode.png");
    m_road->setAnchorPoint({0, 0});
    m_road->setPosition(0, 0);
    addChild(m_road, 0);

    m_numLayer = Node::create();
    m_numLayer->setAnchorPoint({0, 0});
    m_numLayer->setPosition(0, 0);
    addChild(m_numLayer, 1);

    setTouchEnabled(true);
    initFixedMenu();

    m_lvMenu = Menu::create();
    m_lvMenu->setPosition(0, 0);
    addChild(m_lvMenu, 0);

    // The order from here on matters. The positions must exist before curLevel can be limited, the
    // buttons need the limited curLevel to know which of them are locked, and the marks need the
    // positions after initLevelButtons has moved misfits onto the map. Scrolling comes last, as it
    // moves all of these nodes.
    loadMapData();
    if (m_mapItems.empty()) addBuiltInRoad();
    // With 60 levels on the map the range is 0 to 59. The built-in road has at least one level, so
    // the upper end does not drop below 0.
    curLevel = clampRead(curLevel, 0, static_cast<int>(m_mapItems.size()) - 1, kKeyCurLevel);
    initLevelButtons();
    addProgressMarks();
    scrollToLevel(curLevel);
    setBackKeyEnabled(true);
    return true;
}

void MapLayer::onEnter() { Layer::onEnter(); }

void MapLayer::onExit() { Layer::onExit(); }

void MapLayer::registerWithTouchDispatcher() { Director::shared().touchDispatcher().addHandler(this, this, 0, true); }

// Builds the buttons that do not scroll: back, and a gift button for each pack not yet received.
// For a pack already received the pointer stays null, which layOutGiftButtons and hideGift both
// check.
void MapLayer::initFixedMenu() {
    const float h = Director::shared().getWinSize().height;
    MenuItem* back = MenuItemFactory::createMenuItemSprite("com_back.png", "com_back.png", this,
                                                           menuHandler(&MapLayer::clickBack), Vec2(40, h - 40));
    Menu* menu = Menu::create({back});
    if (!Pay::getInstance()->isGetGiftLuckly()) {
        m_giftLucky = createGiftButton("gift_luckly.png", h - kFirstGiftDrop, kPayGiftLucky);
        menu->addChild(m_giftLucky, kGiftZ, kPayGiftLucky);
    }
    if (!Pay::getInstance()->isGetGiftFavorable()) {
        m_giftFavorable = createGiftButton("gift_favorable.png", h - kSecondGiftDrop, kPayGiftFavorable);
        menu->addChild(m_giftFavorable, kGiftZ, kPayGiftFavorable);
    }
    menu->setPosition(0, 0);
    addChild(menu, kFixedMenuZ);
    layOutGiftButtons();
}

// The gift buttons still on offer stand one under the other from the top
// place down, so a bought pack leaves no gap above the other one.
void MapLayer::layOutGiftButtons() {
    const float h = Director::shared().getWinSize().height;
    // One place per gift button, so next cannot run past the end. With the lucky pack hidden, the
    // favorable one takes the first place, 130 below the top.
    const float places[] = {h - kFirstGiftDrop, h - kSecondGiftDrop};
    int next = 0;
    for (MenuItem* gift : {m_giftLucky, m_giftFavorable}) {
        if (!gift || !gift->isVisible()) continue;
        gift->setPosition(40, places[next++]);
    }
}

void MapLayer::hideGift(int kind) {
    MenuItem* gift = getNowItem(kind);
    if (!gift) return;
    // Hidden and not removed: the member pointer stays valid for getNowItem and for the layout,
    // which skips invisible buttons.
    gift->setVisible(false);
    layOutGiftButtons();
}

MenuItem* MapLayer::createGiftButton(const char* image, float y, int kind) {
    MenuItem* item = ImageMenuItem::create(image, "");
    item->setScale(kGiftScale);
    item->setPosition(40, y);
    // The tag carries the pack's kind to showGift, which passes it on to the scene.
    item->setTag(kind);
    item->setTarget(this, &MapLayer::showGift);
    return item;
}

void MapLayer::loadMapData() {
    XmlDocument doc;
    if (loadXmlAsset(kMapFile, doc)) {
        // Each child of the root becomes one level, whatever the element is called, and its place
        // in the file is its index. An attribute that is missing leaves that coordinate at 0.
        for (XmlElement level = doc.root().firstChildElement(); level; level = level.nextSiblingElement()) {
            MapItem* item = MapItem::create();
            for (XmlAttribute a = level.firstAttribute(); a; a = a.next()) {
                const std::string name = a.name();
                if (name == "x") item->setX(clampRead(a.intValue(), 0, kMapWidth, "map_data.xml x"));
                // Turns the file's downward y into the map's upward one: 1729 in the file becomes
                // 1829 - 1729 = 100, near the bottom edge.
                if (name == "y") item->setY(kMapTop - clampRead(a.intValue(), 0, kMapTop, "map_data.xml y"));
            }
            m_mapItems.push_back(item);
        }
    }
    log("mData count-%d", static_cast<int>(m_mapItems.size()));
}

// Without a usable map file every level still gets a button.
void MapLayer::addBuiltInRoad() {
    const int count = std::max(m_levelCount, 1);
    logError("ERROR MapLayer::loadMapData: no level positions in \"%s\"; using a built-in road for %d levels", kMapFile,
             count);
    // Rounds up, so 25 levels give 3 rows, the last one half full.
    const int rows = (count + kRoadPerRow - 1) / kRoadPerRow;
    // Rows move closer together when they would not fit: 120 levels make 12 rows, and 1729 / 11 =
    // 157 replaces 180. A single row skips the division, which would be by zero.
    const int stepY = rows > 1 ? std::min(kRoadStepY, kRoadFirstY / (rows - 1)) : kRoadStepY;
    for (int i = 0; i < count; ++i) {
        const int row = i / kRoadPerRow;
        // Odd rows run backwards so that the road winds: level index 9 ends row 0 in column 9, and
        // index 10 starts row 1 in column 9 right above it.
        const int column = row % 2 == 0 ? i % kRoadPerRow : kRoadPerRow - 1 - i % kRoadPerRow;
        MapItem* item = MapItem::create();
        item->setX(kRoadLeft + column * kRoadStepX);
        // The same flip as for the file: row 0 stands at y 100 and, at the full step, row 1 at
        // 280.
        item->setY(kMapTop - (kRoadFirstY - row * stepY));
        m_mapItems.push_back(item);
    }
}

// The marks get their points as a list in level order, in map coordinates. They start at the
// number layer's position and are moved with it by scrollTo from then on.
void MapLayer::addProgressMarks() {
    std::vector<Vec2> points;
    for (const MapItem* item : m_mapItems)
        points.emplace_back(static_cast<float>(item->getX()), static_cast<float>(item->getY()));
    m_marks = MapProgressMarks::create(points, curLevel);
    if (!m_marks) return;
    m_marks->setPosition(m_numLayer->getPosition());
    addChild(m_marks, 1);
}

void MapLayer::initLevelButtons() {
    for (int i = 0; i < static_cast<int>(m_mapItems.size()); ++i) {
        MenuItem* button = ImageMenuItem::create(groupPicture(i), groupPicture(i), "u_map_black.png");
        button->setTarget(this, &MapLayer::clickLv);
        // Has to run before the position is read below and before any digits are placed, since
        // both take the point from the map item and the item may be moved here.
        fitOnTheMap(i, button->getContentSize());
        // Both number lists get an entry for every level, empty or not, so that the level index
        // works on them directly. addLockedNum and addLvNum below write into these entries.
        m_lockedNums.push_back(nullptr);
        m_openNums.emplace_back();
        const MapItem* at = m_mapItems[i];
        button->setPosition(static_cast<float>(at->getX()), static_cast<float>(at->getY()));
        // The tag is the level index; clickLv and shakeLockedDone read it back.
        button->setTag(i);
        // Stored before the number is added, because addLockedNum fetches the button from this
        // list.
        m_lvItems.push_back(button);
        m_lvMenu->addChild(button);
        if (i > curLevel) {
            button->setEnabled(false);
            addLockedNum(i);
        } else {
            addLvNum(i);
        }
    }
}

// The map scrolls over exactly the map picture, so a button that reached
// past its edge would be cut by the screen wherever the map stands.
void MapLayer::fitOnTheMap(int index, Size button) {
    MapItem* item = m_mapItems[index];
    const int halfW = static_cast<int>(button.width / 2);
    const int halfH = static_cast<int>(button.height / 2);
    // A button 100 wide is kept between x 50 and 1311. The button must not be larger than the map,
    // as std::clamp needs its lower limit not to exceed the upper.
    const int x = std::clamp(item->getX(), halfW, kMapWidth - halfW);
    const int y = std::clamp(item->getY(), halfH, kMapTop - halfH);
    if (x == item->getX() && y == item->getY()) return;
    log("MapLayer: level %d at (%d, %d) does not fit on the map; moved to (%d, %d)", index, item->getX(), item->getY(),
        x, y);
    item->setX(x);
    item->setY(y);
}

Sprite* MapLayer::addDigit(Node* layer, int digit, Vec2 anchor, Vec2 position) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("u_map_" + std::to_string(digit) + ".png");
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    layer->addChild(sprite, 1);
    return sprite;
}

void MapLayer::addLvNum(int index) {
    if (index < 0 || index >= static_cast<int>(m_mapItems.size())) {
        log("MapLayer::addLvNum: no level %d on the map", index);
        return;
    }
    const MapItem* item = m_mapItems[index];
    // An open level's digits go on the number layer in map coordinates, beside the button and not
    // inside it, so popOpened has to animate them separately. They are kept by index for that.
    m_openNums[index] = addDigits(m_numLayer, index,
                                  Vec2(static_cast<float>(item->getX()), static_cast<float>(item->getY())));
}

// A locked level's number, dimmed, on its button, so it scrolls and shakes with it.
void MapLayer::addLockedNum(int index) {
    MenuItem* button = m_lvItems[index];
    Node* number = Node::create();
    number->setAnchorPoint({0, 0});
    // As a child of the button the number moves with it, so the digits are placed from the
    // button's own middle and not from the map point.
    button->addChild(number, 1);
    const Size size = button->getContentSize();
    for (Sprite* digit : addDigits(number, index, Vec2(size.width / 2, size.height / 2))) {
        digit->setColor(kLockedDigitColor);
        digit->setOpacity(kLockedDigitOpacity);
    }
    m_lockedNums[index] = number;
}

Node* MapLayer::getLockedNumber(int index) const {
    return index >= 0 && index < static_cast<int>(m_lockedNums.size()) ? m_lockedNums[index] : nullptr;
}

// Draws index + 1 around a point and returns the sprites, with no fixed left-to-right order. Two
// digits meet edge to edge at the point: 4 ends there and 2 begins there for 42. Numbers from 1000
// up draw nothing and give an empty list.
std::vector<Sprite*> MapLayer::addDigits(Node* layer, int index, Vec2 at) {
    std::vector<Sprite*> digits;
    const int n = index + 1;
    const Vec2 centre(0.5f, 0.5f);
    const Vec2 rightEdge(1.0f, 0.5f);
    const Vec2 leftEdge(0.0f, 0.5f);
    if (n < 10) {
        digits.push_back(addDigit(layer, n, centre, at));
    } else if (n < 100) {
        digits.push_back(addDigit(layer, n / 10, rightEdge, at));
        digits.push_back(addDigit(layer, n % 10, leftEdge, at));
    } else if (n < 1000) {
        // Three digits are built around the middle one. For 137 the 3 is centred on the point, the
        // 7 starts half its width to the right and the 1 ends half its width to the left.
        Sprite* tens = addDigit(layer, n / 10 % 10, centre, at);
        const float half = tens->getContentSize().width / 2;
        digits.push_back(tens);
        digits.push_back(addDigit(layer, n % 10, leftEdge, Vec2(at.x + half, at.y)));
        digits.push_back(addDigit(layer, n / 100, rightEdge, Vec2(at.x - half, at.y)));
    }
    return digits;
}

// Keeps the scroll offset between (-721, -869) and (0, 0). At the far end the map's right edge,
// 1361, stands at x 640 and its top edge, 1829, at y 960.
Vec2 MapLayer::clampScroll(Vec2 p) const {
    if (p.x > 0) p.x = 0;
    if (p.y > 0) p.y = 0;
    if (p.x < -kScrollX) p.x = -kScrollX;
    if (p.y < -kScrollY) p.y = -kScrollY;
    return p;
}

bool MapLayer::onTouchBegan(Touch* touch) {
    m_lastTouch = convertTouchToNodeSpace(*touch);
    m_touchStart = m_lastTouch;
    m_dragging = false;
    log("MapLayer::onTouchBegan-%f,%f", static_cast<double>(m_lastTouch.x), static_cast<double>(m_lastTouch.y));
    // Accepting the touch is what makes its moves and its end arrive here.
    return true;
}

// A finger that has not yet moved past the tap slop is still tapping: the map
// stays where it is, so a tap never leaves the road a few units off.
void MapLayer::onTouchMoved(Touch* touch) {
    const Vec2 p = convertTouchToNodeSpace(*touch);
    if (!m_dragging) {
        const Vec2 moved = p - m_touchStart;
        // Both axes must stay within the slop. Once a touch has left it, m_dragging holds until
        // the next touch begins, so coming back to the start does not turn a drag into a tap.
        if (std::abs(moved.x) <= kTapSlop && std::abs(moved.y) <= kTapSlop) return;
        m_dragging = true;
    }
    // On the first move past the slop m_lastTouch is still the starting point, so the map catches
    // up: from 100 by way of 110 to 115 it stays still and then moves the full 15.
    const Vec2 delta = p - m_lastTouch;
    const Vec2 to = clampScroll(m_lvMenu->getPosition() + delta);
    scrollTo(to);
    m_lastTouch = p;
    log("MapLayer::onTouchMoved-point-%f,%f-delta-%f,%f-pos-%f,%f", static_cast<double>(p.x), static_cast<double>(p.y),
        static_cast<double>(delta.x), static_cast<double>(delta.y), static_cast<double>(to.x),
        static_cast<double>(to.y));
}

void MapLayer::scrollTo(Vec2 to) {
    // The background covers its own shorter way in the same proportion: at the full scroll of -721
    // it stands at -360, and at -869 upwards at -64, which makes it look farther away.
    m_bg->setPosition(to.x * kBackgroundX / kScrollX, to.y * kBackgroundY / kScrollY);
    m_numLayer->setPosition(to);
    if (m_marks) m_marks->setPosition(to);
    m_road->setPosition(to);
    m_lvMenu->setPosition(to);
}

// Only as far as needed: a level already in view leaves the map where it is.
void MapLayer::scrollToLevel(int index) {
    if (index < 0 || index >= static_cast<int>(m_mapItems.size())) return;
    const Size win = Director::shared().getWinSize();
    const Vec2 at(static_cast<float>(m_mapItems[index]->getX()), static_cast<float>(m_mapItems[index]->getY()));
    Vec2 to = m_lvMenu->getPosition();
    const float left = at.x + to.x, bottom = at.y + to.y;
    // On a screen 640 wide with the map at 0, a level at x 1311 asks for 570 - 1311 = -741.
    // clampScroll then makes that -721 and the level stands at 590: close to the map's edge the
    // margin gives way.
    if (left < kInViewMargin) to.x = kInViewMargin - at.x;
    if (left > win.width - kInViewMargin) to.x = win.width - kInViewMargin - at.x;
    if (bottom < kInViewMargin) to.y = kInViewMargin - at.y;
    if (bottom > win.height - kInViewMargin) to.y = win.height - kInViewMargin - at.y;
    scrollTo(clampScroll(to));
}

void MapLayer::onWheel(float dx, float dy) {
    // Subtracted, so the map moves against the wheel: dy 1 lowers it by 60 units and shows more of
    // what lies above.
    scrollTo(clampScroll(m_lvMenu->getPosition() - Vec2(dx, dy) * kWheelStep));
}

// A tap (not a drag) on a locked level's button: it shakes, with a knock.
void MapLayer::onTouchEnded(Touch* touch) {
    if (m_dragging) return;
    // The touch's own location is used here, not the layer coordinates kept for dragging, because
    // lockedLevelAt compares with world boxes.
    const int locked = lockedLevelAt(touch->getLocation());
    if (locked >= 0) shakeLocked(locked);
}

int MapLayer::lockedLevelAt(Vec2 worldPoint) const {
    // Levels up to curLevel are open, so the search starts after it.
    for (int i = curLevel + 1; i < static_cast<int>(m_lvItems.size()); ++i) {
        if (!m_lvItems[i]->isEnabled() && m_lvItems[i]->worldBox().containsPoint(worldPoint)) return i;
    }
    return -1;
}

void MapLayer::shakeLocked(int index) {
    PersonalAudioEngine::sharedEngine()->playFeedback(kSoundLocked);
    // The moves are +8, -16, +16 and -8, which add up to 0 in about a quarter of a second; the
    // callback at the end then sets the exact place.
    m_lvItems[index]->runAction(Sequence::create({MoveBy::create(kShakeSeconds, Vec2(kShakeStep, 0)),
                                                  MoveBy::create(2 * kShakeSeconds, Vec2(-2 * kShakeStep, 0)),
                                                  MoveBy::create(2 * kShakeSeconds, Vec2(2 * kShakeStep, 0)),
                                                  MoveBy::create(kShakeSeconds, Vec2(-kShakeStep, 0)),
                                                  CallWithNode::create(this, &MapLayer::shakeLockedDone)}));
}

// Back exactly at its level's point.
void MapLayer::shakeLockedDone(Node* node) {
    const int tag = node->getTag();
    if (tag < 0 || tag >= static_cast<int>(m_mapItems.size())) return;
    node->setPosition(static_cast<float>(m_mapItems[tag]->getX()), static_cast<float>(m_mapItems[tag]->getY()));
}

void MapLayer::clickLv(Node* sender) {
    // Static, so the choice is still there after the map has removed itself below.
    mSelectLevel = sender->getTag();
    GameScene* scene = parentScene(this, "MapLayer::clickLv");
    if (!scene) return;
    scene->showReady();
    // Last: this may free the map.
    removeFromParent(true);
}

void MapLayer::clickBack(Node*) {
    log("MapLayer::clickBack");
    if (MainMenuScene* menu = MainMenuScene::create()) Director::shared().replaceScene(menu);
    removeFromParent(true);
}

void MapLayer::showGift(Node* sender) {
    if (GameScene* scene = parentScene(this, "MapLayer::showGift")) scene->showGiftLayer(sender->getTag());
}

MenuItem* MapLayer::getNowItem(int kind) const {
    if (kind == kPayGiftLucky) return m_giftLucky;
    if (kind == kPayGiftFavorable) return m_giftFavorable;
    return nullptr;
}

// Called with the level just won. Either this call moves curLevel on and unlocks the button, or
// keepWin has already saved the step and only the pop is left to show. With curLevel 4, level 4
// opens 5, level 3 only pops 4, and level 2 does nothing. The last level on the map has no next
// one and returns at once.
void MapLayer::openNextLv(int level) {
    if (level + 1 >= static_cast<int>(m_mapItems.size())) return;
    const bool keptAtTheWin = level + 1 == curLevel;
    if (!keptAtTheWin) {
        if (level < curLevel) return;
        curLevel = level + 1;
        SettingsStore::shared().setInt(kKeyCurLevel, curLevel);
        m_lvItems[curLevel]->setEnabled(true);
        // The dimmed number goes before the bright one is drawn, otherwise the two would lie on
        // top of each other.
        if (Node* dimmed = getLockedNumber(curLevel)) dimmed->removeFromParent(true);
        m_lockedNums[curLevel] = nullptr;
        addLvNum(curLevel);
    }
    popOpened(curLevel);
    if (m_marks) m_marks->openedUpTo(curLevel);
    scrollToLevel(curLevel);
    mSelectLevel = curLevel;
}

// Saves a win without touching buttons or numbers. A replay of an earlier level changes nothing,
// and neither does the last level: with 60 levels, index 59 stops here. A later openNextLv for the
// same level finds the step already taken and skips to the pop.
void MapLayer::keepWin(int level, int levelsOnMap) {
    if (level < curLevel || level + 1 >= levelsOnMap) return;
    curLevel = level + 1;
    SettingsStore::shared().setInt(kKeyCurLevel, curLevel);
}

// The level just opened pops up, number and all, with a sparkle.
void MapLayer::popOpened(int index) {
    PersonalAudioEngine::sharedEngine()->playFeedback(kSoundLevelOpen);
    // The button and its digits are in different parents, so each of them gets the same scaling of
    // its own to look like one piece.
    std::vector<Node*> parts = {m_lvItems[index]};
    parts.insert(parts.end(), m_openNums[index].begin(), m_openNums[index].end());
    for (Node* part : parts) {
        part->setScale(0.2f);
        // From 0.2 up to 1.35 in a quarter of a second, then back to exactly 1 in half a second.
        part->runAction(Sequence::create({EaseOut::create(ScaleTo::create(kPopSeconds, kPopScale), 2.0f),
                                          BounceOut::create(ScaleTo::create(2 * kPopSeconds, 1.0f))}));
    }
}

void MapLayer::keyBackClicked() { clickBack(nullptr); }
