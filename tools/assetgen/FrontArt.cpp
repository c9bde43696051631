// Front-end pictures: main menu, shared backgrounds and clouds, the shop,
// the help button, and the separate logo, about, more and gift images.
#include <algorithm>
#include <cmath>
#include <string>

#include "Generator.h"
#include "Kit.h"

namespace art {

namespace {

Canvas menuBackground() {
    Canvas c(640, 960);
    Shape all = roundRect(0, 0, 640, 960, 0);
    c.fill(all, linear3({0, 0}, {0, 960}, hex(0x4fb4ff), hex(0x9fdcff), hex(0xe4f7ff)));
    P sun{520, 150};
    c.glow(circle(sun, 90), 60, withAlpha(hex(0xfff3b0), 0.7f));
    for (int i = 0; i < 12; ++i) {
        float a = i * kPi / 6;
        c.fill(polygon({sun,
                        {sun.x + 240 * std::cos(a - 0.1f), sun.y + 240 * std::sin(a - 0.1f)},
                        {sun.x + 240 * std::cos(a + 0.1f), sun.y + 240 * std::sin(a + 0.1f)}}),
               solid(withAlpha(pal::white, 0.12f)));
    }
    c.fill(circle(sun, 62), radial({sun.x - 15, sun.y - 15}, 70, hex(0xfffbe0), hex(0xffd23a)));
    // A skyline of rising blocks behind the hills.
    Random rnd(7);
    for (int col = 0; col < 16; ++col) {
        int stack = 2 + static_cast<int>(rnd.next() * 4);
        for (int k = 0; k < stack; ++k) {
            Canvas b(40, 40);
            block(b, 0, 0, 40, blockColor(static_cast<int>(rnd.next() * 5)));
            c.draw(b, col * 40, 960 - 150 - k * 40, 0.55f);
        }
    }
    Shape farHill = unite(unite(ellipse({120, 900}, 300, 120), ellipse({520, 910}, 320, 110)),
                          roundRect(-10, 880, 660, 90, 0));
    c.fill(farHill, linear({0, 780}, {0, 960}, hex(0x8fdc6a), hex(0x58b83c)));
    Shape nearHill = unite(ellipse({-20, 990}, 330, 120), ellipse({600, 1000}, 380, 130));
    c.fill(nearHill, linear({0, 870}, {0, 960}, hex(0x6fd04a), hex(0x3e9e2a)));
    Random flowers(11);
    for (int i = 0; i < 40; ++i) {
        P p{flowers.range(0, 640), flowers.range(905, 955)};
        Color petal = i % 3 == 0 ? pal::white : (i % 3 == 1 ? pal::yellow : pal::pink);
        c.fill(circle(p, 3.5f), solid(petal));
        c.fill(circle(p, 1.5f), solid(hex(0xffa000)));
    }
    return c;
}

Canvas levelBackground() {
    Canvas c(640, 960);
    c.fill(roundRect(0, 0, 640, 960, 0), linear({0, 0}, {0, 960}, hex(0x3f7fd6), hex(0x7ec8f7)));
    // A stripe shifts 576 pixels to the right on its way down, so the lower left corner needs
    // stripes that start left of the canvas. For i = -2 the top is at x -240 and the foot at 336
    // to 386.
    for (int i = -12; i < 12; ++i) {
        float x = i * 120.0f;
        c.fill(polygon({{x, 0}, {x + 50, 0}, {x + 50 + 960 * 0.6f, 960}, {x + 960 * 0.6f, 960}}),
               solid(withAlpha(pal::white, 0.05f)));
    }
    // The lines mark 80-pixel cells, eight across and twelve down, the size of a block picture.
    // Each is 2 wide and centred on the cell edge, for example x 79 to 81; the left and right
    // picture edges get none.
    for (int col = 1; col < 8; ++col) {
        c.fill(roundRect(col * 80.0f - 1, 0, 2, 960, 0), solid(withAlpha(pal::white, 0.12f)));
    }
    for (int row = 0; row < 12; ++row) {
        c.fill(roundRect(0, row * 80.0f - 1, 640, 2, 0), solid(withAlpha(pal::white, 0.08f)));
    }
    Random rnd(3);
    for (int i = 0; i < 60; ++i) {
        P p{rnd.range(0, 640), rnd.range(0, 960)};
        float r = rnd.range(1, 3);
        c.fill(circle(p, r), solid(withAlpha(pal::white, rnd.range(0.2f, 0.6f))));
    }
    return c;
}

Canvas cloud(int w, int h, uint32_t seed) {
    Canvas c(w, h);
    Random rnd(seed);
    float base = h * 0.72f;
    Shape body = roundRect(w * 0.12f, base - h * 0.22f, w * 0.76f, h * 0.24f, h * 0.12f);
    int puffs = 4 + static_cast<int>(rnd.next() * 3);
    for (int i = 0; i < puffs; ++i) {
        float t = (i + 0.5f) / puffs;
        float r = h * (0.2f + 0.18f * std::sin(t * kPi)) * rnd.range(0.85f, 1.1f);
        body = unite(body, circle({w * (0.14f + 0.72f * t), base - r * 0.7f}, r));
    }
    c.fill(body,
           linear({0, 0}, {0, static_cast<float>(h)}, withAlpha(pal::white, 0.95f), withAlpha(hex(0xd6ecff), 0.92f)));
    return c;
}

Canvas questionButton(bool pressed) {
    Canvas c = roundButton(70, pressed ? darker(pal::purple, 0.2f) : pal::purple);
    label(c, "?", {35, 33}, 40, 50, darker(pal::purple, 0.6f));
    return c;
}

Canvas closeButton(int size, bool pressed) {
    Color base = pressed ? darker(pal::red, 0.2f) : pal::red;
    Canvas c = roundButton(size, base);
    // The mark sits 2 pixels above the picture's middle, as on the 70-pixel buttons, whose marks
    // are at (35, 33).
    iconCross(c, {size / 2.0f, size / 2.0f - 2}, size * 0.3f, pal::white);
    return c;
}

Canvas exitBoard() {
    Canvas c(460, 300);
    board(c, 4, 24, 452, 270);
    ribbon(c, 100, 0, 260, 64, "EXIT", pal::red);
    // The question is written in white across the board's centre.
    Shape field = roundRect(36, 108, 388, 84, 18);
    // The grown copy is filled first, and the field then covers all but a 2-pixel dark rim.
    c.fill(grow(field, 2), solid(hex(0x0f2a55)));
    c.fill(field, linear({0, 108}, {0, 192}, hex(0x1d4a8c), hex(0x2c63b3)));
    return c;
}

Canvas blankButton(int w, int h, Color base) {
    Canvas c(w, h);
    const float lip = std::max(4.0f, h * 0.07f);
    const float bh = h - 6 - lip;
    Shape body = roundRect(3, 2, w - 6.0f, bh, bh * 0.42f);
    dropShadow(c, moved(body, 0, lip), 2, 3, 0.3f);
    c.fill(moved(body, 0, lip), solid(darker(base, 0.5f)));
    bevel(c, body, base, 3, 0.45f);
    return c;
}

Canvas settingsBoard() {
    // The dialog centre is the board centre; the game puts the sound box at
    // x + 115 and the music box at x - 45 from it, 72 across. One pill,
    // centred on the board, holds both, each box's word large under it.
    Canvas c(480, 320);
    board(c, 4, 20, 472, 296);
    ribbon(c, 90, 0, 260, 64, "SETTINGS", pal::blue);
    const float y = 160;
    const float boxHalf = 36;
    const float pillHalf = 190;
    c.fill(roundRect(240 - pillHalf, y - boxHalf - 12, 2 * pillHalf, 2 * boxHalf + 72, 24),
           solid(withAlpha(hex(0xe9c58a), 0.55f)));
    for (auto [box, word] : {std::pair{240.0f + 115, "SOUND"}, std::pair{240.0f - 45, "MUSIC"}}) {
        label(c, word, {box, y + boxHalf + 28}, 30, 140, pal::frameDark);
    }
    return c;
}

Canvas checkbox(bool on) {
    Canvas c(60, 60);
    Shape box = roundRect(4, 3, 52, 52, 12);
    dropShadow(c, box, 2, 2, 0.3f);
    bevel(c, box, on ? pal::green : hex(0xc9ced6), 3, 0.4f);
    // When on, the inner field is translucent so that the green shows through; when off, it is an
    // opaque near-white.
    c.fill(roundRect(12, 11, 36, 36, 8), solid(on ? withAlpha(pal::white, 0.25f) : hex(0xf3f5f8)));
    if (on) {
        iconTick(c, {30, 29}, 19, pal::white);
    }
    return c;
}

Canvas shopBoard() {
    Canvas c(640, 960);
    // The board is drawn on a canvas as large as the backgrounds, so positions here are screen
    // positions measured from the top left.
    board(c, 14, 96, 612, 850, pal::frame, hex(0xcfeaff));
    ribbon(c, 150, 100, 340, 96, "SHOP", pal::orange);
    // Wallet strip behind the coin and the gold figure (drawn by the game).
    c.fill(roundRect(400, 16, 226, 48, 24), solid(withAlpha(hex(0x1d3557), 0.45f)));
    return c;
}

// The game centres this picture at (500, 920) and starts the gold figure at
// x 440, growing right. The coin sits at the picture's right end (screen
// x 571..621), at the end of the wallet strip, so up to five digits
// (440..560) stand clear of it; the rest of the picture is empty.
Canvas walletCoin() {
    // The width decides where the coin lands, because the game places the picture by its centre.
    // The left edge is at 500 - 124 = 376, so a coin at x 220 appears at 596, and its radius of 25
    // gives the 571 to 621 above. Trimming the empty part would shift the coin.
    Canvas c(248, 56);
    iconCoin(c, {220, 28}, 25);
    return c;
}

Canvas shopRow() {
    Canvas c(560, 130);
    Shape row = roundRect(3, 3, 554, 122, 24);
    dropShadow(c, row, 3, 4, 0.3f);
    c.fill(row, solid(hex(0xb7792f)));
    // A negative growth shrinks the shape, leaving a 3-pixel brown edge from the fill before it.
    c.fill(grow(row, -3), linear({0, 0}, {0, 130}, hex(0xfff8ea), hex(0xf6deb0)));
    c.fill(roundRect(40, 10, 120, 108, 18), solid(hex(0xe8c48a)));
    c.fill(roundRect(44, 14, 112, 100, 15), linear({0, 14}, {0, 114}, hex(0xfffdf6), hex(0xf3e2c0)));
    // The price is the game's: gold (coin, "x" and the figure) or the store's mark.
    return c;
}

// Centred by the game 20 left of the row's centre; the gold figure follows it.
// The gold price reads as a price: a coin, then (drawn by the game) the number.
Canvas goldPriceTag() {
    Canvas c(60, 60);
    iconCoin(c, {30, 30}, 24);
    return c;
}

// Shown instead of the gold price when the gold does not cover it: the
// store sells the unit, at the store's own price.
Canvas storePriceTag() {
    Canvas c(150, 64);
    Shape tag = roundRect(3, 3, 144, 58, 20);
    c.fill(grow(tag, 2), solid(hex(0x8a4714)));
    c.fill(tag, linear({0, 3}, {0, 61}, hex(0x5a2a08), hex(0x8a4a18)));
    label(c, "STORE PRICE", {75, 24}, 20, 132, pal::frameDark, hex(0xffe36a));
    label(c, "for one", {75, 47}, 15, 100, pal::frameDark, hex(0xffe9b0));
    return c;
}

// Indexed by prop id, in the same order as the icons chosen by propIcon in GameArt.cpp.
const char* const kPropNames[4] = {"LIGHTNING", "HOURGLASS", "BOMB", "BOARD MOVE"};

Canvas shopProp(int id) {
    Canvas c(130, 120);
    // The 86-pixel picture starts at x 22, which centres it on x 65, and ends at y 88, above the
    // name.
    c.draw(propPicture(id, 86), 22, 2);
    label(c, kPropNames[id], {65, 104}, 17, 124, pal::frameDark);
    return c;
}

Canvas nextButton(bool pressed) {
    Color base = pressed ? darker(pal::green, 0.2f) : pal::green;
    Canvas c(160, 80);
    // The body is copied 6 pixels lower in a darker colour to form the visible lower edge. The
    // shadow comes from that lowered copy, so it falls below the edge and not across it.
    float lip = 6;
    Shape body = roundRect(3, 2, 154, 66, 28);
    dropShadow(c, moved(body, 0, lip), 2, 3, 0.3f);
    c.fill(moved(body, 0, lip), solid(darker(base, 0.5f)));
    bevel(c, body, base, 3, 0.45f);
    label(c, "NEXT", {66, 35}, 30, 90, darker(base, 0.6f));
    iconArrowRight(c, {130, 35}, 16, pal::white);
    return c;
}

Canvas logo() {
    Canvas c(480, 200);
    const char* word = "BLOCKRISE";
    // Each letter sits on a tilted block of its own colour.
    float step = 52;
    // Letter 4 is the middle one and stands at x 240; the first is at 32 and the last at 448.
    float x0 = 240 - step * 4;
    c.glow(roundRect(20, 60, 440, 110, 50), 24, withAlpha(pal::white, 0.6f));
    // The count must match the length of the word, and step and x0 are also set for nine letters.
    // Tiles are 54 wide but 52 apart, so each slightly overlaps the one before.
    for (int i = 0; i < 9; ++i) {
        // Height and tilt follow sines with different steps, so the row looks uneven but is the
        // same on each run. The shifts stay within 8 pixels and 0.12 radians, about 7 degrees. The
        // letter shares the tile's centre, but no tilt is passed to label.
        P centre{x0 + step * i, 112 + 8 * std::sin(i * 1.3f)};
        float tilt = 0.12f * std::sin(i * 2.1f + 0.5f);
        Shape b = rotated(roundRect(centre.x - 27, centre.y - 34, 54, 68, 11), centre, tilt);
        dropShadow(c, b, 5, 5, 0.35f);
        bevel(c, b, blockColor(i % 5), 3, 0.5f);
        label(c, std::string(1, word[i]), centre, 40, 44, darker(blockColor(i % 5), 0.6f));
    }
    iconStar(c, {x0 - 10, 48}, 17);
    iconStar(c, {x0 + step * 8 + 14, 52}, 14);
    iconStar(c, {240, 182}, 12);
    return c;
}

}  // namespace

void makeFrontAtlases(Output& out) {
    Atlas menu("mainmenu");
    menu.add("u_mm_play.png", button(300, 90, "PLAY", pal::green));
    menu.add("u_mm_shop.png", button(300, 90, "SHOP", pal::orange));
    menu.add("u_mm_exit.png", button(300, 90, "EXIT", pal::red));
    Canvas gear = roundButton(70, pal::blue);
    iconGear(gear, {35, 33}, 22, hex(0xeef6ff));
    menu.add("u_mm_set01.png", gear);
    menu.add("icon_help_0.png", questionButton(false));
    menu.add("icon_help_1.png", questionButton(true));
    menu.add("u_escboard.png", exitBoard());
    menu.add("u_mm_esc.png", button(160, 72, "YES", pal::green));
    menu.add("u_mm_cancle.png", button(160, 72, "NO", pal::red));
    menu.add("set_bg.png", settingsBoard());
    menu.add("set_checkbox01.png", checkbox(true));
    menu.add("set_checkbox02.png", checkbox(false));
    menu.add("set_close01.png", closeButton(60, false));
    menu.add("set_close02.png", closeButton(60, true));
    out.atlas(menu);

    Atlas com("com");
    com.add("com_bg_0.png", levelBackground());
    com.add("com_bg_1.png", menuBackground());
    const int sizes[5][2] = {{300, 150}, {220, 110}, {160, 84}, {260, 124}, {120, 64}};
    for (int i = 0; i < 5; ++i) {
        com.add("com_cloud_" + std::to_string(i) + ".png", cloud(sizes[i][0], sizes[i][1], 20 + i));
    }
    Canvas back = roundButton(70, pal::orange);
    iconArrowLeft(back, {35, 33}, 20, pal::white);
    com.add("com_back.png", back);
    // The desktop's store question and pages: a board and blank buttons, the
    // words drawn over them by the game (confirm green, cancel red).
    Canvas panel(560, 360);
    board(panel, 0, 0, 560, 360);
    com.add("com_panel.png", panel);
    com.add("com_btn_confirm.png", blankButton(200, 72, pal::green));
    com.add("com_btn_cancel.png", blankButton(200, 72, pal::red));
    out.atlas(com);

    Atlas shop("shop");
    shop.add("u_s_board.png", shopBoard());
    shop.add("u_s_prop_coins.png", walletCoin());
    shop.add("u_s_buy_listboard.png", shopRow());
    for (int i = 0; i < 4; ++i) {
        shop.add("u_s_prop_" + std::to_string(i) + ".png", shopProp(i));
    }
    shop.add("u_s_buybtn.png", button(150, 76, "BUY", pal::green));
    shop.add("u_s_price_gold.png", goldPriceTag());
    shop.add("u_s_price_store.png", storePriceTag());
    out.atlas(shop);

    Atlas help("help");
    help.add("help_btn_0.png", nextButton(true));
    help.add("help_btn_1.png", nextButton(false));
    out.atlas(help);
}

// These pictures go out one by one through out.image and belong to no atlas.
void makeFrontImages(Output& out) {
    out.image("logo.png", logo());

    Canvas about = roundButton(70, pal::skyDeep);
    label(about, "i", {35, 33}, 40, 40, darker(pal::skyDeep, 0.6f));
    out.image("u_about.png", about);

    Canvas more = roundButton(70, pal::pink);
    label(more, "MORE", {35, 33}, 20, 52, darker(pal::pink, 0.6f));
    out.image("u_mm_more.png", more);

    Canvas lucky = roundButton(90, pal::yellow);
    iconGift(lucky, {45, 40}, 28, pal::red, pal::yellow);
    label(lucky, "GIFT", {45, 66}, 16, 60, darker(pal::orange, 0.5f));
    out.image("gift_luckly.png", lucky);
    Canvas favour = roundButton(90, pal::pink);
    iconGift(favour, {45, 40}, 28, pal::purple, hex(0x7ff0ff));
    label(favour, "GIFT", {45, 66}, 16, 60, darker(pal::pink, 0.6f));
    out.image("gift_favorable.png", favour);

    // Offer board centred at (320, 480); the close button sits at (552, 645),
    // that is (492, 55) here.
    Canvas bg(520, 440);
    // The picture is 520 x 440, so its left edge is at 320 - 260 = 60 and 552 - 60 = 492. The
    // game's y counts upwards here: the top edge is at 480 + 220 = 700, and 700 - 645 = 55.
    board(bg, 6, 34, 490, 400);
    ribbon(bg, 110, 8, 280, 70, "GIFT PACK", pal::pink);
    out.image("gift_bg.png", bg);

    for (int kind = 0; kind < 2; ++kind) {
        Canvas tip(400, 220);
        tip.fill(roundRect(4, 4, 392, 212, 22), solid(withAlpha(hex(0xe9c58a), 0.5f)));
        label(tip, kind == 0 ? "LUCKY PACK" : "FAVOURABLE PACK", {200, 34}, 28, 370, pal::frameDark, hex(0xffe36a));
        // Kind 0 pairs props 0 and 1 with one of each; kind 1 pairs props 2 and 3 with ten of
        // each.
        int props[2] = {kind == 0 ? 0 : 2, kind == 0 ? 1 : 3};
        const char* counts[2] = {kind == 0 ? "x1" : "x10", kind == 0 ? "x1" : "x10"};
        for (int i = 0; i < 2; ++i) {
            // The prop centres are x 110 and 290, equally far from the plus sign at 200. The
            // pictures span y 64 to 160, so the sign at y 112 is level with their middle.
            float x = 110 + i * 180.0f;
            tip.draw(propPicture(props[i], 96), static_cast<int>(x - 48), 64);
            label(tip, counts[i], {x + 40, 176}, 34, 90, pal::frameDark);
        }
        label(tip, "+", {200, 112}, 44, 40, pal::frameDark);
        out.image("gift_img_tip" + std::to_string(kind) + ".png", tip);
    }
    out.image("gift_btn_get0.png", button(240, 84, "GET", pal::green));
    // The second GET picture differs from the first by its darker green alone.
    out.image("gift_btn_get1.png", button(240, 84, "GET", darker(pal::green, 0.25f)));
    out.image("gift_btn_close.png", closeButton(64, false));
}

}  // namespace art
