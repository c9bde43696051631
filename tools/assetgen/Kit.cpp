/*
 * Builds pictures by stacking filled shapes on a Canvas, where later fills cover earlier ones and
 * y grows downwards. Nearly every shape goes through the same steps: a grown, darker copy for the
 * rim, the face over it, then translucent white for shine, so the order of the fill calls matters.
 * Buttons, ribbons and boards add a shadow beneath, and words go through a shared text helper that
 * takes its font from two file-level paths, which must be set before any text style is made. Icons
 * take a centre and a radius r and express their geometry as fractions of r, with minimum rim
 * widths or fixed pixel rims so that outlines stay visible at small sizes.
 */
#include "Kit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

// Shared by all text styles in this file. They are read when a style is made, so setFontFiles has
// to run before the first call to bold, regular or label.
std::string boldFile, regularFile;

// Points given in units of r around a centre.
std::vector<P> scaled(const std::vector<P>& unit, P c, float r) {
    // Unit y of -1 is the top, because canvas y grows downwards. With c = (100, 100) and r = 38,
    // the unit point (0.55, -1) becomes (120.9, 62).
    std::vector<P> out;
    for (P p : unit) {
        out.push_back({c.x + p.x * r, c.y + p.y * r});
    }
    return out;
}

// A fill with an outline: the shape grown by `rim` in the rim colour first.
void outlined(Canvas& c, const Shape& s, const Paint& face, Color rim, float width) {
    // The rim goes first because the face then covers all of it except the outer band of `width`.
    // Swapping the two fills would hide the face.
    c.fill(grow(s, width), solid(rim));
    c.fill(s, face);
}

// Both ends share x = 0, so the colour changes with y only. The ends come from the bounds of the
// shape, so passing a different shape than the one being filled shifts the gradient.
Paint vertical(const Shape& s, Color top, Color bottom) { return linear({0, s.y0}, {0, s.y1}, top, bottom); }

// The tip is the lowest point and the arrow rises h above it. The head takes the lower half and
// the shaft is 42% of the width: with the tip at (0, 0) and w = h = 100, the shaft spans x -21 to
// 21 from y -100 to -50, then the head widens to -50 to 50.
Shape arrowDown(P tip, float w, float h) {
    float shaft = w * 0.42f, head = h * 0.5f;
    return polygon({{tip.x - shaft / 2, tip.y - h},
                    {tip.x + shaft / 2, tip.y - h},
                    {tip.x + shaft / 2, tip.y - head},
                    {tip.x + w / 2, tip.y - head},
                    {tip.x, tip.y},
                    {tip.x - w / 2, tip.y - head},
                    {tip.x - shaft / 2, tip.y - head}});
}

}  // namespace

void setFontFiles(const std::string& boldPath, const std::string& regularPath) {
    boldFile = boldPath;
    regularFile = regularPath;
}

TextStyle bold(int size, int outline) { return {boldFile, size, outline}; }
TextStyle regular(int size) { return {regularFile, size, 0}; }

Color blockColor(int id) {
    static const Color colors[5] = {hex(0xf24b4b), hex(0xffb21f), hex(0x4ec63c), hex(0x3a8ef2), hex(0xa65de9)};
    // Ids outside the table are clamped instead of read out of bounds: -1 gives the first colour
    // and 7 gives the last.
    return colors[std::clamp(id, 0, 4)];
}

// Paints three layers: the whole shape in a dark tone, the face shrunk by `rim` so that the dark
// tone stays visible as an edge, and the gloss. The face gradient is measured on the full shape,
// so its end colours fall just under the rim. A gloss of zero or less skips the last layer.
void bevel(Canvas& c, const Shape& s, Color base, float rim, float gloss) {
    c.fill(s, solid(darker(base, 0.42f)));
    Shape face = grow(s, -rim);
    c.fill(face, vertical(s, lighter(base, 0.3f), darker(base, 0.12f)));
    if (gloss > 0) {
        float w = s.x1 - s.x0, h = s.y1 - s.y0;
        // The gloss is cut to an inset of 1.8 rims, so a strip of plain face stays between it and
        // the edge. For a shape 100 high, the ellipse is centred at 16 and reaches down to 56,
        // while the gradient is already transparent at 55, so its lower edge does not show.
        Shape top = intersect(grow(s, -rim * 1.8f), ellipse({(s.x0 + s.x1) / 2, s.y0 + h * 0.16f}, w * 0.6f, h * 0.4f));
        c.fill(top, linear({0, s.y0}, {0, s.y0 + h * 0.55f}, withAlpha(pal::white, gloss), withAlpha(pal::white, 0)));
    }
}

