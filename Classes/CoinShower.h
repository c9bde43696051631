// CoinShower: the opened chest's coins fly one after another from the chest
// to the gold counter, each landing with a ring and counting the figure up.
// The gold itself is stored when it is won; this only shows it arrive.
#pragma once

#include "engine/core/Node.h"

class GoldCounter;

class CoinShower : public eng::Node {
public:
    // `coins` coins from `from` to the counter (both in this node's parent's space).
    static CoinShower* create(eng::Vec2 from, GoldCounter* counter, int coins);

    int getLanded() const { return m_landed; }

private:
    void launch(eng::Vec2 from, int coins);
    void flyOff(eng::Node* coin);
    void landed(eng::Node* coin);

    GoldCounter* m_counter = nullptr;
    int m_landed = 0;
};
