// GoldCounter: a coin and the player's gold as a figure, on the result
// board; coins that land on it count the figure up one by one.
#pragma once

#include "engine/core/Node.h"

namespace eng {
class TextLabel;
}

class GoldCounter : public eng::Node {
public:
    static GoldCounter* create(int gold);

    void addOne();
    int getShown() const { return m_shown; }
    eng::TextLabel* getFigure() const { return m_figure; }

private:
    int m_shown = 0;
    eng::TextLabel* m_figure = nullptr;
};