void dropShadow(Canvas& c, const Shape& s, float offset, float blur, float alpha) {
    c.shadow(s, 0, offset, blur, {0, 0, 0, alpha});
}

void label(Canvas& c, const std::string& text, P centre, int size, int maxWidth, Color outline, Color fill) {
    // The outline grows with the size but never drops below 2: size 45 gives 5, size 10 gives 2.
    // The gradient below uses the size of the style that comes back from fitted, not the requested
    // one, so it still spans the letters when the two differ.
    TextStyle style = fitted(bold(size, std::max(2, size / 9)), text, maxWidth);
    Paint face = linear({0, centre.y - style.size * 0.4f}, {0, centre.y + style.size * 0.4f}, fill,
                        mix(fill, hex(0xdcecff), 0.6f));
    c.text(style, text, centre, face, outline, 2.0f);
}

Canvas button(int w, int h, const std::string& words, Color base) {
    Canvas c(w, h);
    // The lip is the dark slab that shows below the body. For h = 100 it is 7 and the body is 87
    // high, covering y 2 to 89; the lip ends at 96 and leaves 4 pixels for the shadow. For h = 40
    // the minimum of 4 applies and the body is 30 high.
    float lip = std::max(4.0f, h * 0.07f);
    float bh = h - 6 - lip;
    Shape body = roundRect(3, 2, w - 6.0f, bh, bh * 0.42f);
    // The shadow is cast from the lowered copy, since the lip, not the body, is the lowest part.
    // Shadow, lip and body must be painted in this order.
    dropShadow(c, moved(body, 0, lip), 2, 3, 0.3f);
    c.fill(moved(body, 0, lip), solid(darker(base, 0.5f)));
    bevel(c, body, base, 3, 0.45f);
    // Words are centred on the body without the lip, and the width limit keeps them off the
    // rounded ends: w = 300 with a body 87 high allows 239 pixels.
    label(c, words, {w / 2.0f, 2 + bh / 2}, static_cast<int>(bh * 0.52f), static_cast<int>(w - bh * 0.7f),
          darker(base, 0.6f));
    return c;
}

Canvas roundButton(int size, Color base) {
    Canvas c(size, size);
    float r = size / 2.0f - 4;
    // The face sits 2 pixels above the middle of the canvas to make room for the lip and shadow. A
    // caller that adds an icon should centre it at size / 2 - 2 to match. For size 100 the face
    // has radius 46 and spans y 2 to 94, with the lip down to 97.
    P centre{size / 2.0f, size / 2.0f - 2};
    dropShadow(c, circle({centre.x, centre.y + 3}, r), 1, 3, 0.3f);
    c.fill(circle({centre.x, centre.y + 3}, r), solid(darker(base, 0.5f)));
    bevel(c, circle(centre, r), base, 3, 0.45f);
    return c;
}

// Going inwards from the edge there are 3 pixels of dark rim, the frame face up to 13, a dark line
// up to 16 and then the panel. The widths are fixed, so w must exceed 44 and h must exceed 32 for
// the highlight and panel to keep a positive size.
void board(Canvas& c, float x, float y, float w, float h, Color frameColor, Color inner) {
    Shape outer = roundRect(x, y, w, h, 28);
    dropShadow(c, outer, 6, 8, 0.35f);
    c.fill(outer, solid(darker(frameColor, 0.5f)));
    // Shaded over the bounds of the outer shape, although the filled shape is 3 pixels smaller on
    // each side.
    c.fill(grow(outer, -3), vertical(outer, lighter(frameColor, 0.3f), darker(frameColor, 0.12f)));
    c.fill(roundRect(x + 22, y + 7, w - 44, 5, 2.5f), solid(withAlpha(pal::white, 0.4f)));
    Shape panel = roundRect(x + 16, y + 16, w - 32, h - 32, 18);
    c.fill(grow(panel, 3), solid(darker(frameColor, 0.38f)));
    c.fill(panel, vertical(panel, lighter(inner, 0.4f), inner));
}

