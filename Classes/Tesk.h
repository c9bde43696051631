// Tesk: one square block of the board. It knows its cell (map position),
// its colour id and the item it may carry; the board places it, moves it
// and handles every touch on it.
#pragma once

#include <cstddef>

#include "Cell.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"

// Block kinds. Only the plain kind exists; it changes nothing yet.
enum TeskType { kTeskTypeNormal = 0 };

class Tesk : public eng::Sprite, public eng::TouchHandler {
public:
    // A block showing "g_<id + 1>_block.png", at map position `cell`.
    static Tesk* create(int id, TeskType kind, Cell cell);
    ~Tesk() override;

    // Blocks come and go a row at a time: the memory of a freed block is
    // kept for the next one, so a new row needs nothing from the heap once
    // the board has been full (off under AddressSanitizer, which must see
    // every block's lifetime).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    using eng::Sprite::init;
    bool init(TeskType kind);

    // Origin at the bottom-left corner (position less anchor), content size; unscaled.
    eng::Rect rect() const;
    // Drops the item picture; the caller resets the item id.
    void removeItem();

    virtual Cell getMapPos() const { return m_mapPos; }
    virtual void setMapPos(Cell cell) { m_mapPos = cell; }
    virtual int getId() const { return m_id; }
    virtual void setId(int id) { m_id = id; }
    virtual int getItemID() const { return m_itemId; }
    virtual void setItemID(int itemId) { m_itemId = itemId; }
    virtual eng::Sprite* getItem() const { return m_item; }
    virtual void setItem(eng::Sprite* item) { m_item = item; }
    virtual eng::Sprite* getBottom() const { return m_bottom; }
    virtual void setBottom(eng::Sprite* bottom) { m_bottom = bottom; }
    virtual eng::Sprite* getGrass() const { return m_grass; }
    virtual void setGrass(eng::Sprite* grass) { m_grass = grass; }

protected:
    Tesk() = default;

private:
    Cell m_mapPos;
    int m_id = 0;                   // colour 0..4
    int m_itemId = 0;               // -1 for none once the board has drawn it
    eng::Sprite* m_item = nullptr;  // a child of this block
    eng::Sprite* m_bottom = nullptr;
    eng::Sprite* m_grass = nullptr;
};
