// Level pictures: blocks, tips, items, target shapes, the HUD bars and
// buttons, the ready board and banners, the result screen and the pause board.
#include <algorithm>
#include <string>
#include <vector>

#include "Generator.h"
#include "Kit.h"
#include "Shapes.h"

namespace art {

namespace {

const uint32_t kPropTints[4] = {0x6a5ce8, 0x22adc6, 0xf0762a, 0x45b23a};
constexpr int kPropButtonW = 58;
constexpr int kPropBodyLeft = 8;

void propIcon(Canvas& c, int id, P centre, float r) {
    switch (id) {
        case 0: iconLightning(c, centre, r); break;
        case 1: iconHourglass(c, centre, r); break;
        case 2: iconBomb(c, centre, r); break;
        default: iconBoardMove(c, centre, r); break;
    }
}

Canvas tipHighlight() {
    Canvas c(80, 80);
    Shape outer = roundRect(1, 1, 78, 78, 12);
    c.fill(outer, solid(withAlpha(pal::white, 0.55f)));
    c.fill(subtract(outer, grow(outer, -7)), solid(hex(0xfff7b0)));
    c.fill(subtract(grow(outer, -7), grow(outer, -10)), solid(withAlpha(hex(0xffb000), 0.8f)));
    for (P p : {P{14, 14}, P{66, 66}}) {
        c.fill(polygon(starPoints(p, 9, 2.5f, 4, 0)), solid(pal::white));
    }
    return c;
}

// The hint: a soft glowing ring round a block, pulsed by the game.
Canvas hintGlow() {
    Canvas c(80, 80);
    Shape outer = roundRect(2, 2, 76, 76, 14);
    c.fill(subtract(outer, grow(outer, -8)), solid(withAlpha(hex(0xfff4a0), 0.9f)));
    c.fill(subtract(grow(outer, -8), grow(outer, -14)), solid(withAlpha(hex(0xffffff), 0.35f)));
    c.fill(grow(outer, -14), solid(withAlpha(hex(0xffffff), 0.12f)));
    return c;
}

// The limit at the top of the board: a red line with a light core.
Canvas limitLine() {
    Canvas c(640, 10);
    c.fill(roundRect(0, 0, 640, 10, 5), solid(withAlpha(hex(0xff3020), 0.55f)));
    c.fill(roundRect(0, 3, 640, 4, 2), solid(hex(0xff6a50)));
    c.fill(roundRect(0, 4, 640, 2, 1), solid(withAlpha(hex(0xffe0d0), 0.9f)));
    return c;
}

// The danger warning: red from the limit fading away down the board.
Canvas dangerGlow() {
    Canvas c(640, 180);
    c.fill(roundRect(0, 0, 640, 180, 0), linear3({0, 0}, {0, 180}, withAlpha(hex(0xff1a10), 0.95f),
                                                 withAlpha(hex(0xff3a20), 0.45f), withAlpha(hex(0xff3a20), 0.0f)));
    return c;
}

Canvas itemBadge(int item) {
    Canvas c(50, 50);
    const Color rims[5] = {hex(0xe0a000), hex(0x1c8fa8), hex(0x5a4cd8), hex(0xd0461c), hex(0x1e98ae)};
    Shape disc = circle({25, 25}, 22);
    dropShadow(c, disc, 2, 2, 0.4f);
    c.fill(disc, solid(rims[item]));
    c.fill(circle({25, 25}, 19), radial({20, 18}, 24, pal::white, hex(0xe6eef6)));
    P centre{25, 25};
    switch (item) {
        case 0: iconStar(c, centre, 16); break;
        case 1: iconGem(c, centre, 15); break;
        default: propIcon(c, item == 2 ? 0 : (item == 3 ? 2 : 1), centre, 15); break;
    }
    return c;
}

// A target shape as the game's shape table draws it.
Canvas targetShape(int kind) {
    const auto& cells = kShapes[kind].picture;
    const float cell = 31;
    int cols = 0, rows = 0;
    for (const auto& p : cells) {
        cols = std::max(cols, p.column + 1);
        rows = std::max(rows, p.row + 1);
    }
    Canvas c(static_cast<int>(cols * cell) + 12, static_cast<int>(rows * cell) + 12);
    for (const auto& p : cells) {
        c.glow(roundRect(6 + p.column * cell, 6 + p.row * cell, cell, cell, 6), 5, withAlpha(pal::white, 0.7f));
    }
    for (const auto& p : cells) {
        block(c, 6 + p.column * cell, 6 + p.row * cell, cell, hex(0x2fd8c4));
    }
    return c;
}

Canvas topBar() {
    Canvas c(640, 100);
    Shape bar = roundRect(-30, -30, 700, 124, 26);
    dropShadow(c, bar, 4, 5, 0.4f);
    c.fill(bar, solid(hex(0x173d7a)));
    c.fill(grow(bar, -3), linear({0, 0}, {0, 94}, hex(0x4a8ee8), hex(0x2a62c0)));
    c.fill(roundRect(10, 86, 620, 3, 1.5f), solid(withAlpha(pal::white, 0.25f)));
    // Window of the target shape, centred at (100, 60).
    Shape window = roundRect(30, 20, 138, 80, 16);
    c.fill(grow(window, 3), solid(hex(0x173d7a)));
    c.fill(window, linear({0, 20}, {0, 100}, hex(0x0f2a55), hex(0x1d4a8c)));
    // Trays behind the clock and the score. The clock's text starts at x 230
    // and is up to five cells of 24 ("99:59" ends at 350); the score's star
    // ends at 400, where its figure starts.
    for (auto [x, w] : {std::pair{174.0f, 180.0f}, std::pair{358.0f, 186.0f}}) {
        Shape tray = roundRect(x, 28, w, 58, 18);
        c.fill(tray, solid(withAlpha(hex(0x0c2248), 0.55f)));
        c.fill(roundRect(x + 8, 80, w - 16, 3, 1.5f), solid(withAlpha(pal::white, 0.18f)));
    }
    c.fill(circle({600, 50}, 40), solid(withAlpha(hex(0x0c2248), 0.45f)));
    return c;
}

Canvas bottomBar() {
    Canvas c(640, 100);
    Shape bar = roundRect(-30, 4, 700, 130, 26);
    c.shadow(bar, 0, -3, 5, {0, 0, 0, 0.4f});
    c.fill(bar, solid(hex(0x173d7a)));
    c.fill(grow(bar, -3), linear({0, 4}, {0, 100}, hex(0x4a8ee8), hex(0x22549f)));
    c.fill(roundRect(10, 10, 620, 3, 1.5f), solid(withAlpha(pal::white, 0.3f)));
    iconStar(c, {70, 56}, 30);
    iconStar(c, {590, 56}, 26, pal::pink);
    // Each prop's count stands at its slot's left edge, 70 up (x 140, 240, 340,
    // 440), just left of its button (x 160, 250, 350, 450; 58 wide). The
    // count's badge is a tab in the prop's colour that runs in under its own
    // button, behind a well that holds the button; the button before ends
    // short of it.
    for (int i = 0; i < 4; ++i) {
        const float count = 140.0f + 100.0f * static_cast<float>(i);
        const float button = i == 0 ? 160.0f : 150.0f + 100.0f * static_cast<float>(i);
        const Color tint = hex(kPropTints[i]);
        Shape well = roundRect(button + kPropBodyLeft - 4, 6, kPropButtonW - kPropBodyLeft + 7, 88, 16);
        c.fill(well, solid(withAlpha(hex(0x0c2248), 0.55f)));
        Shape tab = roundRect(count - 19, 15, button + kPropBodyLeft + 14 - (count - 19), 30, 15);
        c.fill(grow(tab, 2), solid(withAlpha(pal::white, 0.7f)));
        c.fill(tab, solid(darker(tint, 0.45f)));
    }
    return c;
}

Canvas slotBack() {
    // Left clear: the bottom bar draws each button's well and count tab where
    // that button stands (the slots are not all the same distance from them).
    return Canvas(100, 100);
}

Canvas emblem(bool clock) {
    Canvas c(48, 48);
    if (clock) {
        iconClock(c, {24, 25}, 21);
    } else {
        // Clear of the clock's tray, which ends at the picture's left edge + 2.
        iconStar(c, {27, 24}, 19);
    }
    return c;
}

Canvas readyBoard() {
    // The tip text is drawn white, centred at (204, 158) of this picture.
    Canvas c(408, 280);
    board(c, 4, 34, 400, 242, pal::skyDeep, hex(0xeaf6ff));
    ribbon(c, 74, 0, 260, 72, "READY?", pal::orange);
    Shape field = roundRect(28, 112, 352, 92, 18);
    c.fill(grow(field, 2), solid(hex(0x0f2a55)));
    c.fill(field, linear({0, 112}, {0, 204}, hex(0x1d4a8c), hex(0x2c63b3)));
    label(c, "MATCH THE TARGET SHAPE!", {204, 236}, 20, 340, hex(0x1d4a8c), hex(0xffe36a));
    return c;
}

// A star place that no star has filled: a sunken grey star.
void starSlot(Canvas& c, P centre, float r) {
    Shape star = grow(polygon(starPoints({centre.x, centre.y + r * 0.06f}, r * 0.9f, r * 0.42f, 5, 0)), r * 0.05f);
    c.fill(grow(star, std::max(1.5f, r * 0.08f)), solid(withAlpha(hex(0x2a3a55), 0.75f)));
    c.fill(star, linear({0, star.y0}, {0, star.y1}, hex(0x5f6f8a), hex(0x8896ad)));
}

// The star the game puts on a place, and the place itself; made for a
// radius of 44 (the result board's side stars) and scaled by the game.
Canvas litStar() {
    Canvas c(100, 100);
    iconStar(c, {50, 50}, 44);
    return c;
}

Canvas emptyStar() {
    Canvas c(100, 100);
    starSlot(c, {50, 50}, 44);
    return c;
}

// A fat arrow pointing down, for "touch here" and "you are here".
Canvas pointerArrow() {
    Canvas c(72, 90);
    Shape arrow = polygon({{22, 6}, {50, 6}, {50, 44}, {66, 44}, {36, 84}, {6, 44}, {22, 44}});
    arrow = grow(arrow, 2.0f);
    dropShadow(c, arrow, 3.0f, 3.0f, 0.3f);
    c.fill(grow(arrow, 4.0f), solid(pal::white));
    c.fill(arrow, linear({0, arrow.y0}, {0, arrow.y1}, lighter(pal::orange, 0.3f), darker(pal::orange, 0.15f)));
    return c;
}

// A gold coin that flies from the chest to the gold counter.
Canvas flyingCoin() {
    Canvas c(44, 44);
    iconCoin(c, {22, 22}, 20);
    return c;
}

Canvas banner(const std::string& words, Color base, bool win) {
    Canvas c(520, 200);
    if (win) {
        // The game lights these places as far as the level's rating goes.
        starSlot(c, {150, 48}, 34);
        starSlot(c, {260, 36}, 44);
        starSlot(c, {370, 48}, 34);
    } else {
        for (int i = 0; i < 3; ++i) {
            Canvas b(52, 52);
            block(b, 0, 0, 52, hex(0x8e8a6a));
            c.draw(b, 172 + i * 60, 20 + (i == 1 ? -8 : 4));
        }
    }
    ribbon(c, 6, 78, 508, 110, words, base);
    return c;
}

Canvas resultBoard() {
    // Centred on screen: the score line is at y 130 here, the chest row at 262, buttons at 410, 540, 670.
    // Shared by wins and losses, so it says neither: no stars and nothing in
    // the chest row, which only a won level fills (the game draws its chest
    // and "x10" there); the banner before it and the buttons on it tell.
    Canvas c(560, 760);
    board(c, 4, 34, 552, 722);
    ribbon(c, 120, 0, 320, 80, "RESULT", pal::blue);
    Shape strip = roundRect(46, 96, 468, 68, 22);
    c.fill(grow(strip, 2), solid(hex(0x8a4714)));
    c.fill(strip, linear({0, 96}, {0, 164}, hex(0x5a2a08), hex(0x8a4a18)));
    return c;
}

Canvas scoreCaption() {
    // The game sets this picture's right edge just before the score's ':'
    // cell, so the word ends at the picture's right edge: "SCORE:80".
    Canvas c(170, 56);
    const TextStyle style = fitted(bold(38, 4), "SCORE", 164);
    const int width = textMask(style, "SCORE", true).w;
    label(c, "SCORE", {170 - 3 - width / 2.0f, 28}, 38, 164, pal::frameDark, hex(0xffe36a));
    return c;
}

Canvas chest(bool open, bool pressed) {
    Canvas c(120, 110);
    iconChest(c, {60, 58}, 50, open);
    if (pressed) {
        Canvas dim(120, 110);
        dim.fill(c.alphaMask(), solid({0, 0, 0, 0.3f}));
        c.draw(dim, 0, 0);
    }
    return c;
}

Canvas pauseBoard() {
    Canvas c(440, 480);
    board(c, 4, 34, 432, 442);
    ribbon(c, 70, 0, 300, 80, "PAUSED", pal::purple);
    // Between the two buttons, at y 270.
    c.fill(roundRect(60, 248, 320, 44, 22), solid(withAlpha(hex(0xe9c58a), 0.5f)));
    for (int i = 0; i < 5; ++i) {
        Canvas b(30, 30);
        block(b, 0, 0, 30, blockColor(i));
        c.draw(b, 135 + i * 36, 255);
    }
    return c;
}

}  // namespace

Canvas blockPicture(int id) {
    Canvas c(80, 80);
    block(c, 0, 0, 80, blockColor(id));
    return c;
}

Canvas propPicture(int id, int size) {
    Canvas c(size, size);
    float k = size / 80.0f;
    Color base = hex(kPropTints[id]);
    Shape body = roundRect(3 * k, 2 * k, 74 * k, 72 * k, 16 * k);
    c.fill(moved(body, 0, 4 * k), solid(darker(base, 0.5f)));
    bevel(c, body, base, 3 * k, 0.35f);
    c.fill(circle({40 * k, 38 * k}, 29 * k), solid(withAlpha(darker(base, 0.35f), 0.45f)));
    propIcon(c, id, {40 * k, 38 * k}, 26 * k);
    return c;
}

namespace {

// 58 x 80: narrow enough that each button ends before the next prop's
// count. The body leaves the first kPropBodyLeft columns clear, where the
// end of the prop's own count may stand (counts draw under the buttons).
Canvas propButton(int id) {
    Canvas c(kPropButtonW, 80);
    Color base = hex(kPropTints[id]);
    Shape body = roundRect(kPropBodyLeft, 2, kPropButtonW - kPropBodyLeft - 1, 72, 14);
    c.fill(moved(body, 0, 4), solid(darker(base, 0.5f)));
    bevel(c, body, base, 3, 0.35f);
    P centre{(kPropBodyLeft + kPropButtonW - 1) / 2.0f, 37};
    c.fill(circle(centre, 21), solid(withAlpha(darker(base, 0.35f), 0.45f)));
    propIcon(c, id, centre, 19);
    return c;
}

}  // namespace

void makeGameAtlases(Output& out) {
    Atlas game("game");
    for (int i = 0; i < 5; ++i) {
        game.add("g_" + std::to_string(i + 1) + "_block.png", blockPicture(i));
        game.add("g_item_" + std::to_string(i) + ".png", itemBadge(i));
    }
    game.add("g_tips_top.png", tipHighlight());
    game.add("g_hint.png", hintGlow());
    game.add("g_limit_line.png", limitLine());
    game.add("g_danger_glow.png", dangerGlow());
    for (int k = 0; k < kShapeKinds; ++k) {
        game.add("g_els_" + std::to_string(k) + ".png", targetShape(k));
    }
    game.add("g_u_top.png", topBar());
    game.add("g_u_bottom.png", bottomBar());
    game.add("g_u_top_1.png", slotBack());
    for (int i = 0; i < 4; ++i) {
        game.add("g_prop_" + std::to_string(i) + ".png", propButton(i));
    }
    Canvas pause = roundButton(70, pal::orange);
    iconPause(pause, {35, 33}, 18, pal::white);
    game.add("g_u_pause.png", pause);
    game.add("g_time_top.png", emblem(true));
    game.add("g_u_gold.png", emblem(false));
    game.add("g_targetboard.png", readyBoard());
    game.add("g_play.png", button(240, 86, "PLAY", pal::green));
    game.add("g_pass.png", banner("LEVEL CLEAR!", pal::green, true));
    game.add("g_star.png", litStar());
    game.add("g_star_slot.png", emptyStar());
    game.add("g_pointer.png", pointerArrow());
    game.add("g_coin.png", flyingCoin());
    game.add("g_over.png", banner("GAME OVER", hex(0xd9473c), false));
    addGameEffects(game);
    out.atlas(game);

    Atlas counting("counting");
    counting.add("u_c_board.png", resultBoard());
    counting.add("u_c_next.png", button(300, 90, "NEXT", pal::green));
    counting.add("u_c_replay.png", button(300, 90, "REPLAY", pal::orange));
    counting.add("u_c_menu.png", button(300, 90, "MENU", pal::blue));
    counting.add("u_c_score.png", scoreCaption());
    counting.add("u_c_chest_0.png", chest(true, false));
    counting.add("u_c_chest_1.png", chest(false, false));
    counting.add("u_c_chest_2.png", chest(false, true));
    out.atlas(counting);

    Atlas pauseAtlas("pause");
    pauseAtlas.add("u_p_board.png", pauseBoard());
    pauseAtlas.add("u_p_resume.png", button(300, 90, "RESUME", pal::green));
    pauseAtlas.add("u_p_menu.png", button(300, 90, "MENU", pal::blue));
    out.atlas(pauseAtlas);
}

}  // namespace art