void ribbon(Canvas& c, float x, float y, float w, float h, const std::string& words, Color base) {
    // All horizontal measures hang on e. With h = 100, e is 70: each tail is 98 long with its
    // notch 35 deep, and the band starts at 56, so it covers the inner 42 of the tail. The width
    // must exceed 2.4 e, here 168, or no room is left for the words.
    float e = h * 0.7f;
    Color back = darker(base, 0.3f);
    // The tails are painted before the band so that they seem to fold behind it, and they start
    // 0.3 h lower so that they show beneath it.
    c.fill(polygon({{x, y + h * 0.3f},
                    {x + e * 1.4f, y + h * 0.3f},
                    {x + e * 1.4f, y + h},
                    {x, y + h},
                    {x + e * 0.5f, y + h * 0.65f}}),
           solid(back));
    c.fill(polygon({{x + w, y + h * 0.3f},
                    {x + w - e * 1.4f, y + h * 0.3f},
                    {x + w - e * 1.4f, y + h},
                    {x + w, y + h},
                    {x + w - e * 0.5f, y + h * 0.65f}}),
           solid(back));
    Shape band = roundRect(x + e * 0.8f, y, w - e * 1.6f, h * 0.8f, 12);
    dropShadow(c, band, 3, 4, 0.3f);
    bevel(c, band, base, 3, 0.4f);
    // The band is only 0.8 h high, so its middle is at 0.4 h, not at half the ribbon.
    label(c, words, {x + w / 2, y + h * 0.4f}, static_cast<int>(h * 0.48f), static_cast<int>(w - e * 2.4f),
          darker(base, 0.6f));
}

void block(Canvas& c, float x, float y, float size, Color base) {
    // The measures below are written for a block of 80 and scaled by k. At size 40, k is 0.5 and
    // the corner radius is 6.
    float k = size / 80.0f;
    Shape outer = roundRect(x, y, size, size, 12 * k);
    c.fill(outer, solid(darker(base, 0.5f)));
    Shape edge = grow(outer, -2 * k);
    // The edge is lit diagonally from the upper left, while the face inside runs straight down;
    // the difference makes the edge read as a slope.
    c.fill(edge, linear({x, y}, {x + size, y + size}, lighter(base, 0.45f), darker(base, 0.3f)));
    Shape face = roundRect(x + 9 * k, y + 9 * k, size - 18 * k, size - 18 * k, 7 * k);
    c.fill(face, linear({x, y}, {x, y + size}, lighter(base, 0.18f), darker(base, 0.05f)));
    c.fill(roundRect(x + 13 * k, y + 12 * k, 26 * k, 8 * k, 4 * k), solid(withAlpha(pal::white, 0.7f)));
    c.fill(circle({x + 45 * k, y + 16 * k}, 3.5f * k), solid(withAlpha(pal::white, 0.6f)));
}

void iconLightning(Canvas& c, P centre, float r) {
    std::vector<P> bolt = scaled({{-0.05f, -1.0f},
                                  {0.55f, -1.0f},
                                  {0.14f, -0.25f},
                                  {0.6f, -0.25f},
                                  {-0.32f, 1.0f},
                                  {-0.04f, 0.14f},
                                  {-0.52f, 0.14f}},
                                 {centre.x - 0.02f * r, centre.y}, r * 0.95f);
    Shape s = polygon(bolt);
    // The glow has to come before the bolt, or it would wash over the face.
    c.glow(s, r * 0.25f, withAlpha(hex(0xfff27a), 0.8f));
    // The outline is 0.08 r but at least 1.5 pixels: r = 40 gives 3.2, while r = 10 would give
    // only 0.8 and is raised to 1.5.
    outlined(c, s, vertical(s, hex(0xfff7a8), hex(0xffb400)), hex(0xc46a00), std::max(1.5f, r * 0.08f));
    c.fill(polygon(scaled({{0.05f, -0.9f}, {0.35f, -0.9f}, {0.02f, -0.3f}}, centre, r * 0.95f)),
           solid(withAlpha(pal::white, 0.6f)));
}

