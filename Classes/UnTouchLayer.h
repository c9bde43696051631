// UnTouchLayer: a half-transparent black blocker over the whole window that
// swallows every touch reaching ordinary handlers, so nothing behind an
// overlay reacts. Menus come first and keep working above it.
#pragma once

#include "engine/core/Scene.h"

class UnTouchLayer : public eng::ColorLayer {
public:
    static UnTouchLayer* create();

    ~UnTouchLayer() override;
    bool init() override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
};
