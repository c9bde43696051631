// ShopLayer: the prop shop over the main menu. Shows the gold and one row
// per prop; a buy button always asks the platform for the paid purchase
// and, when the gold covers the price, also sells one unit for gold. Each
// row shows how many of the prop the player has.
#pragma once

#include "engine/core/Scene.h"

namespace eng {
class CharMapLabel;
}

class ShopLayer : public eng::Layer {
public:
    static ShopLayer* create();

    // Gold price of one unit, by prop id.
    static int pPrices[4];

    ~ShopLayer() override;
    bool init() override;
    // The back key: as the back button.
    void keyBackClicked() override;

    // The item's tag is the prop id.
    void clickBuy(eng::Node* sender);
    void clickBack(eng::Node* sender);

    eng::CharMapLabel* getGoldLabel() const { return m_goldLabel; }
    eng::CharMapLabel* getCountLabel(int id) const { return id >= 0 && id < 4 ? m_countLabels[id] : nullptr; }
    // Shows the inventory's counts (every frame: paid purchases land while the shop is open).
    void refreshPropCounts(float dt);

private:
    void addPropRows();

    eng::CharMapLabel* m_goldLabel = nullptr;
    eng::CharMapLabel* m_countLabels[4] = {};
};
