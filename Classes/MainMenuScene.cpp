#include "MainMenuScene.h"

using namespace eng;

MainMenuScene* MainMenuScene::create() {
    auto* scene = new MainMenuScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    return autoreleased(scene);
}

bool MainMenuScene::init() { return Scene::init(); }
