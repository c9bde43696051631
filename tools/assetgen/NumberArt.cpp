// Number pictures: the character maps (one row of equal cells, glyphs in
// character order from '0') and the level-number digits of the map.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Generator.h"
#include "Kit.h"

namespace art {

namespace {

struct GlyphLook {
    Color top, bottom, outline;
    float outlineWidth;
};

const std::vector<std::string> kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Glyphs share one scale, taken from the widest and tallest digit, so that
// a string of them reads evenly. Only the top `inkHeight` rows are drawn.
Canvas glyphStrip(const std::vector<std::string>& glyphs, int cellW, int cellH, int inkHeight, GlyphLook look) {
    const int big = 120;
    int maxW = 0, maxH = 0;
    for (const std::string& d : kDigits) {
        Mask m = textMask(bold(big), d, false);
        maxW = std::max(maxW, m.w);
        maxH = std::max(maxH, m.h);
    }
    float boxW = cellW - 2 - 2 * look.outlineWidth, boxH = inkHeight - 2 - 2 * look.outlineWidth;
    float sy = std::min(boxH / maxH, boxW / maxW * 1.35f);
    float sx = std::min(boxW / maxW, sy);
    int bigOutline = std::max(1, static_cast<int>(std::lround(look.outlineWidth * 2 / (sx + sy))));
    Canvas strip(cellW * static_cast<int>(glyphs.size()), cellH);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        Mask ink = textMask(bold(big), glyphs[i], false);
        int pad = bigOutline + 6;
        Canvas g(ink.w + 2 * pad, ink.h + 2 * pad);
        P centre{g.width() / 2.0f, g.height() / 2.0f};
        Paint face = linear({0, centre.y - ink.h / 2.0f}, {0, centre.y + ink.h / 2.0f}, look.top, look.bottom);
        g.text(bold(big, bigOutline), glyphs[i], centre, face, look.outline);
        float x = cellW * static_cast<float>(i) + (cellW - g.width() * sx) / 2;
        float y = (inkHeight - g.height() * sy) / 2;
        strip.drawScaled(g, x, y, sx, sy);
    }
    return strip;
}

// The ':' cell after the ten digits: a slim colon close to the cell's left
// edge, so it binds to what comes before it. The result screen shows
// "SCORE" then ":80", read as "SCORE: 80"; the HUD clock still reads "1:05".
Canvas withColonCell(const Canvas& digits, int cellW, int cellH, GlyphLook look) {
    Canvas strip(digits.width() + cellW, cellH);
    strip.draw(digits, 0, 0);
    const float x = digits.width() + cellW * 0.33f;
    const float r = cellW * 0.13f;
    for (float y : {cellH * 0.36f, cellH * 0.68f}) {
        Shape dot = ellipse({x, y}, r, r);
        strip.fill(grow(dot, look.outlineWidth), solid(look.outline));
        strip.fill(dot, linear({0, y - r}, {0, y + r}, look.top, look.bottom));
    }
    return strip;
}

std::vector<std::string> withExtra(std::vector<std::string> extra) {
    std::vector<std::string> all = kDigits;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

// The goal line's numbers in the game's own font at the size its words are
// drawn in, white (the game tints them): the ten digits centred in cells one
// digit wide and one line tall, then ':' in the left half of the last cell.
Canvas plainFontStrip(const std::string& font, int size) {
    const TextStyle style{font, size, 0};
    const Mask zero = lineMask(style, "0");
    const int cellW = zero.w, cellH = zero.h;
    Canvas strip(cellW * 11, cellH);
    for (int i = 0; i <= 10; ++i) {
        Mask m = lineMask(style, i < 10 ? kDigits[i] : ":");
        const int room = i < 10 ? cellW : cellW / 2;
        m.ox = cellW * i + (room - m.w) / 2;
        m.oy = 0;
        strip.fill(m, solid(pal::white));
    }
    return strip;
}

}  // namespace

void makeNumberArt(Output& out, const std::string& gameFont) {
    // GoalMeter's words are 25 units tall.
    out.image("g_goal_num.png", plainFontStrip(gameFont, 25));
    GlyphLook hud{pal::white, hex(0xffe9a0), hex(0x0f2a55), 2.0f};
    Canvas hudNumbers = glyphStrip(kDigits, 24, 48, 48, hud);
    out.image("g_num.png", withColonCell(hudNumbers, 24, 48, hud));
    // The board reads this map with 26-row cells, the HUD with 28.
    GlyphLook count{pal::white, hex(0xdff1ff), hex(0x1a1a2a), 2.0f};
    out.image("g_prop_num.png", glyphStrip(kDigits, 17, 28, 26, count));
    GlyphLook group{hex(0xfff27a), hex(0xff8a00), hex(0x7a1800), 3.0f};
    out.image("g_num_c.png", glyphStrip(withExtra({"+"}), 45, 75, 75, group));
    GlyphLook result{hex(0xfff0a0), hex(0xf5a800), hex(0x6e3400), 3.0f};
    // ";" is the chest's "+", in front of the gold it gives.
    out.image("u_c_num.png", glyphStrip(withExtra({":", "+"}), 40, 65, 65, result));

    Atlas mapNum("map_num");
    GlyphLook level{pal::white, hex(0xf0f4ff), hex(0x1a1a2a), 2.5f};
    for (int d = 0; d < 10; ++d) {
        mapNum.add("u_map_" + std::to_string(d) + ".png", glyphStrip({kDigits[d]}, 22, 32, 32, level));
    }
    out.atlas(mapNum);
}

}  // namespace art