void iconHourglass(Canvas& c, P centre, float r) {
    // Turns fractions of r into canvas points; the centre is (0, 0) and negative uy is up.
    auto at = [&](float ux, float uy) { return P{centre.x + ux * r, centre.y + uy * r}; };
    Color wood = hex(0xb8692a), woodDark = hex(0x6e3a12);
    // Two triangles joined by a neck 0.18 r wide at the centre. Growing the outline also widens
    // the neck, which leaves room for the falling sand.
    Shape glass = grow(polygon({at(-0.55f, -0.72f), at(0.55f, -0.72f), at(0.09f, 0), at(0.55f, 0.72f),
                                at(-0.55f, 0.72f), at(-0.09f, 0)}),
                       r * 0.06f);
    c.fill(grow(glass, r * 0.07f), solid(hex(0x2f5b7a)));
    c.fill(glass, linear(at(-0.6f, 0), at(0.6f, 0), hex(0xdff4ff), hex(0x9fd4f2)));
    // Both heaps are cut to the glass, so their polygons may be drawn roughly and even reach past
    // it, as the lower one does.
    Shape sandTop = intersect(glass, polygon({at(-0.4f, -0.45f), at(0.4f, -0.45f), at(0, -0.02f)}));
    Shape sandBottom = intersect(
        glass, polygon({at(-0.7f, 0.75f), at(0.7f, 0.75f), at(0.3f, 0.42f), at(0, 0.3f), at(-0.3f, 0.42f)}));
    c.fill(sandTop, solid(hex(0xffc233)));
    c.fill(sandBottom, vertical(sandBottom, hex(0xffd65a), hex(0xe89a10)));
    c.fill(segment(at(0, 0), at(0, 0.4f), r * 0.07f), solid(hex(0xffc233)));
    c.fill(segment(at(-0.32f, -0.6f), at(-0.12f, -0.25f), r * 0.08f), solid(withAlpha(pal::white, 0.75f)));
    // The posts come before the caps. They run from -0.8 r to 0.8 r and the caps start at 0.74 r
    // from the centre, so the caps hide the ends of the posts.
    for (float side : {-0.66f, 0.66f}) {
        c.fill(roundRect(at(side, 0).x - r * 0.06f, at(0, -0.8f).y, r * 0.12f, r * 1.6f, r * 0.05f), solid(woodDark));
    }
    for (float uy : {-0.98f, 0.74f}) {
        Shape cap = roundRect(at(-0.82f, 0).x, at(0, uy).y, r * 1.64f, r * 0.24f, r * 0.1f);
        outlined(c, cap, vertical(cap, lighter(wood, 0.25f), wood), woodDark, std::max(1.2f, r * 0.05f));
    }
}

void iconBomb(Canvas& c, P centre, float r) {
    // The ball is shifted left and down and is only 0.7 r in radius, which leaves the upper right
    // for the fuse and spark.
    P body{centre.x - 0.08f * r, centre.y + 0.16f * r};
    float br = 0.7f * r;
    Shape fuse = polyline(
        quadCurve({body.x + br * 0.55f, body.y - br * 0.85f}, {body.x + br * 0.75f, body.y - br * 1.45f},
                  {body.x + br * 1.25f, body.y - br * 1.25f}, 12),
        r * 0.1f);
    c.fill(grow(fuse, r * 0.04f), solid(hex(0x5a3a1a)));
    c.fill(fuse, solid(hex(0xd9a066)));
    // Painted after the fuse and before the ball: the cap hides the foot of the fuse, and the ball
    // hides the lower part of the cap.
    Shape cap = rotated(roundRect(body.x + br * 0.28f, body.y - br * 1.08f, br * 0.55f, br * 0.42f, br * 0.08f),
                        {body.x + br * 0.55f, body.y - br * 0.87f}, 0.6f);
    outlined(c, cap, solid(hex(0x7d8793)), hex(0x222831), std::max(1.2f, r * 0.05f));
    Shape ball = circle(body, br);
    c.fill(grow(ball, std::max(1.5f, r * 0.06f)), solid(hex(0x111418)));
    c.fill(ball, radial({body.x - br * 0.35f, body.y - br * 0.4f}, br * 1.5f, hex(0x6f7986), hex(0x1b1f25)));
    c.fill(ellipse({body.x - br * 0.38f, body.y - br * 0.42f}, br * 0.25f, br * 0.16f),
           solid(withAlpha(pal::white, 0.65f)));
    P spark{body.x + br * 1.28f, body.y - br * 1.28f};
    c.glow(circle(spark, r * 0.22f), r * 0.2f, withAlpha(hex(0xffe14d), 0.9f));
    // Two six-pointed stars with different turns, the smaller and paler one on top, make the spark
    // look irregular.
    c.fill(polygon(starPoints(spark, r * 0.3f, r * 0.12f, 6, 0.2f)), solid(hex(0xffb21f)));
    c.fill(polygon(starPoints(spark, r * 0.17f, r * 0.07f, 6, 0.5f)), solid(hex(0xfff6b0)));
}

