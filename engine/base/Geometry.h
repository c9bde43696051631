// Geometry: points, sizes, rectangles, colours and 2D affine transforms.
// Depends on nothing. All values are in design units unless said otherwise.
#pragma once

#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Compares the floats exactly, with no tolerance, so two results of different arithmetic may
    // differ by rounding.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// The far edges are derived from origin and size, so moving the origin moves the whole rectangle.
// A negative size is not normalised: with width -5 maxX() lies left of minX(), and containsPoint()
// is false for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }

    // Edges count as inside.
    constexpr bool containsPoint(Vec2 p) const {
        // Neighbours that share an edge both contain its points: {0, 0, 10, 10} and {10, 0, 10,
        // 10} both report (10, 5).
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Starts as white, with no alpha channel.
struct Color3 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3() = default;
    constexpr Color3(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Color3&) const = default;
};

inline constexpr Color3 kWhite{255, 255, 255};
inline constexpr Color3 kBlack{0, 0, 0};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
    // The defaults form the identity, which identity() relies on when it returns {}. The brace
    // lists here and in inverted() fill these fields by position, so reordering them would
    // silently change every transform.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr Affine identity() { return {}; }
    static constexpr Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // Applies `inner` first, then this.
    constexpr Affine operator*(const Affine& inner) const {
        // The order matters: translation(10, 0) * scaling(2, 2) takes (1, 1) to (12, 2), while the
        // swapped product takes it to (22, 2).
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    // Falls back to the identity when the determinant is zero, as with a scale of 0 on one axis.
    Affine inverted() const;
};

// The axis-aligned bounds of `r` after `t`.
Rect transformRect(const Affine& t, const Rect& r);

}  // namespace eng
