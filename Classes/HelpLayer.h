// HelpLayer: the paged help, six pictures shown one after the other by a
// next button. The last press closes the help (or goes on to play when the
// first play opened it); a touch anywhere else starts a level at once.
#pragma once

#include "engine/core/Scene.h"

namespace eng {
class Sprite;
}

class HelpLayer : public eng::Layer {
public:
    static HelpLayer* create();
    static constexpr int kPageCount = 6;

    ~HelpLayer() override;
    bool init() override;
    // The back key: closes the help and stays on the menu (also the first-run help).
    void keyBackClicked() override;

    void next(eng::Node* sender);
    // Shows the page of the page counter in place of the one on screen.
    void nextEx();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;

    int getPageCounter() const { return m_pageCounter; }
    eng::Sprite* getPageSprite() const { return m_pageSprite; }

private:
    void close();

    int m_pageCounter = 0;
    eng::Sprite* m_pageSprite = nullptr;  // a child of this layer while shown
};
