// SetLayer: the settings dialog over the main menu: check boxes for sound
// and music that show the platform bridge's flags, and a close button.
#pragma once

#include "engine/core/Scene.h"

namespace eng {
class ToggleMenuItem;
}

class MainMenuScene;

class SetLayer : public eng::Layer {
public:
    static SetLayer* create();

    ~SetLayer() override;
    bool init() override;
    // The back key: as the close button.
    void keyBackClicked() override;

    void sound(eng::Node* sender);
    void music(eng::Node* sender);
    void close(eng::Node* sender);

private:
    // A box showing "on" first when `on`; the toggle steps before `handler` runs.
    eng::ToggleMenuItem* createCheckBox(bool on, void (SetLayer::*handler)(eng::Node*), eng::Vec2 position);
    MainMenuScene* menuScene(const char* caller) const;
};
