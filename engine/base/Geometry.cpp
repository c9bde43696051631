// Geometry: the parts that are not header-only.
#include "engine/base/Geometry.h"

#include <algorithm>

namespace eng {

Affine Affine::inverted() const {
    const float det = a * d - b * c;
    // Only an exact zero counts as singular; the identity then returned looks the same as a real
    // inverse.
    if (det == 0.0f) {
        return identity();
    }
    const float inv = 1.0f / det;
    // The translation is the inverse linear part applied to (-tx, -ty): scale 2 with tx = 10 gives
    // a = 0.5, tx = -5.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect transformRect(const Affine& t, const Rect& r) {
    const Vec2 p[4] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}), t.apply({r.minX(), r.maxY()}),
                       t.apply({r.maxX(), r.maxY()})};
    // Starting from a corner, not from zero, keeps the origin out of the bounds.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
