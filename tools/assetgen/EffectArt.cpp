// Animated effects: block breaks (anim_0 .. anim_4), the bomb blast, the
// lightning flash, the armed-prop marker ring and the time warning banner.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Generator.h"
#include "Kit.h"

namespace art {

namespace {

// Draws the frames of the game's short effects procedurally and hands them to atlases under the
// names the game loads. Each frame function is a pure function of its index: it makes a fresh
// canvas, turns the index into a progress or phase value, and paints back to front, so the order
// of the calls decides what covers what. No state passes between frames. Motion stays coherent
// because the random generator is reseeded inside each call. The two functions at the end own the
// loops, and their counts must match the ranges the frame functions assume.
std::string numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// One fragment's fixed traits: angle in radians, speed as the pixels travelled by t = 1, spin as
// the radians turned by then, and size as the starting side.
struct Shard {
    float angle, speed, spin, size;
};

// The block sits at (45, 40)..(125, 120) of each 170 x 160 frame.
Canvas breakFrame(int colour, int frame) {
    Canvas c(170, 160);
    Color base = blockColor(colour);
    P centre{85, 80};
    if (frame == 0) {
        // Frame 0 is the intact block, cracked and whitened; the shards start with frame 1, at t =
        // 0.25.
        block(c, 43, 38, 84, base);
        Shape cracks = unite(polyline({{62, 48}, {80, 74}, {74, 92}, {90, 116}}, 3),
                             polyline({{80, 74}, {108, 66}, {120, 50}}, 3));
        c.fill(cracks, solid(withAlpha(darker(base, 0.6f), 0.9f)));
        c.fill(roundRect(43, 38, 84, 84, 12), solid(withAlpha(pal::white, 0.3f)));
        return c;
    }
    float t = frame / 4.0f;
    c.glow(circle(centre, 30 + 40 * t), 14, withAlpha(lighter(base, 0.6f), 0.55f * (1 - t)));
    c.fill(ring(centre, 24 + 46 * t, 8 * (1 - t) + 1), solid(withAlpha(pal::white, 0.8f * (1 - t))));
    // The same seed in every frame gives shard i the same traits each time, so only t moves it.
    // Adding or reordering draws changes every shard after that point.
    Random rnd(41);
    for (int i = 0; i < 11; ++i) {
        // Braces guarantee left-to-right evaluation, so the four draws land in a fixed order.
        Shard s{rnd.range(0, 2 * kPi), rnd.range(40, 70), rnd.range(-4, 4), rnd.range(14, 24)};
        float d = s.speed * t;
        // The t * t term bends the straight flight downwards like gravity: 7.5 pixels at t = 0.5,
        // 30 at t = 1.
        P p{centre.x + std::cos(s.angle) * d, centre.y + std::sin(s.angle) * d + 30 * t * t};
        float size = s.size * (1 - 0.35f * t);
        Shape piece = rotated(roundRect(p.x - size / 2, p.y - size / 2, size, size, size * 0.2f), p, s.spin * t);
        // Shards end at 0.25 opacity, while the glow, ring and sparkles reach zero in the last
        // frame.
        float alpha = 1 - 0.75f * t;
        c.fill(grow(piece, 1.5f), solid(withAlpha(darker(base, 0.5f), alpha)));
        c.fill(piece, linear({p.x - size, p.y - size}, {p.x + size, p.y + size}, withAlpha(lighter(base, 0.4f), alpha),
                             withAlpha(base, alpha)));
    }
    for (int i = 0; i < 6; ++i) {
        float a = i * kPi / 3 + 0.4f;
        P p{centre.x + std::cos(a) * (30 + 45 * t), centre.y + std::sin(a) * (30 + 45 * t)};
        c.fill(polygon(starPoints(p, 8 * (1 - t) + 2, 2, 4, 0)), solid(withAlpha(pal::white, 1 - t)));
    }
    return c;
}

Canvas bombFrame(int index) {
    Canvas c(260, 260);
    float t = index / 7.0f;
    P centre{130, 130};
    // Ease-out: growth is fast at first, e.g. t = 0.5 already gives 0.75.
    float grown = 1 - (1 - t) * (1 - t);
    float fade = 1 - t;
    Random rnd(5);
    for (int i = 0; i < 9; ++i) {
        float a = rnd.range(0, 2 * kPi), d = rnd.range(40, 90) * grown;
        float r = rnd.range(22, 36) * (0.4f + grown);
        // Smoke starts invisible, is fully faded in by t = 0.4 and thins to about 0.17 at t = 1,
        // so it alone remains in the last frame, where fade is 0.
        Color smoke = withAlpha(hex(0x6b6470), 0.55f * std::min(1.0f, t * 2.5f) * (1 - t * 0.7f));
        c.fill(circle({centre.x + std::cos(a) * d, centre.y + std::sin(a) * d - 20 * t}, r), solid(smoke));
    }
    float fire = 34 + 80 * grown;
    c.glow(circle(centre, fire), 18, withAlpha(hex(0xffb020), 0.8f * fade));
    c.fill(circle(centre, fire * (1 - 0.25f * t)),
           radial(centre, fire, withAlpha(hex(0xfffbe0), fade), withAlpha(hex(0xff5a14), 0.2f * fade)));
    c.fill(ring(centre, 40 + 80 * grown, 16 * fade + 1), solid(withAlpha(pal::white, 0.7f * fade)));
    for (int i = 0; i < 14; ++i) {
        float a = i * 2 * kPi / 14 + 0.2f;
        float r0 = 30 + 80 * grown, r1 = r0 + 26 * fade + 4;
        c.fill(segment({centre.x + std::cos(a) * r0, centre.y + std::sin(a) * r0},
                       {centre.x + std::cos(a) * r1, centre.y + std::sin(a) * r1}, 5 * fade + 1),
               solid(withAlpha(hex(0xffe14d), fade)));
    }
    return c;
}

Canvas flashFrame(int index) {
    Canvas c(640, 120);
    // The seed depends on the index, so each frame gets a different bolt and the lightning jumps
    // instead of moving.
    Random rnd(100 + index);
    std::vector<P> bolt;
    float y = 60;
    for (float x = -10; x <= 650; x += rnd.range(26, 44)) {
        bolt.push_back({x, y});
        // The clamp keeps the random walk inside the 120-pixel height, with room for the glow.
        y = std::clamp(y + rnd.range(-26, 26), 24.0f, 96.0f);
    }
    float power = index == 0 ? 0.7f : (index % 2 == 1 ? 1.0f : 0.85f);
    c.glow(polyline(bolt, 26), 16, withAlpha(hex(0x4f8dff), power));
    c.glow(polyline(bolt, 10), 6, withAlpha(hex(0xfff6b0), 0.8f * power));
    // Forks leave every third point from index 2. Writing i + 2 on the left avoids the unsigned
    // wrap that size() - 2 would give on a short list.
    for (size_t i = 2; i + 2 < bolt.size(); i += 3) {
        P from = bolt[i];
        P to{from.x + rnd.range(20, 60), from.y + rnd.range(-40, 40)};
        P end{to.x + rnd.range(10, 30), to.y + rnd.range(-20, 20)};
        c.fill(polyline({from, to, end}, 3), solid(withAlpha(hex(0xd6f2ff), 0.8f * power)));
    }
    c.fill(polyline(bolt, 11), solid(withAlpha(hex(0xa8e0ff), power)));
    c.fill(polyline(bolt, 5), solid(pal::white));
    return c;
}

// The button (80 x 80) covers (24, 16)..(104, 96) of the 120 x 120 marker.
Canvas markFrame(int index) {
    // With anchor (0.2, 0.2) at a prop button's bottom-left corner, the
    // 58 x 80 button covers (24, 16)..(82, 96) of this picture.
    Canvas c(120, 120);
    P centre{53, 56};
    // Index 0..19 covers one full turn without repeating its start, so the loop closes without a
    // doubled frame.
    float phase = index / 20.0f;
    float pulse = 0.5f + 0.5f * std::sin(phase * 2 * kPi);
    // An 8-pixel band with an open middle, which leaves the button visible; the pulsing white line
    // below is 4 pixels wide and runs along its centre.
    Shape frameShape = subtract(roundRect(14, 6, 78, 100, 20), roundRect(22, 14, 62, 84, 14));
    c.glow(frameShape, 6, withAlpha(hex(0xffe14d), 0.5f + 0.3f * pulse));
    c.fill(frameShape, solid(withAlpha(hex(0xffd12e), 0.8f)));
    c.fill(subtract(roundRect(16, 8, 74, 96, 18), roundRect(20, 12, 66, 88, 16)),
           solid(withAlpha(pal::white, 0.5f + 0.4f * pulse)));
    for (int comet = 0; comet < 2; ++comet) {
        for (int tail = 0; tail < 6; ++tail) {
            // The two comets run half a turn apart, and each tail dot lags 0.018 of a turn. u may
            // go below zero, which sine and cosine accept.
            float u = phase + comet * 0.5f - tail * 0.018f;
            float a = u * 2 * kPi;
            float cs = std::cos(a), sn = std::sin(a);
            // A squarish path that follows the rounded frame.
            float px = centre.x + 35 * (cs < 0 ? -1 : 1) * std::pow(std::fabs(cs), 0.35f);
            // The exponent below 1 pushes the ellipse out towards its corners: at 45 degrees 0.707
            // becomes about 0.89. fabs is needed because pow of a negative base with a fractional
            // exponent is NaN; the sign is put back by the factor in front.
            float py = centre.y + 46 * (sn < 0 ? -1 : 1) * std::pow(std::fabs(sn), 0.35f);
            float r = 6.5f - tail;
            c.glow(circle({px, py}, r), 3, withAlpha(hex(0xff8a00), 0.9f - tail * 0.12f));
            c.fill(circle({px, py}, r * 0.75f), solid(withAlpha(hex(0xfff6b0), 1 - tail * 0.15f)));
        }
    }
    return c;
}

Canvas timeUpFrame(int index) {
    Canvas c(440, 170);
    const Color bases[3] = {hex(0xe8392c), hex(0xff7a1a), hex(0xb8231a)};
    // index must be 0..2, as it is used unchecked; frame 1 is the bright beat, with the glow and a
    // warmer text colour.
    Color base = bases[index];
    Shape pill = roundRect(20, 20, 400, 126, 56);
    if (index == 1) {
        c.glow(pill, 14, withAlpha(hex(0xffe14d), 0.9f));
    }
    dropShadow(c, pill, 5, 6, 0.4f);
    bevel(c, pill, base, 4, 0.45f);
    iconClock(c, {92, 84}, 44);
    label(c, "TIME!", {260, 84}, 72, 250, darker(base, 0.6f), index == 1 ? hex(0xfff6b0) : pal::white);
    return c;
}

}  // namespace

void addGameEffects(Atlas& game) {
    for (int i = 0; i < 5; ++i) {
        game.add(numbered("g_flash_%d.png", i), flashFrame(i));
    }
    for (int i = 0; i < 8; ++i) {
        // File numbers are even only, f02 to f16, while the art index runs 0..7 to match the
        // division by 7 in bombFrame.
        game.add(numbered("g_bomb_f%02d.png", 2 + 2 * i), bombFrame(i));
    }
    for (int i = 1; i <= 20; ++i) {
        // Names count from 1 but the phase counts from 0, hence i - 1.
        game.add(numbered("g_prop_mark_f%02d.png", i), markFrame(i - 1));
    }
    for (int i = 0; i < 3; ++i) {
        game.add(numbered("g_timeup_%d.png", i), timeUpFrame(i));
    }
}

void makeEffectAtlases(Output& out) {
    for (int k = 0; k < 5; ++k) {
        Atlas anim("anim_" + std::to_string(k));
        for (int f = 0; f < 5; ++f) {
            // The atlas name counts colours from 0 and the frame name from 1: anim_0 holds
            // g_1_blockdis_f0.png to f4.
            anim.add("g_" + std::to_string(k + 1) + "_blockdis_f" + std::to_string(f) + ".png", breakFrame(k, f));
        }
        out.atlas(anim);
    }
}

}  // namespace art
