#include "Tesk.h"

#include <cstdio>

using namespace eng;

Tesk* Tesk::create(int id, TeskType kind, Vec2 cell) {
    auto* block = new Tesk();
    block->m_id = id;
    block->init(kind);
    char frame[32];
    std::snprintf(frame, sizeof frame, "g_%d_block.png", id + 1);
    block->initWithSpriteFrameName(frame);
    autoreleased(block);
    block->setMapPos(cell);
    return block;
}

Tesk::~Tesk() = default;

// Kinds carry no behaviour; the result is not used.
bool Tesk::init(TeskType) { return false; }

Rect Tesk::rect() const {
    const Vec2 p = getPosition();
    const Size s = getContentSize();
    const Vec2 a = getAnchorPoint();
    return Rect(p.x - s.width * a.x, p.y - s.height * a.y, s.width, s.height);
}

void Tesk::removeItem() {
    // The reference is kept, so look the picture up among the children
    // rather than trust it: a second call must not touch a freed sprite.
    for (Node* child : getChildren()) {
        if (child == m_item) {
            removeChild(child, true);
            return;
        }
    }
}