void iconBoardMove(Canvas& c, P centre, float r) {
    // Three blocks of 0.58 r make a row 1.74 r wide. The row starts at 0.35 r below the centre and
    // ends at 0.93 r, while the arrow tips stop at 0.28 r, just above it.
    float s = r * 0.58f;
    float y = centre.y + r * 0.35f;
    block(c, centre.x - s * 1.5f, y, s, blockColor(3));
    block(c, centre.x - s * 0.5f, y, s, blockColor(2));
    block(c, centre.x + s * 0.5f, y, s, blockColor(0));
    for (float dx : {-0.52f, 0.52f}) {
        Shape a = arrowDown({centre.x + dx * r, centre.y + r * 0.28f}, r * 0.78f, r * 1.2f);
        outlined(c, a, vertical(a, hex(0xa6ff7a), hex(0x2fae22)), hex(0x1c5e12), std::max(1.5f, r * 0.07f));
    }
}

void iconStar(Canvas& c, P centre, float r, Color base) {
    Shape star = grow(polygon(starPoints({centre.x, centre.y + r * 0.06f}, r * 0.9f, r * 0.42f, 5, 0)), r * 0.05f);
    // The base is mixed with orange before darkening, so the rim keeps a warm tone even when the
    // caller passes another base colour.
    c.fill(grow(star, std::max(1.5f, r * 0.08f)), solid(darker(mix(base, hex(0xe05a00), 0.5f), 0.35f)));
    c.fill(star, vertical(star, lighter(base, 0.45f), darker(base, 0.1f)));
    c.fill(intersect(star, ellipse({centre.x - r * 0.2f, centre.y - r * 0.3f}, r * 0.35f, r * 0.22f)),
           solid(withAlpha(pal::white, 0.55f)));
}

void iconGem(Canvas& c, P centre, float r) {
    auto at = [&](float ux, float uy) { return P{centre.x + ux * r, centre.y + uy * r}; };
    Color base = hex(0x2ed3e6);
    std::vector<P> outline = {at(-0.85f, -0.28f), at(-0.45f, -0.75f), at(0.45f, -0.75f), at(0.85f, -0.28f),
                              at(0, 0.88f)};
    Shape gem = polygon(outline);
    c.fill(grow(gem, std::max(1.5f, r * 0.07f)), solid(hex(0x0e5a70)));
    c.fill(gem, solid(base));
    // The facets are painted over the plain gem: a light crown, a lighter left side and a darker
    // right side. The triangle between them is left in the base colour, so the facet corners must
    // keep matching the outline points.
    c.fill(polygon({at(-0.85f, -0.28f), at(0.85f, -0.28f), at(0.45f, -0.75f), at(-0.45f, -0.75f)}),
           solid(lighter(base, 0.45f)));
    c.fill(polygon({at(-0.85f, -0.28f), at(-0.3f, -0.28f), at(0, 0.88f)}), solid(lighter(base, 0.2f)));
    c.fill(polygon({at(0.3f, -0.28f), at(0.85f, -0.28f), at(0, 0.88f)}), solid(darker(base, 0.25f)));
    c.fill(polygon({at(-0.25f, -0.65f), at(0.05f, -0.65f), at(-0.15f, -0.38f)}), solid(withAlpha(pal::white, 0.8f)));
}

void iconCoin(Canvas& c, P centre, float r) {
    // A darker disc 0.08 r lower shows as the thickness of the coin. Its radius of 0.92 r makes it
    // end exactly at r below the centre.
    c.fill(circle({centre.x, centre.y + r * 0.08f}, r * 0.92f), solid(hex(0xa86400)));
    Shape face = circle(centre, r * 0.92f);
    c.fill(face, vertical(face, hex(0xffe680), hex(0xf0a800)));
    c.fill(ring(centre, r * 0.66f, std::max(1.5f, r * 0.1f)), solid(hex(0xd08a00)));
    Shape star = polygon(starPoints({centre.x, centre.y + r * 0.04f}, r * 0.42f, r * 0.19f, 5, 0));
    c.fill(star, solid(hex(0xd08a00)));
    c.fill(intersect(face, ellipse({centre.x - r * 0.3f, centre.y - r * 0.45f}, r * 0.4f, r * 0.22f)),
           solid(withAlpha(pal::white, 0.55f)));
}

