// ReadyLayer: the board that drops in before a level with the level's tip
// and the play button that starts it.
#pragma once

#include "engine/core/Scene.h"

namespace eng {
class TextLabel;
}

class ReadyLayer : public eng::Layer {
public:
    static ReadyLayer* create();

    ~ReadyLayer() override;
    bool init() override;
    // The back key: back to the main menu.
    void keyBackClicked() override;

    void initTip(const char* text);
    void clickPlay(eng::Node* sender);

    eng::TextLabel* getTipLabel() const { return m_tip; }

private:
    eng::TextLabel* m_tip = nullptr;
};
