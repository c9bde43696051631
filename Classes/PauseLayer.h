// PauseLayer: the overlay shown while a level is paused, with a resume
// button and a button back to the main menu.
#pragma once

#include "engine/core/Scene.h"

namespace eng {
class Menu;
}

class PauseLayer : public eng::Layer {
public:
    static PauseLayer* create();

    ~PauseLayer() override;
    bool init() override;
    // The back key: as resume.
    void keyBackClicked() override;

    void clickResume(eng::Node* sender);
    void clickMenu(eng::Node* sender);

    eng::Menu* getMenu() const { return m_menu; }

private:
    eng::Menu* m_menu = nullptr;
};
