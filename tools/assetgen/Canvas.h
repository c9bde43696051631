// A small raster library for the asset generator: RGBA canvases, shapes
// given as signed distance functions (anti-aliased by their distance),
// gradients, coverage masks with blur, text through SDL_ttf, PNG output.
// Image coordinates: origin top-left, y down, one pixel per unit.
// Depends on SDL2, SDL2_image (PNG writing) and SDL2_ttf (text).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

Color hex(uint32_t rgb, float alpha = 1.0f);
Color mix(Color a, Color b, float t);
Color lighter(Color c, float t);
Color darker(Color c, float t);
Color withAlpha(Color c, float alpha);

struct P {
    float x = 0, y = 0;
};

// Colour at a point; shapes and masks are filled through a paint.
using Paint = std::function<Color(float x, float y)>;
Paint solid(Color c);
Paint linear(P from, P to, Color c0, Color c1);
Paint linear3(P from, P to, Color c0, Color c1, Color c2);
Paint radial(P centre, float radius, Color inner, Color outer);

// A signed distance (negative inside) with a bounding box that holds every
// pixel the shape can touch.
struct Shape {
    std::function<float(float, float)> sdf;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Shape circle(P c, float r);
Shape ellipse(P c, float rx, float ry);
Shape ring(P c, float r, float width);
Shape roundRect(float x, float y, float w, float h, float radius);
Shape polygon(const std::vector<P>& points);
Shape segment(P a, P b, float width);
Shape polyline(const std::vector<P>& points, float width);
Shape unite(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape grow(const Shape& s, float d);
Shape moved(const Shape& s, float dx, float dy);
Shape rotated(const Shape& s, P centre, float radians);

// Points along a quadratic curve and a Catmull-Rom spline through points.
std::vector<P> quadCurve(P a, P control, P b, int steps);
std::vector<P> smoothPath(const std::vector<P>& points, int stepsPerSpan);
// Regular star or polygon points.
std::vector<P> starPoints(P c, float outer, float inner, int tips, float rotation);

// Coverage 0..1 per pixel, placed at (ox, oy) in canvas coordinates.
class Mask {
public:
    Mask() = default;
    Mask(int w, int h, int ox = 0, int oy = 0);
    int w = 0, h = 0, ox = 0, oy = 0;
    std::vector<float> a;
    float at(int x, int y) const { return a[static_cast<size_t>(y) * w + x]; }
    float& at(int x, int y) { return a[static_cast<size_t>(y) * w + x]; }
};

Mask shapeMask(const Shape& s);
Mask blurred(const Mask& m, float radius);
Mask shiftedMask(const Mask& m, int dx, int dy);

// Text drawn with one TrueType font file.
struct TextStyle {
    std::string font;
    int size = 32;
    int outline = 0;
};
// The text's coverage with its tight ink box at the mask's top-left; the
// outline variant is the ink grown by style.outline pixels.
Mask textMask(const TextStyle& style, const std::string& text, bool outlined);
// The text's coverage in its full line box (same baseline for any text).
Mask lineMask(const TextStyle& style, const std::string& text);
// Width of the text's ink at a size.
int textWidth(const TextStyle& style, const std::string& text);
// Largest size (<= style.size) whose ink is at most maxWidth wide.
TextStyle fitted(TextStyle style, const std::string& text, int maxWidth);
void closeFonts();

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }

    void fill(const Shape& s, const Paint& p, float opacity = 1.0f);
    void fill(const Mask& m, const Paint& p, float opacity = 1.0f);
    // Soft shadow of a shape, offset and blurred.
    void shadow(const Shape& s, float dx, float dy, float blur, Color c);
    // Glow: the shape blurred, same place.
    void glow(const Shape& s, float blur, Color c);
    // Source-over of another canvas at an integer offset.
    void draw(const Canvas& src, int x, int y, float opacity = 1.0f);
    // Bilinear scaled draw of src with its top-left at (x, y).
    void drawScaled(const Canvas& src, float x, float y, float sx, float sy, float opacity = 1.0f);
    // Centred text with an optional outline and drop shadow.
    void text(const TextStyle& style, const std::string& s, P centre, const Paint& fill, Color outline,
              float shadowOffset = 0.0f);
    void clear();

    Mask alphaMask() const;
    Color pixel(int x, int y) const;  // straight alpha
    bool savePng(const std::string& path) const;

private:
    void blend(int x, int y, Color c, float coverage);
    int w_ = 0, h_ = 0;
    std::vector<float> px_;  // premultiplied RGBA
};

// A reproducible pseudo-random sequence (fixed seed, own arithmetic).
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    float next();  // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t state_;
};

constexpr float kPi = 3.14159265358979f;

}  // namespace art
