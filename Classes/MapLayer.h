// MapLayer: the scrolling level map, the first thing the level-play scene
// shows. Level buttons from "map_data.xml" (or, without it, a built-in road
// for every level of the table) sit on a road; open levels show
// their number and start the level, locked ones are black. A fixed menu
// holds the back button and the gift-pack buttons not bought yet, above the
// scrolling parts for drawing and for touches. Dragging
// scrolls the road, the buttons and the numbers; the background follows
// at a reduced rate.
#pragma once

#include <vector>

#include "MapItem.h"
#include "engine/core/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace eng {
class Sprite;
}
class MapProgressMarks;

class MapLayer : public eng::Layer {
public:
    // `levelCount`: how many buttons the built-in road gets when "map_data.xml"
    // gives no positions (missing, broken or empty).
    static MapLayer* create(int levelCount = 1);

    // Highest open level and the level the player chose, both from 0.
    static int curLevel;
    static int mSelectLevel;

    ~MapLayer() override;
    bool init() override;
    // The back key: as the back button.
    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    // The mouse wheel on the desktop: steps up (positive) or down the map.
    void onWheel(float dx, float dy) override;

    void clickLv(eng::Node* sender);
    void clickBack(eng::Node* sender);
    void showGift(eng::Node* sender);
    // The gift button of kind 5 or 6 while it is on the map, else null.
    eng::MenuItem* getNowItem(int kind) const;
    // Hides the button of a bought pack; the other one moves up into the top place.
    void hideGift(int kind);
    // Opens the level after `level` when `level` is the highest open one.
    // When the win already stored it (keepWin), only shows it opening.
    void openNextLv(int level);
    // A won level: the level after it opens for good at once, when `level`
    // is the highest open one and another of `levelsOnMap` follows it.
    static void keepWin(int level, int levelsOnMap);
    // Draws index + 1 on the level's button.
    void addLvNum(int index);
    // Scrolls (within the clamps) so that the level's button is on screen.
    void scrollToLevel(int index);
    // A locked level that was tapped: its button shakes, dimmed number and all.
    void shakeLocked(int index);
    void shakeLockedDone(eng::Node* node);

    const eng::RefList<MapItem>& getMapItems() const { return m_mapItems; }
    const eng::RefList<eng::MenuItem>& getLevelItems() const { return m_lvItems; }
    eng::Node* getNumberLayer() const { return m_numLayer; }
    // The dimmed number on a locked level's button, or null once it is open.
    eng::Node* getLockedNumber(int index) const;
    eng::Menu* getLevelMenu() const { return m_lvMenu; }
    eng::Sprite* getBackground() const { return m_bg; }
    eng::Sprite* getRoad() const { return m_road; }
    // The stars under the open levels and the marker over the highest one.
    MapProgressMarks* getProgressMarks() const { return m_marks; }

private:
    void initFixedMenu();
    void loadMapData();
    void addBuiltInRoad();
    void initLevelButtons();
    void addProgressMarks();
    eng::MenuItem* createGiftButton(const char* image, float y, int kind);
    eng::Vec2 clampScroll(eng::Vec2 p) const;
    void fitOnTheMap(int index, eng::Size button);
    void layOutGiftButtons();
    void scrollTo(eng::Vec2 to);
    eng::Sprite* addDigit(eng::Node* layer, int digit, eng::Vec2 anchor, eng::Vec2 position);
    // The digits of index + 1 around the level's point, into `layer`.
    std::vector<eng::Sprite*> addDigits(eng::Node* layer, int index, eng::Vec2 at);
    void addLockedNum(int index);
    void popOpened(int index);
    int lockedLevelAt(eng::Vec2 worldPoint) const;

    eng::Sprite* m_bg = nullptr;
    eng::Sprite* m_road = nullptr;
    eng::Node* m_numLayer = nullptr;
    std::vector<eng::Node*> m_lockedNums;               // by level index; null once open
    std::vector<std::vector<eng::Sprite*>> m_openNums;  // by level index; empty while locked
    eng::Vec2 m_touchStart;
    bool m_dragging = false;  // the touch moved past the tap slop
    eng::RefList<eng::MenuItem> m_lvItems;
    eng::Menu* m_lvMenu = nullptr;
    eng::RefList<MapItem> m_mapItems;
    eng::Vec2 m_lastTouch;
    eng::MenuItem* m_giftLucky = nullptr;
    eng::MenuItem* m_giftFavorable = nullptr;
    int m_levelCount = 1;
    MapProgressMarks* m_marks = nullptr;
};
