// MapItem: where one level button sits on the map, in map coordinates
// (origin at the map's bottom-left corner).
#pragma once

#include "engine/base/RefCounted.h"

class MapItem : public eng::RefCounted {
public:
    static MapItem* create();

    int getX() const { return m_x; }
    void setX(int x) { m_x = x; }
    int getY() const { return m_y; }
    void setY(int y) { m_y = y; }

private:
    int m_x = 0;
    int m_y = 0;
};