void iconGear(Canvas& c, P centre, float r, Color base) {
    Shape gear = circle(centre, r * 0.68f);
    for (int i = 0; i < 8; ++i) {
        // Each tooth is made at the top and then turned about the centre in steps of 45 degrees.
        // It reaches from r in to 0.5 r, well inside the body of 0.68 r, so the union leaves no
        // gap.
        Shape tooth = roundRect(centre.x - r * 0.17f, centre.y - r, r * 0.34f, r * 0.5f, r * 0.06f);
        gear = unite(gear, rotated(tooth, centre, i * kPi / 4));
    }
    gear = subtract(gear, circle(centre, r * 0.28f));
    // Growing the finished gear also narrows its hole, so the dark rim shows around the hole as
    // well as outside.
    c.fill(grow(gear, std::max(1.5f, r * 0.07f)), solid(darker(base, 0.55f)));
    c.fill(gear, vertical(gear, lighter(base, 0.5f), base));
}

void iconClock(Canvas& c, P centre, float r) {
    Color rim = hex(0xe8473a);
    // Bells and feet come first, because the face is painted over their inner ends.
    for (float side : {-1.0f, 1.0f}) {
        Shape bell = circle({centre.x + side * r * 0.58f, centre.y - r * 0.66f}, r * 0.3f);
        c.fill(grow(bell, 1.5f), solid(darker(rim, 0.5f)));
        c.fill(bell, solid(rim));
    }
    for (float side : {-1.0f, 1.0f}) {
        c.fill(segment({centre.x + side * r * 0.45f, centre.y + r * 0.6f},
                       {centre.x + side * r * 0.62f, centre.y + r * 0.9f}, r * 0.14f),
               solid(darker(rim, 0.45f)));
    }
    Shape face = circle({centre.x, centre.y + r * 0.05f}, r * 0.78f);
    c.fill(grow(face, std::max(1.5f, r * 0.06f)), solid(darker(rim, 0.5f)));
    c.fill(face, solid(rim));
    Shape dial = circle({centre.x, centre.y + r * 0.05f}, r * 0.6f);
    c.fill(dial, radial({centre.x - r * 0.15f, centre.y - r * 0.1f}, r * 0.7f, pal::white, hex(0xdfe8f0)));
    P hub{centre.x, centre.y + r * 0.05f};
    c.fill(segment(hub, {hub.x, hub.y - r * 0.42f}, r * 0.1f), solid(pal::ink));
    c.fill(segment(hub, {hub.x + r * 0.3f, hub.y + r * 0.1f}, r * 0.1f), solid(pal::ink));
    c.fill(circle(hub, r * 0.08f), solid(rim));
}

void iconCross(Canvas& c, P centre, float r, Color color) {
    float w = r * 0.42f;
    // Both strokes are joined before filling. The rim is translucent, so strokes painted one by
    // one would darken twice where they cross, and the second rim would tint the first stroke.
    Shape x = unite(segment({centre.x - r * 0.6f, centre.y - r * 0.6f}, {centre.x + r * 0.6f, centre.y + r * 0.6f}, w),
                    segment({centre.x + r * 0.6f, centre.y - r * 0.6f}, {centre.x - r * 0.6f, centre.y + r * 0.6f}, w));
    c.fill(grow(x, std::max(1.5f, r * 0.09f)), solid(withAlpha(pal::ink, 0.55f)));
    c.fill(x, solid(color));
}

void iconArrowLeft(Canvas& c, P centre, float r, Color color) {
    Shape a = grow(polygon({{centre.x - r * 0.8f, centre.y},
                            {centre.x - r * 0.05f, centre.y - r * 0.7f},
                            {centre.x - r * 0.05f, centre.y - r * 0.28f},
                            {centre.x + r * 0.75f, centre.y - r * 0.28f},
                            {centre.x + r * 0.75f, centre.y + r * 0.28f},
                            {centre.x - r * 0.05f, centre.y + r * 0.28f},
                            {centre.x - r * 0.05f, centre.y + r * 0.7f}}),
                   r * 0.06f);
    c.fill(grow(a, std::max(1.5f, r * 0.09f)), solid(withAlpha(pal::ink, 0.55f)));
    c.fill(a, solid(color));
}

