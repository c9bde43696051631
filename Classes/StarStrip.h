// StarStrip: three star places in a row, lit as far as a rating goes (the
// rest dim), in one of three looks: over the win banner, above the result
// board, small under a level's button on the map. The result board lights
// its stars one after another, each with a pop and a chime.
#pragma once

#include <vector>

#include "engine/core/Node.h"

namespace eng {
class Sprite;
}

class StarStrip : public eng::Node {
public:
    enum Look { kBanner, kResult, kMap };
    static constexpr const char* kLitFrame = "g_star.png";
    static constexpr const char* kDimFrame = "g_star_slot.png";

    static StarStrip* create(int lit, Look look);

    // The lit stars start hidden and pop in one by one: the first after
    // `delay` seconds, the next `step` seconds later.
    void revealOneByOne(float delay, float step);
    int getLit() const { return m_lit; }
    // The lit stars, left to right.
    const std::vector<eng::Sprite*>& litStars() const { return m_litStars; }

private:
    void starArrived(eng::Node* star);

    int m_lit = 0;
    Look m_look = kMap;
    std::vector<eng::Sprite*> m_litStars;
};
