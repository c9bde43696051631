// ShopLayer: the prop shop over the main menu. Shows the gold and one row
// per prop. One press buys one unit, paid one way only: with gold when the
// gold covers the price, otherwise through the platform's store. Each row
// shows how many of the prop the player has and the price the way it would
// be paid now (gold, or the store).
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
    // Whether the row shows its gold price (else the store's mark): the way a press would pay.
    bool showsGoldPrice(int id) const;
    // Shows the inventory's counts and the way each row would be paid (every
    // frame: paid purchases land while the shop is open).
    void refreshRows(float dt);

private:
    struct PriceTags {
        eng::Node* gold = nullptr;   // coin, "x" and the gold price
        eng::Node* store = nullptr;  // the store's mark
    };
    void addPropRows();
    void addPriceTags(int id, float x, float y);
    void sellForGold(int id);
    void showPrices();
    void refreshPropCounts();

    eng::CharMapLabel* m_goldLabel = nullptr;
    eng::CharMapLabel* m_countLabels[4] = {};
    PriceTags m_prices[4] = {};
};
