// GiftLayer: the paid offer of a gift pack over the map: the pack's
// picture, a get button that asks the platform to sell the pack and a
// close button. The level-play scene opens it and closes it.
#pragma once

#include "engine/core/Scene.h"

class GiftLayer : public eng::Layer {
public:
    static GiftLayer* create();

    ~GiftLayer() override;
    bool init() override;
    // The back key: as the close button.
    void keyBackClicked() override;

    // Kind 5 lucky pack, 6 favourable pack; called once, right after the layer is added.
    void generateContent(int kind);
    void getGift(eng::Node* sender);
    void close(eng::Node* sender);
};
