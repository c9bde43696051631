// ReadyLayer: the board that drops in before a level with the level's tip
// and the play button that starts it.
#pragma once

#include <string>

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
    // Names the level on the board: "Level 7" for level number 7 (index 6).
    void initLevelName(int levelNumber);
    static std::string levelName(int levelNumber);
    void clickPlay(eng::Node* sender);

    eng::TextLabel* getTipLabel() const { return m_tip; }
    eng::TextLabel* getLevelNameLabel() const { return m_levelName; }

private:
    eng::TextLabel* m_tip = nullptr;
    eng::TextLabel* m_levelName = nullptr;
};
