// The application's icon: four blocks of the target shape above the rising
// board, on a rounded sky tile, at any size (the desktop's 256 × 256, the web
// page's icons and favicon); and the web's maskable icon, the same blocks on
// a sky that fills the whole square, kept inside the circle a phone may cut.
// Depends on Canvas and Kit.
#include "Generator.h"
#include "Kit.h"

namespace art {

namespace {

// A T of four blocks (three in a row, one above the middle) and the rising
// board's row below it: 3 × 3 cells, their top-left corner at (left, top).
void iconBlocks(Canvas& c, float left, float top, float cell) {
    block(c, left + cell, top, cell, blockColor(0));
    for (int i = 0; i < 3; ++i) {
        block(c, left + i * cell, top + cell, cell, blockColor(i == 1 ? 0 : i + 1));
    }
    for (int i = 0; i < 3; ++i) {
        block(c, left + i * cell, top + 2 * cell, cell, blockColor(4 - i));
    }
}

}  // namespace

Canvas appIcon(int size) {
    const float k = size / 256.0f;
    Canvas c(size, size);
    Shape tile = roundRect(8 * k, 8 * k, 240 * k, 240 * k, 48 * k);
    dropShadow(c, tile, 4 * k, 6 * k, 0.3f);
    c.fill(tile, linear({0, 8 * k}, {0, 248 * k}, pal::sky, pal::skyDeep));
    const float cell = 60 * k;
    const float corner = (size - 3 * cell) / 2;
    iconBlocks(c, corner, corner, cell);
    return c;
}

Canvas maskableIcon(int size) {
    Canvas c(size, size);
    const float side = static_cast<float>(size);
    c.fill(polygon({{0, 0}, {side, 0}, {side, side}, {0, side}}), linear({0, 0}, {0, side}, pal::sky, pal::skyDeep));
    // The 3 × 3 blocks' corners within the safe circle (radius 40 % of the side).
    const float cell = size * 0.18f;
    const float corner = (size - 3 * cell) / 2;
    iconBlocks(c, corner, corner, cell);
    return c;
}

}  // namespace art
