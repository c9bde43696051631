// MainMenuScene: the first scene of the game and the one every way back to
// the menu leads to.
#pragma once

#include "engine/core/Scene.h"

class MainMenuScene : public eng::Scene {
public:
    static MainMenuScene* create();
    bool init() override;
};
