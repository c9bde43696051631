// ExitLayer: the quit confirmation opened by the back key on the main menu.
// Confirm ends the program; cancel closes the dialog so it can open again.
#pragma once

#include "engine/core/Scene.h"

class ExitLayer : public eng::Layer {
public:
    static ExitLayer* create();

    ~ExitLayer() override;
    bool init() override;
    // The back key: as cancel.
    void keyBackClicked() override;
    // The exit-dialog flag is cleared whenever the question leaves the stage
    // (cancel, or the menu replaced under it), so the next menu can ask again.
    void onExit() override;

    void clickedExit(eng::Node* sender);
    void clickedCancel(eng::Node* sender);
};
