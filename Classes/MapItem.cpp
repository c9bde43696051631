/*
 * The factory hands out an auto-released position, at (0, 0) until set.
 */
#include "MapItem.h"

MapItem* MapItem::create() { return eng::autoreleased(new MapItem()); }
