// BackgroundLayer: the main menu's full-screen background picture.
#pragma once

#include "engine/core/Scene.h"

class BackgroundLayer : public eng::Layer {
public:
    static BackgroundLayer* create();
    bool init() override;
};