void iconArrowRight(Canvas& c, P centre, float r, Color color) {
    // The left arrow with both signs flipped, a half turn. Since the arrow is symmetric about its
    // axis, that equals a mirror image; change both functions together.
    Shape a = grow(polygon({{centre.x + r * 0.8f, centre.y},
                            {centre.x + r * 0.05f, centre.y + r * 0.7f},
                            {centre.x + r * 0.05f, centre.y + r * 0.28f},
                            {centre.x - r * 0.75f, centre.y + r * 0.28f},
                            {centre.x - r * 0.75f, centre.y - r * 0.28f},
                            {centre.x + r * 0.05f, centre.y - r * 0.28f},
                            {centre.x + r * 0.05f, centre.y - r * 0.7f}}),
                   r * 0.06f);
    c.fill(grow(a, std::max(1.5f, r * 0.09f)), solid(withAlpha(pal::ink, 0.55f)));
    c.fill(a, solid(color));
}

void iconPause(Canvas& c, P centre, float r, Color color) {
    for (float side : {-1.0f, 1.0f}) {
        // The bars cover 0.18 r to 0.58 r on each side, a gap of 0.36 r. At r = 20 the gap is 7.2
        // pixels and the rims take 1.6 each, so the two translucent rims stay apart.
        Shape bar = roundRect(centre.x + side * r * 0.38f - r * 0.2f, centre.y - r * 0.62f, r * 0.4f, r * 1.24f,
                              r * 0.12f);
        c.fill(grow(bar, std::max(1.5f, r * 0.08f)), solid(withAlpha(pal::ink, 0.55f)));
        c.fill(bar, solid(color));
    }
}

void iconTick(Canvas& c, P centre, float r, Color color) {
    Shape t = polyline({{centre.x - r * 0.65f, centre.y},
                        {centre.x - r * 0.15f, centre.y + r * 0.5f},
                        {centre.x + r * 0.7f, centre.y - r * 0.55f}},
                       r * 0.34f);
    c.fill(grow(t, std::max(1.5f, r * 0.09f)), solid(withAlpha(pal::ink, 0.6f)));
    c.fill(t, solid(color));
}

void iconLock(Canvas& c, P centre, float r) {
    // The rectangle keeps only the part of the ring above -0.1 r, which leaves an arch. The legs
    // start higher, at -0.2 r, to overlap it, and end at 0.1 r, behind the body that is painted
    // later from the centre down.
    Shape shackle = intersect(ring({centre.x, centre.y - r * 0.15f}, r * 0.38f, r * 0.16f),
                              roundRect(centre.x - r, centre.y - r, 2 * r, r * 0.9f, 0));
    Shape legs = unite(
        segment({centre.x - r * 0.38f, centre.y - r * 0.2f}, {centre.x - r * 0.38f, centre.y + r * 0.1f}, r * 0.16f),
        segment({centre.x + r * 0.38f, centre.y - r * 0.2f}, {centre.x + r * 0.38f, centre.y + r * 0.1f}, r * 0.16f));
    Shape hoop = unite(shackle, legs);
    c.fill(grow(hoop, 1.5f), solid(hex(0x2b2f36)));
    c.fill(hoop, solid(hex(0xc8d0da)));
    Shape body = roundRect(centre.x - r * 0.62f, centre.y, r * 1.24f, r * 0.9f, r * 0.16f);
    c.fill(grow(body, 1.5f), solid(hex(0x5a3a00)));
    c.fill(body, vertical(body, hex(0xffe07a), hex(0xe09a10)));
    c.fill(circle({centre.x, centre.y + r * 0.38f}, r * 0.12f), solid(hex(0x5a3a00)));
    c.fill(segment({centre.x, centre.y + r * 0.4f}, {centre.x, centre.y + r * 0.65f}, r * 0.1f), solid(hex(0x5a3a00)));
}

