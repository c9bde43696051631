// The application icon for the desktop: four blocks of the target shape on
// a rounded sky tile, 256 × 256.
// Depends on Canvas and Kit.
#include "Generator.h"
#include "Kit.h"

namespace art {

Canvas appIcon() {
    const int size = 256;
    Canvas c(size, size);
    Shape tile = roundRect(8, 8, 240, 240, 48);
    dropShadow(c, tile, 4, 6, 0.3f);
    c.fill(tile, linear({0, 8}, {0, 248}, pal::sky, pal::skyDeep));
    // A T of four blocks: three in a row, one above the middle.
    const float cell = 60;
    const float left = (size - 3 * cell) / 2;
    const float top = (size - 3 * cell) / 2;
    block(c, left + cell, top, cell, blockColor(0));
    for (int i = 0; i < 3; ++i) {
        block(c, left + i * cell, top + cell, cell, blockColor(i == 1 ? 0 : i + 1));
    }
    // The rising board below.
    for (int i = 0; i < 3; ++i) {
        block(c, left + i * cell, top + 2 * cell, cell, blockColor(4 - i));
    }
    return c;
}

}  // namespace art
