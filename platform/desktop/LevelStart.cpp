#include "LevelStart.h"

#include "GameData.h"
#include "GameScene.h"
#include "MapLayer.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrame.h"
#include "engine/system/Log.h"

using namespace eng;

namespace {
// What the main menu loads before any level-play scene exists.
const char* const kMenuAtlases[] = {"mainmenu.plist", "com.plist", "shop.plist", "help.plist", "map_num.plist"};
}  // namespace

void startOnReadyBoard(int level) {
    log("LevelStart: ready board of level index %d", level);
    for (const char* atlas : kMenuAtlases) SpriteFrameCache::shared().addAtlas(atlas);
    GameData::shareGameData()->loadPropNum();

    GameScene::mGameScene = nullptr;
    GameScene* scene = GameScene::shareGameScene();
    if (!scene) return;
    // As a tap on the level's button would: choose it, show its ready board, drop the map.
    MapLayer::mSelectLevel = level;
    MapLayer* map = scene->getMapLayer();
    scene->showReady();
    if (map) map->removeFromParent(true);
    Director::shared().replaceScene(scene);
}
