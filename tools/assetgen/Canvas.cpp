/*
 * Draws antialiased pictures in software, in floating point, and saves them as PNG. Shapes are
 * signed distance functions (negative inside, in pixels) with a bounding box; paints are functions
 * from a position to a colour. fill() samples both at pixel centres and hands the result to
 * blend(), while shadows, glows and text go through a Mask of coverage values that carries its own
 * offset on the canvas. Pixels are held with colour multiplied by alpha until pixel() divides it
 * out again. Fonts are opened on demand into a shared cache, which closeFonts() empties.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace art {

namespace {

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float len(float x, float y) { return std::sqrt(x * x + y * y); }

// Projects the point onto the line and clamps to the two ends, so the ends come out round. A
// segment of no length would divide by zero, so it counts as the point a.
float segmentDistance(float px, float py, P a, P b) {
    float bx = b.x - a.x, by = b.y - a.y;
    float l2 = bx * bx + by * by;
    float t = l2 > 0 ? clamp01(((px - a.x) * bx + (py - a.y) * by) / l2) : 0.0f;
    return len(px - a.x - bx * t, py - a.y - by * t);
}

// The extra pixel on each side leaves room for the soft edge, which reaches half a pixel beyond
// the outline.
Shape boxed(std::function<float(float, float)> f, float x0, float y0, float x1, float y1) {
    return Shape{std::move(f), x0 - 1, y0 - 1, x1 + 1, y1 + 1};
}

}  // namespace

Color hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The target colour takes c's own alpha, so only the brightness changes and not the opacity.
Color lighter(Color c, float t) { return mix(c, {1, 1, 1, c.a}, t); }
Color darker(Color c, float t) { return mix(c, {0, 0, 0, c.a}, t); }
Color withAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Paint solid(Color c) {
    return [c](float, float) { return c; };
}

// Projects the position onto the line between the two points; beyond either end the end colour
// goes on. The lower bound on l2 avoids a division by zero when both points coincide.
Paint linear(P from, P to, Color c0, Color c1) {
    float dx = to.x - from.x, dy = to.y - from.y;
    float l2 = std::max(1e-6f, dx * dx + dy * dy);
    return [=](float x, float y) { return mix(c0, c1, clamp01(((x - from.x) * dx + (y - from.y) * dy) / l2)); };
}

Paint linear3(P from, P to, Color c0, Color c1, Color c2) {
    float dx = to.x - from.x, dy = to.y - from.y;
    float l2 = std::max(1e-6f, dx * dx + dy * dy);
    return [=](float x, float y) {
        float t = clamp01(((x - from.x) * dx + (y - from.y) * dy) / l2);
        // c1 sits exactly halfway: t = 0.25 is an even mix of c0 and c1, t = 0.75 an even mix of
        // c1 and c2.
        return t < 0.5f ? mix(c0, c1, t * 2) : mix(c1, c2, t * 2 - 1);
    };
}

Paint radial(P centre, float radius, Color inner, Color outer) {
    return [=](float x, float y) { return mix(inner, outer, clamp01(len(x - centre.x, y - centre.y) / radius)); };
}

Shape circle(P c, float r) {
    return boxed([=](float x, float y) { return len(x - c.x, y - c.y) - r; }, c.x - r, c.y - r, c.x + r, c.y + r);
}

Shape ellipse(P c, float rx, float ry) {
    // Scaled-circle distance: close enough for soft anti-aliasing.
    float m = std::min(rx, ry);
    return boxed([=](float x, float y) { return (len((x - c.x) / rx, (y - c.y) / ry) - 1.0f) * m; }, c.x - rx, c.y - ry,
                 c.x + rx, c.y + ry);
}

Shape ring(P c, float r, float width) {
    float half = width / 2;
    // The distance to the circle line itself, without its sign, less half the width: the band
    // reaches equally far inwards and outwards from r.
    return boxed([=](float x, float y) { return std::fabs(len(x - c.x, y - c.y) - r) - half; }, c.x - r - half,
                 c.y - r - half, c.x + r + half, c.y + r + half);
}

Shape roundRect(float x, float y, float w, float h, float radius) {
    float cx = x + w / 2, cy = y + h / 2;
    float hx = w / 2 - radius, hy = h / 2 - radius;
    return boxed(
        [=](float px, float py) {
            // Symmetry folds the point into one quadrant, measured from the inner box whose
            // corners are the centres of the rounding. For a 10 × 10 box at 0, 0 with radius 2, hx
            // is 3; the point (10, 5) gives qx = 2 and qy = -3, so the distance is 2 + 0 - 2 = 0,
            // right on the edge.
            float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
            return len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
        },
        x, y, x + w, y + h);
}

Shape polygon(const std::vector<P>& pts) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (P p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return boxed(
        [pts](float x, float y) {
            float d = 1e9f;
            bool inside = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                d = std::min(d, segmentDistance(x, y, pts[j], pts[i]));
                P a = pts[i], b = pts[j];
                // Counts the edges that a ray to the right crosses; an odd number means inside.
                // The first test rejects level edges, so the division by b.y - a.y never meets
                // zero. The outline closes itself, since j starts at the last point.
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                    inside = !inside;
                }
            }
            return inside ? -d : d;
        },
        x0, y0, x1, y1);
}

Shape segment(P a, P b, float width) {
    float h = width / 2;
    return boxed([=](float x, float y) { return segmentDistance(x, y, a, b) - h; }, std::min(a.x, b.x) - h,
                 std::min(a.y, b.y) - h, std::max(a.x, b.x) + h, std::max(a.y, b.y) + h);
}

Shape polyline(const std::vector<P>& pts, float width) {
    float h = width / 2;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (P p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return boxed(
        [pts, h](float x, float y) {
            // Unlike polygon(), the path is not closed. With fewer than two points the distance
            // stays huge and nothing is drawn.
            float d = 1e9f;
            for (size_t i = 1; i < pts.size(); ++i) {
                d = std::min(d, segmentDistance(x, y, pts[i - 1], pts[i]));
            }
            return d - h;
        },
        x0 - h, y0 - h, x1 + h, y1 + h);
}

Shape unite(const Shape& a, const Shape& b) {
    auto fa = a.sdf, fb = b.sdf;
    return {[fa, fb](float x, float y) { return std::min(fa(x, y), fb(x, y)); }, std::min(a.x0, b.x0),
            std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Negating b's distance swaps its inside and outside. The result can't reach beyond a, so a's box
// is enough.
Shape subtract(const Shape& a, const Shape& b) {
    auto fa = a.sdf, fb = b.sdf;
    return {[fa, fb](float x, float y) { return std::max(fa(x, y), -fb(x, y)); }, a.x0, a.y0, a.x1, a.y1};
}

Shape intersect(const Shape& a, const Shape& b) {
    auto fa = a.sdf, fb = b.sdf;
    // The box is the overlap of the two. For shapes far apart it comes out inverted, which
    // shapeMask() clamps to an empty mask and the loops in fill() skip.
    return {[fa, fb](float x, float y) { return std::max(fa(x, y), fb(x, y)); }, std::max(a.x0, b.x0),
            std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// A negative d shrinks the shape. The box then stays as it was, which is larger than needed but
// still valid.
Shape grow(const Shape& s, float d) {
    auto f = s.sdf;
    float g = std::max(0.0f, d);
    return {[f, d](float x, float y) { return f(x, y) - d; }, s.x0 - g, s.y0 - g, s.x1 + g, s.y1 + g};
}

Shape moved(const Shape& s, float dx, float dy) {
    auto f = s.sdf;
    return {[f, dx, dy](float x, float y) { return f(x - dx, y - dy); }, s.x0 + dx, s.y0 + dy, s.x1 + dx, s.y1 + dy};
}

// Turns the sampling point backwards by the angle rather than the shape forwards. As y runs down,
// a positive angle turns the picture clockwise.
Shape rotated(const Shape& s, P c, float radians) {
    auto f = s.sdf;
    float cs = std::cos(radians), sn = std::sin(radians);
    // The rotated box is bounded by the circle around the old box.
    float r = 0;
    for (P corner : {P{s.x0, s.y0}, P{s.x1, s.y0}, P{s.x0, s.y1}, P{s.x1, s.y1}}) {
        r = std::max(r, len(corner.x - c.x, corner.y - c.y));
    }
    return {[=](float x, float y) {
                float dx = x - c.x, dy = y - c.y;
                return f(c.x + dx * cs + dy * sn, c.y - dx * sn + dy * cs);
            },
            c.x - r, c.y - r, c.x + r, c.y + r};
}

// Gives steps + 1 points, both ends included; steps must be at least 1, or t would be 0 / 0.
std::vector<P> quadCurve(P a, P c, P b, int steps) {
    std::vector<P> out;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps, u = 1 - t;
        out.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
    }
    return out;
}

// A Catmull-Rom spline, so the curve passes through each given point. The end points stand in for
// their missing neighbours. Every span adds its start and the points between, and the very last
// point is added once at the end: 3 points with 4 steps give 2 * 4 + 1 = 9.
std::vector<P> smoothPath(const std::vector<P>& pts, int steps) {
    std::vector<P> out;
    if (pts.size() < 2) {
        return pts;
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        P p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[i + 1], p3 = pts[std::min(i + 2, pts.size() - 1)];
        for (int s = 0; s < steps; ++s) {
            float t = static_cast<float>(s) / steps, t2 = t * t, t3 = t2 * t;
            auto cr = [&](float a, float b, float c, float d) {
                return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            out.push_back({cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    out.push_back(pts.back());
    return out;
}

// With an inner radius the odd points lie on it, so there are twice as many points as tips;
// without one the result is a regular polygon. At rotation 0 the first tip points straight up,
// because y runs down.
std::vector<P> starPoints(P c, float outer, float inner, int tips, float rotation) {
    std::vector<P> out;
    int n = inner > 0 ? tips * 2 : tips;
    for (int i = 0; i < n; ++i) {
        float r = (inner > 0 && i % 2 == 1) ? inner : outer;
        float a = rotation - kPi / 2 + 2 * kPi * i / n;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

Mask::Mask(int w_, int h_, int ox_, int oy_) : w(w_), h(h_), ox(ox_), oy(oy_), a(static_cast<size_t>(w_) * h_, 0.0f) {}

Mask shapeMask(const Shape& s) {
    int x0 = static_cast<int>(std::floor(s.x0)), y0 = static_cast<int>(std::floor(s.y0));
    int x1 = static_cast<int>(std::ceil(s.x1)), y1 = static_cast<int>(std::ceil(s.y1));
    Mask m(std::max(0, x1 - x0), std::max(0, y1 - y0), x0, y0);
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            // Distance becomes coverage over a band one pixel wide: half a pixel inside gives 1,
            // on the edge 0.5, half a pixel outside 0.
            m.at(x, y) = clamp01(0.5f - s.sdf(x0 + x + 0.5f, y0 + y + 0.5f));
        }
    }
    return m;
}

Mask shiftedMask(const Mask& m, int dx, int dy) {
    Mask out = m;
    out.ox += dx;
    out.oy += dy;
    return out;
}

// The mask is enlarged before blurring because three passes of reach r spread it by 3r. A radius
// of 10 gives r = 6, a window of 13 samples and a border of 19 on each side; ox and oy move back
// by the border so the picture stays in place.
Mask blurred(const Mask& m, float radius) {
    int r = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
    int pad = r * 3 + 1;
    Mask out(m.w + 2 * pad, m.h + 2 * pad, m.ox - pad, m.oy - pad);
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            out.at(x + pad, y + pad) = m.at(x, y);
        }
    }
    // Three box passes per axis approximate a gaussian.
    std::vector<float> line;
    auto pass = [&](bool horizontal) {
        int n = horizontal ? out.w : out.h, lines = horizontal ? out.h : out.w;
        line.resize(n);
        for (int l = 0; l < lines; ++l) {
            auto ref = [&](int i) -> float& { return horizontal ? out.at(i, l) : out.at(l, i); };
            // The window still needs the old values behind the current sample, so the line is
            // copied before it is overwritten.
            for (int i = 0; i < n; ++i) {
                line[i] = ref(i);
            }
            float sum = 0;
            for (int i = -r; i <= r; ++i) {
                sum += (i >= 0 && i < n) ? line[i] : 0.0f;
            }
            for (int i = 0; i < n; ++i) {
                // The sum slides along instead of being added up anew, so the cost does not grow
                // with the radius. Samples beyond the ends count as zero.
                ref(i) = sum / (2 * r + 1);
                int add = i + r + 1, drop = i - r;
                sum += (add < n ? line[add] : 0.0f) - (drop >= 0 ? line[drop] : 0.0f);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
    return out;
}

namespace {

std::map<std::pair<std::string, int>, TTF_Font*>& fonts() {
    static std::map<std::pair<std::string, int>, TTF_Font*> cache;
    return cache;
}

// The library is started on first use. A font that would not open is cached as null too, so its
// message is printed once and later calls simply get null.
TTF_Font* openFont(const std::string& path, int size) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        std::fprintf(stderr, "assetgen: TTF_Init failed: %s\n", TTF_GetError());
        return nullptr;
    }
    auto key = std::make_pair(path, size);
    auto it = fonts().find(key);
    if (it != fonts().end()) {
        return it->second;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot open font %s: %s\n", path.c_str(), TTF_GetError());
    }
    fonts()[key] = f;
    return f;
}

// The text is rendered in white, so its shape lies in the alpha channel alone. Converting first
// puts alpha in the top byte of each pixel, and rows are stepped by pitch because they may be
// padded.
Mask surfaceAlpha(SDL_Surface* s) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    Mask m(conv->w, conv->h);
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
        for (int x = 0; x < conv->w; ++x) {
            m.at(x, y) = ((row[x] >> 24) & 255) / 255.0f;
        }
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return m;
}

Mask renderText(TTF_Font* font, const std::string& text) {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!s) {
        return Mask(1, 1);
    }
    Mask m = surfaceAlpha(s);
    SDL_FreeSurface(s);
    return m;
}

struct Box {
    int x0, y0, x1, y1;
};

// The right and bottom edges are exclusive. The box starts inside out, and a mask with no ink ends
// as 1 × 1, so that the crop never has a zero size.
Box inkBox(const Mask& m) {
    Box b{m.w, m.h, 0, 0};
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            if (m.at(x, y) > 0.01f) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
            }
        }
    }
    if (b.x1 <= b.x0) {
        return {0, 0, 1, 1};
    }
    return b;
}

Mask crop(const Mask& m, int x, int y, int w, int h) {
    Mask out(w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            int sx = x + i, sy = y + j;
            if (sx >= 0 && sy >= 0 && sx < m.w && sy < m.h) {
                out.at(i, j) = m.at(sx, sy);
            }
        }
    }
    return out;
}

}  // namespace

// The outlined rendering is larger by the outline on every side, so its ink starts at the same
// corner as the plain ink. Cropping there and offsetting by -o lays it around the plain mask: ink
// of 40 × 20 with an outline of 3 gives 46 × 26 at (-3, -3).
Mask textMask(const TextStyle& style, const std::string& text, bool outlined) {
    TTF_Font* font = openFont(style.font, style.size);
    if (!font) {
        return Mask(1, 1);
    }
    TTF_SetFontOutline(font, 0);
    Mask plain = renderText(font, text);
    Box b = inkBox(plain);
    if (!outlined || style.outline <= 0) {
        return crop(plain, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    }
    int o = style.outline;
    TTF_SetFontOutline(font, o);
    Mask ring = renderText(font, text);
    // The outline is a setting of the cached font, shared by later calls, so it is put back to
    // none.
    TTF_SetFontOutline(font, 0);
    Mask out = crop(ring, b.x0, b.y0, b.x1 - b.x0 + 2 * o, b.y1 - b.y0 + 2 * o);
    out.ox = out.oy = -o;
    return out;
}

// Returns the rendering uncropped, with the blank space around the ink that textMask() cuts away.
Mask lineMask(const TextStyle& style, const std::string& text) {
    TTF_Font* font = openFont(style.font, style.size);
    if (!font) {
        return Mask(1, 1);
    }
    TTF_SetFontOutline(font, 0);
    return renderText(font, text);
}

int textWidth(const TextStyle& style, const std::string& text) { return textMask(style, text, false).w; }

// Shrinks one size at a time until the plain ink fits, but not below 8, where the text may still
// be too wide. The outline is capped at an eighth of the size: 40 with an outline of 6 becomes 39
// with 4. Each size tried stays in the font cache.
TextStyle fitted(TextStyle style, const std::string& text, int maxWidth) {
    while (style.size > 8 && textWidth(style, text) > maxWidth) {
        style.size -= 1;
        style.outline = std::min(style.outline, std::max(1, style.size / 8));
    }
    return style;
}

// Fonts must be closed before the library shuts down. The emptied cache holds no dangling
// pointers, and openFont() can start everything again.
void closeFonts() {
    for (auto& entry : fonts()) {
        if (entry.second) {
            TTF_CloseFont(entry.second);
        }
    }
    fonts().clear();
    if (TTF_WasInit()) {
        TTF_Quit();
    }
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}

void Canvas::clear() { std::fill(px_.begin(), px_.end(), 0.0f); }

// Source-over on premultiplied colour; positions off the canvas are ignored. White at half
// coverage on a clear pixel stores 0.5 in all four channels, which pixel() reads back as full
// white with alpha 0.5.
void Canvas::blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) {
        return;
    }
    float a = clamp01(c.a * coverage);
    float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    float k = 1 - a;
    d[0] = c.r * a + d[0] * k;
    d[1] = c.g * a + d[1] * k;
    d[2] = c.b * a + d[2] * k;
    d[3] = a + d[3] * k;
}

void Canvas::fill(const Shape& s, const Paint& p, float opacity) {
    // Clipping the box to the canvas first keeps the distance function from being evaluated for
    // pixels that can't be seen.
    int x0 = std::max(0, static_cast<int>(std::floor(s.x0))), y0 = std::max(0, static_cast<int>(std::floor(s.y0)));
    int x1 = std::min(w_, static_cast<int>(std::ceil(s.x1))), y1 = std::min(h_, static_cast<int>(std::ceil(s.y1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float cov = clamp01(0.5f - s.sdf(fx, fy));
            if (cov > 0) {
                blend(x, y, p(fx, fy), cov * opacity);
            }
        }
    }
}

void Canvas::fill(const Mask& m, const Paint& p, float opacity) {
    for (int y = 0; y < m.h; ++y) {
        int cy = y + m.oy;
        if (cy < 0 || cy >= h_) {
            continue;
        }
        for (int x = 0; x < m.w; ++x) {
            int cx = x + m.ox;
            float cov = m.at(x, y);
            if (cov > 0 && cx >= 0 && cx < w_) {
                // The paint gets canvas positions, not mask positions, so a gradient stays put
                // wherever the mask lies.
                blend(cx, cy, p(cx + 0.5f, cy + 0.5f), cov * opacity);
            }
        }
    }
}

void Canvas::shadow(const Shape& s, float dx, float dy, float blur, Color c) {
    Mask m = blurred(shapeMask(s), blur);
    // A mask's offset is in whole pixels, so the shadow's shift is rounded.
    fill(shiftedMask(m, static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))), solid(c));
}

void Canvas::glow(const Shape& s, float blur, Color c) { fill(blurred(shapeMask(s), blur), solid(c)); }

void Canvas::draw(const Canvas& src, int x, int y, float opacity) {
    for (int j = 0; j < src.h_; ++j) {
        for (int i = 0; i < src.w_; ++i) {
            int dx = x + i, dy = y + j;
            if (dx < 0 || dy < 0 || dx >= w_ || dy >= h_) {
                continue;
            }
            const float* s = &src.px_[(static_cast<size_t>(j) * src.w_ + i) * 4];
            float* d = &px_[(static_cast<size_t>(dy) * w_ + dx) * 4];
            // The source is already premultiplied, so opacity scales its colour and alpha alike.
            float k = 1 - s[3] * opacity;
            for (int c = 0; c < 4; ++c) {
                d[c] = s[c] * opacity + d[c] * k;
            }
        }
    }
}

void Canvas::drawScaled(const Canvas& src, float x, float y, float sx, float sy, float opacity) {
    // Shrinking takes several samples per pixel on each axis so that no source pixels are skipped:
    // a scale of 0.25 gives 4, thus 16 in all, and enlarging needs just one. Both scales must be
    // above zero.
    int samples = std::max(1, static_cast<int>(std::ceil(1.0f / std::min(sx, sy))));
    int dx0 = std::max(0, static_cast<int>(std::floor(x))), dy0 = std::max(0, static_cast<int>(std::floor(y)));
    int dx1 = std::min(w_, static_cast<int>(std::ceil(x + src.w_ * sx)));
    int dy1 = std::min(h_, static_cast<int>(std::ceil(y + src.h_ * sy)));
    // Outside the source everything is transparent, which gives the scaled picture soft edges.
    auto fetch = [&](int i, int j, int c) {
        if (i < 0 || j < 0 || i >= src.w_ || j >= src.h_) {
            return 0.0f;
        }
        return src.px_[(static_cast<size_t>(j) * src.w_ + i) * 4 + c];
    };
    for (int py = dy0; py < dy1; ++py) {
        for (int pxl = dx0; pxl < dx1; ++pxl) {
            float acc[4] = {0, 0, 0, 0};
            for (int sj = 0; sj < samples; ++sj) {
                for (int si = 0; si < samples; ++si) {
                    // Maps the sample back to the source, with the half taken off because pixel
                    // values sit at pixel centres. At scale 0.5 and x = 0, the two samples of
                    // pixel 0 land on 0 and 1, exactly on source pixels.
                    float u = (pxl + (si + 0.5f) / samples - x) / sx - 0.5f;
                    float v = (py + (sj + 0.5f) / samples - y) / sy - 0.5f;
                    int ix = static_cast<int>(std::floor(u)), iy = static_cast<int>(std::floor(v));
                    float fx = u - ix, fy = v - iy;
                    for (int c = 0; c < 4; ++c) {
                        float top = fetch(ix, iy, c) * (1 - fx) + fetch(ix + 1, iy, c) * fx;
                        float bottom = fetch(ix, iy + 1, c) * (1 - fx) + fetch(ix + 1, iy + 1, c) * fx;
                        acc[c] += top * (1 - fy) + bottom * fy;
                    }
                }
            }
            float n = static_cast<float>(samples * samples);
            float* d = &px_[(static_cast<size_t>(py) * w_ + pxl) * 4];
            // Averaging premultiplied values weights colours by their alpha, so transparent pixels
            // don't tint the edges.
            float k = 1 - acc[3] / n * opacity;
            for (int c = 0; c < 4; ++c) {
                d[c] = acc[c] / n * opacity + d[c] * k;
            }
        }
    }
}

// Centres the ink itself rather than the font's line box, so the same centre can put different
// strings on different baselines.
void Canvas::text(const TextStyle& style, const std::string& s, P centre, const Paint& paint, Color outline,
                  float shadowOffset) {
    Mask body = textMask(style, s, false);
    int x = static_cast<int>(std::lround(centre.x - body.w / 2.0f));
    int y = static_cast<int>(std::lround(centre.y - body.h / 2.0f));
    // Without an outline the body serves as the rim, so the shadow below still has a shape to
    // follow.
    Mask rim = style.outline > 0 ? textMask(style, s, true) : body;
    int ox = rim.ox, oy = rim.oy;
    // The rim's own offset of minus the outline is kept on top of the text's position, so it
    // surrounds the body evenly. It is painted before the body, which would otherwise be covered.
    rim.ox = x + ox;
    rim.oy = y + oy;
    if (shadowOffset > 0) {
        fill(blurred(shiftedMask(rim, 0, static_cast<int>(shadowOffset)), 2.0f), solid({0, 0, 0, 0.35f}));
    }
    if (style.outline > 0) {
        fill(rim, solid(outline));
    }
    body.ox = x;
    body.oy = y;
    fill(body, paint);
}

Mask Canvas::alphaMask() const {
    Mask m(w_, h_);
    for (size_t i = 0; i < m.a.size(); ++i) {
        m.a[i] = px_[i * 4 + 3];
    }
    return m;
}

Color Canvas::pixel(int x, int y) const {
    const float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    // A clear pixel has no colour to recover, and dividing by its alpha would fail. The position
    // must lie on the canvas, as it is not checked here.
    if (d[3] <= 0) {
        return {0, 0, 0, 0};
    }
    return {d[0] / d[3], d[1] / d[3], d[2] / d[3], d[3]};
}

bool Canvas::savePng(const std::string& path) const {
    // PNG stores colour that is not multiplied by alpha, hence the reading through pixel(). This
    // format keeps the bytes in the order red, green, blue, alpha on any machine, matching the
    // writes below.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        std::fprintf(stderr, "assetgen: no surface for %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    SDL_LockSurface(s);
    for (int y = 0; y < h_; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w_; ++x) {
            Color c = pixel(x, y);
            auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
            row[x * 4 + 0] = byte(c.r);
            row[x * 4 + 1] = byte(c.g);
            row[x * 4 + 2] = byte(c.b);
            row[x * 4 + 3] = byte(c.a);
        }
    }
    SDL_UnlockSurface(s);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    }
    SDL_FreeSurface(s);
    return ok;
}

// A linear congruential generator: the same seed repeats the same sequence. The low bits of such a
// generator follow short cycles, so the lowest 8 are dropped; the 24 left of a 32-bit state,
// divided by 2^24, fit a float exactly and stay below 1.
float Random::next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

}  // namespace art
