#include "Tesk.h"

#include <cstdio>
#include <new>
#include <vector>

using namespace eng;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

// Memory of freed blocks, never handed back: a board's worth is a few tens of kB.
std::vector<void*>& freeBlocks() {
    static auto* blocks = [] {
        auto* list = new std::vector<void*>();
        list->reserve(256);
        return list;
    }();
    return *blocks;
}

}  // namespace

void* Tesk::operator new(std::size_t size) {
    std::vector<void*>& blocks = freeBlocks();
    if (!kRecycle || size != sizeof(Tesk) || blocks.empty()) return ::operator new(size);
    void* p = blocks.back();
    blocks.pop_back();
    return p;
}

void Tesk::operator delete(void* p, std::size_t size) {
    if (!kRecycle || size != sizeof(Tesk)) {
        ::operator delete(p);
        return;
    }
    freeBlocks().push_back(p);
}

Tesk* Tesk::create(int id, TeskType kind, Cell cell) {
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