void iconChest(Canvas& c, P centre, float r, bool open) {
    auto at = [&](float ux, float uy) { return P{centre.x + ux * r, centre.y + uy * r}; };
    Color wood = hex(0xc0702c), woodDark = hex(0x5e3010), band = hex(0xffc93a);
    // An open lid stands behind the chest, so lid, glow and coins are painted before the body,
    // which then hides the lower part of the coins. The closed lid further down is painted after
    // the body instead.
    if (open) {
        Shape lid = polygon({at(-0.85f, -0.05f), at(0.85f, -0.05f), at(0.7f, -0.75f), at(-0.7f, -0.75f)});
        c.fill(grow(lid, 2), solid(woodDark));
        c.fill(lid, vertical(lid, darker(wood, 0.25f), wood));
        c.glow(ellipse(at(0, 0.05f), r * 0.8f, r * 0.35f), r * 0.25f, withAlpha(hex(0xfff1a0), 0.95f));
        for (int i = 0; i < 5; ++i) {
            // The coins sit 0.25 r apart from -0.5 r to 0.5 r, and the odd ones are 0.1 r higher,
            // so the heap looks uneven.
            iconCoin(c, at(-0.5f + i * 0.25f, 0.02f - (i % 2) * 0.1f), r * 0.2f);
        }
    }
    Shape body = roundRect(at(-0.85f, 0).x, at(0, 0.05f).y, r * 1.7f, r * 0.8f, r * 0.1f);
    c.fill(grow(body, 2), solid(woodDark));
    c.fill(body, vertical(body, lighter(wood, 0.15f), darker(wood, 0.15f)));
    if (!open) {
        Shape lid = roundRect(at(-0.85f, 0).x, at(0, -0.6f).y, r * 1.7f, r * 0.65f, r * 0.3f);
        c.fill(grow(lid, 2), solid(woodDark));
        c.fill(lid, vertical(lid, lighter(wood, 0.3f), wood));
    }
    for (float ux : {-0.55f, 0.55f}) {
        // The bands end at 0.85 r, the bottom of the body, in both states: 0.05 + 0.8 when open,
        // -0.6 + 1.45 when closed, where they also cross the lid.
        c.fill(roundRect(at(ux, 0).x - r * 0.1f, at(0, open ? 0.05f : -0.6f).y, r * 0.2f, r * (open ? 0.8f : 1.45f), 2),
               solid(band));
    }
    Shape lock = roundRect(at(-0.14f, 0).x, at(0, -0.08f).y, r * 0.28f, r * 0.34f, r * 0.06f);
    c.fill(grow(lock, 1.5f), solid(woodDark));
    c.fill(lock, solid(band));
}

void iconGift(Canvas& c, P centre, float r, Color box, Color bow) {
    auto at = [&](float ux, float uy) { return P{centre.x + ux * r, centre.y + uy * r}; };
    // The loops are painted first so that the lid covers their lower ends. Multiplying the angle
    // by side tilts the two in opposite directions.
    for (float side : {-1.0f, 1.0f}) {
        Shape loop = rotated(ellipse(at(side * 0.32f, -0.6f), r * 0.32f, r * 0.18f), at(side * 0.32f, -0.6f),
                             side * -0.5f);
        c.fill(grow(loop, 1.5f), solid(darker(bow, 0.5f)));
        c.fill(loop, solid(bow));
    }
    Shape body = roundRect(at(-0.72f, 0).x, at(0, -0.1f).y, r * 1.44f, r * 0.95f, r * 0.08f);
    Shape lid = roundRect(at(-0.85f, 0).x, at(0, -0.42f).y, r * 1.7f, r * 0.36f, r * 0.08f);
    c.fill(grow(body, 2), solid(darker(box, 0.5f)));
    c.fill(body, vertical(body, box, darker(box, 0.15f)));
    c.fill(grow(lid, 2), solid(darker(box, 0.5f)));
    c.fill(lid, vertical(lid, lighter(box, 0.3f), box));
    // Runs from the top of the lid at -0.42 r to the bottom of the box at 0.85 r, so it has to
    // follow both fills. The knot comes last and covers the point where the loops meet.
    c.fill(roundRect(at(-0.12f, 0).x, at(0, -0.42f).y, r * 0.24f, r * 1.27f, 1), solid(bow));
    c.fill(circle(at(0, -0.48f), r * 0.13f), solid(darker(bow, 0.1f)));
}

}  // namespace art
