// ExitLayer: the quit confirmation opened by the back key on the main menu.
// Confirm ends the program; cancel closes the dialog so it can open again.
// It sits over a touch blocker and, while on stage, takes every touch its
// own buttons do not (before the main menu's buttons beneath); leaving the
// stage, however it happens, clears the exit-dialog flag.
#pragma once

#include "engine/core/Scene.h"

class ExitLayer : public eng::Layer {
public:
    static ExitLayer* create();

    ~ExitLayer() override;
    bool init() override;
    // The back key: as cancel.
    void keyBackClicked() override;
    void onExit() override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch) override;

    void clickedExit(eng::Node* sender);
    void clickedCancel(eng::Node* sender);
};
