// The help screens: a background and six 640 x 960 pages with words and
// small diagrams. A page as tall as the screen stands in the same place
// whether it hangs from the top edge (the first) or stands on the bottom edge
// (the others). The NEXT button (at (540, 480) on screen) shows through a
// notch cut out of each page's right side, and nothing on a page reaches
// into the notch.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Generator.h"
#include "Kit.h"

namespace art {

namespace {

// The page is drawn at full screen size, 640 x 960. The notch starts at x 446 and reaches 56 above
// and below its centre, so a centre of 480 cuts out y 424 to 536.
constexpr int kPageW = 640, kPageH = 960;
constexpr float kNotchLeft = 446, kNotchHalf = 56;

// A page is filled from top to bottom: the constructor draws the card and title, then each text()
// or diagram() call draws at y_ and moves y_ down past what it drew. The order of the calls is
// therefore the order on the page, and something already placed cannot be moved.
class Page {
public:
    // notchY: the NEXT button's centre in page pixels.
    Page(float notchY, const std::string& title, int number) : c_(kPageW, kPageH), notchY_(notchY) {
        // 260 wide from x 446 ends at 706, past the card's edge at 628, so the rounded right
        // corners fall outside and the notch is open to the right.
        Shape notch = roundRect(kNotchLeft, notchY - kNotchHalf, 260, 2 * kNotchHalf, 34);
        const float h = static_cast<float>(kPageH);
        Shape card = subtract(roundRect(12, 12, 616, h - 24, 28), notch);
        dropShadow(c_, card, 6, 8, 0.35f);
        c_.fill(card, solid(darker(pal::frame, 0.5f)));
        c_.fill(grow(card, -3), linear({0, 12}, {0, h - 12}, lighter(pal::frame, 0.3f), darker(pal::frame, 0.1f)));
        // Growing the notch by 16 before cutting it from the panel leaves a strip of frame round
        // the notch, like the one round the panel's outer edge.
        Shape panel = subtract(roundRect(28, 28, 584, h - 56, 18), grow(notch, 16));
        c_.fill(grow(panel, 3), solid(darker(pal::frame, 0.38f)));
        c_.fill(panel, linear({0, 28}, {0, h - 28}, lighter(pal::cream, 0.4f), pal::cream));
        ribbon(c_, 120, 36, 400, 78, title, pal::blue);
        // The total is written out here, so adding or removing a page means changing this 6 as
        // well as the numbers passed in.
        label(c_, std::to_string(number) + "/6", {566, 60}, 22, 60, pal::frameDark, hex(0xffe36a));
        // The ribbon's box ends at 36 + 78 = 114, which leaves 18 clear above the first line.
        y_ = 132;
    }

    // Word-wrapped lines; lines beside the notch are kept short.
    void text(const std::string& words, int size = 25, Color color = pal::ink, bool strong = false) {
        // Reading with >> splits at any run of white space, so line breaks or double spaces in the
        // words have no effect on the layout.
        TextStyle style = strong ? bold(size) : regular(size);
        std::istringstream in(words);
        std::string word, line;
        float lineH = size * 1.35f;
        // Draws the pending line and moves y_ down one line height. With nothing pending it does
        // nothing, so an overlong first word leaves no blank line above it.
        auto flush = [&] {
            if (!line.empty()) {
                drawLeft(style, line, 48, y_ + lineH / 2, color);
                y_ += lineH;
                line.clear();
            }
        };
        while (in >> word) {
            std::string candidate = line.empty() ? word : line + " " + word;
            // The width is asked for at the current y_, so the limit can change from one line to
            // the next as the paragraph runs past the notch. A single word wider than the limit is
            // not broken: it gets a line of its own and overruns.
            if (textWidth(style, candidate) > maxWidth(y_, lineH)) {
                flush();
                candidate = word;
            }
            line = candidate;
        }
        // The loop draws a line when the next word does not fit, so the last line is still pending
        // here and would be lost without this call.
        flush();
        // Gap after the paragraph, in proportion to its type: 10 pixels at size 25.
        y_ += size * 0.4f;
        warnIfPast();
    }

    // Space for a diagram drawn by the caller into (x, y, width, height). A
    // diagram that does not keep within the width it is given goes below the
    // notch rather than beside it.
    void diagram(float height, const std::function<void(Canvas&, float x, float y, float w)>& draw,
                 bool keepsToWidth = false) {
        // Must come before the width is worked out below. The new top is 82 under the notch's
        // centre and besideNotch() stops at 76, so a diagram that was moved gets the full 544.
        // With the notch at 480 it starts at 562.
        if (!keepsToWidth && besideNotch(y_, height)) y_ = notchY_ + kNotchHalf + 26;
        draw(c_, 48, y_, maxWidth(y_, height));
        // The height passed in is what gets reserved, whatever draw really covers, so a callback
        // that draws lower runs into the next item.
        y_ += height + 14;
        warnIfPast();
    }

    // The reference points into the page, so use it while the page is alive.
    const Canvas& result() const { return c_; }

private:
    // The limit is y 920, a little above the panel's bottom at 932. y_ already includes the gap
    // after the last item. This is a message and not an error: the page is still written.
    void warnIfPast() const {
        if (y_ > kPageH - 40)
            std::fprintf(stderr, "assetgen: a help page runs %.0f past its panel\n", y_ - (kPageH - 40));
    }
    bool besideNotch(float top, float height) const {
        return top < notchY_ + kNotchHalf + 20 && top + height > notchY_ - kNotchHalf - 20;
    }
    // Content starts at x 48. Beside the notch 386 wide ends at 434, 12 short of it; elsewhere 544
    // ends at 592, 20 inside the panel's edge.
    float maxWidth(float top, float height) const { return besideNotch(top, height) ? kNotchLeft - 60 : 544; }

    void drawLeft(const TextStyle& style, const std::string& s, float x, float yCentre, Color color) {
        // The whole line box keeps one baseline for every line.
        Mask m = lineMask(style, s);
        m.ox = static_cast<int>(x);
        m.oy = static_cast<int>(std::lround(yCentre - m.h / 2.0f));
        c_.fill(m, solid(color));
    }

    Canvas c_;
    float notchY_;
    // Top of the next item in page pixels.
    float y_ = 0;
};

// A small board of cells: '.' empty, digits 0..4 block colours, '*' marked.
void miniBoard(Canvas& c, float x, float y, float cell, const std::vector<std::string>& rows) {
    // The width comes from the first row, so there must be at least one row and they should be
    // equally long. x and y are the corner of the cells; the backing reaches 6 further out on each
    // side, which callers must leave room for.
    float w = rows[0].size() * cell, h = rows.size() * cell;
    c.fill(roundRect(x - 6, y - 6, w + 12, h + 12, 10), solid(hex(0x2a62c0)));
    c.fill(roundRect(x - 3, y - 3, w + 6, h + 6, 8), solid(hex(0x4a8ee8)));
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t col = 0; col < rows[r].size(); ++col) {
            char ch = rows[r][col];
            float bx = x + col * cell, by = y + r * cell;
            if (ch == '.') {
                continue;
            }
            if (ch == '*') {
                // A marked cell loses its own colour: it gets block colour 1, a white wash and a 3
                // pixel yellow edge, drawn in that order so the edge stays on top.
                block(c, bx, by, cell, blockColor(1));
                c.fill(roundRect(bx + 1, by + 1, cell - 2, cell - 2, cell * 0.15f),
                       solid(withAlpha(pal::white, 0.35f)));
                c.fill(subtract(roundRect(bx, by, cell, cell, cell * 0.15f),
                                roundRect(bx + 3, by + 3, cell - 6, cell - 6, cell * 0.12f)),
                       solid(hex(0xfff27a)));
            } else {
                block(c, bx, by, cell, blockColor(ch - '0'));
            }
        }
    }
}

// The tip is where the finger touches; the hand hangs below it to about 1.45 s. At s = 44 that is
// some 64 pixels down.
void finger(Canvas& c, P tip, float s) {
    Shape f = unite(roundRect(tip.x - s * 0.22f, tip.y - s * 0.1f, s * 0.44f, s * 1.1f, s * 0.22f),
                    roundRect(tip.x - s * 0.32f, tip.y + s * 0.55f, s * 0.9f, s * 0.9f, s * 0.3f));
    dropShadow(c, f, 3, 3, 0.3f);
    c.fill(grow(f, 2), solid(hex(0x8a5a3a)));
    c.fill(f, linear({tip.x, tip.y}, {tip.x + s, tip.y + s}, hex(0xffe0c8), hex(0xf6b88e)));
}

// The point of the head lands exactly on to. The shaft stops 14 short, where the head's base is 24
// across, so the two points should be well over 14 apart. From (190, 65) to (250, 65) the base is
// at x 236, from y 53 to 77.
void arrow(Canvas& c, P from, P to, Color color) {
    float a = std::atan2(to.y - from.y, to.x - from.x);
    P head{to.x - 14 * std::cos(a), to.y - 14 * std::sin(a)};
    c.fill(segment(from, head, 8), solid(color));
    c.fill(polygon({to,
                    {head.x + 12 * std::cos(a + kPi / 2), head.y + 12 * std::sin(a + kPi / 2)},
                    {head.x + 12 * std::cos(a - kPi / 2), head.y + 12 * std::sin(a - kPi / 2)}}),
           solid(color));
}

// One picture on the left, words on its right.
void iconRow(Page& page, const std::function<void(Canvas&, P, float)>& icon, const std::string& name,
             const std::string& words) {
    // Capturing by reference is fine because diagram() calls the function before it returns. The
    // row takes its width from w, so it may stand beside the notch, hence the true at the end.
    page.diagram(
        84,
        [&](Canvas& c, float x, float y, float w) {
            c.fill(roundRect(x, y, w, 84, 18), solid(withAlpha(hex(0xe9c58a), 0.45f)));
            icon(c, {x + 46, y + 42}, 32);
            TextStyle head = bold(24);
            Mask m = textMask(head, name, false);
            m.ox = static_cast<int>(x + 96);
            m.oy = static_cast<int>(y + 14);
            c.fill(m, solid(pal::frameDark));
            // The words start 96 in and keep 14 free on the right: 276 to fit into beside the
            // notch, 434 elsewhere. The name above is not fitted, so it has to be short.
            TextStyle body = fitted(regular(21), words, static_cast<int>(w - 110));
            Mask t = textMask(body, words, false);
            t.ox = static_cast<int>(x + 96);
            t.oy = static_cast<int>(y + 50);
            c.fill(t, solid(pal::ink));
        },
        true);
}

Canvas helpBackground() {
    Canvas c(640, 960);
    c.fill(roundRect(0, 0, 640, 960, 0), linear({0, 0}, {0, 960}, hex(0x3d8be0), hex(0x8fd4ff)));
    Random rnd(9);
    for (int i = 0; i < 40; ++i) {
        Canvas b(30, 30);
        // 40 blocks over five colours gives eight of each. Blocks near the right or bottom limit
        // hang over the picture's edge.
        block(b, 0, 0, 30, blockColor(i % 5));
        c.draw(b, static_cast<int>(rnd.range(0, 620)), static_cast<int>(rnd.range(0, 940)), 0.22f);
    }
    return c;
}

}  // namespace

void makeHelpPages(Output& out) {
    out.image("help_bg.png", helpBackground());
    // Page 1 hangs from the top edge, the others stand on the bottom edge:
    // on a page as tall as the screen the notch is at the same place.
    const float notch1 = 480, notchRest = kPageH - 480;

    // Here and below, finish a page's text and diagrams before passing result() to out.image().
    Page goal(notch1, "HOW TO PLAY", 1);
    goal.text("Match the TARGET SHAPE shown at the top of the screen.", 26, pal::ink, true);
    // The board's backing ends at x + 412, wider than the 386 beside the notch, so this diagram
    // leaves keepsToWidth false.
    goal.diagram(150, [](Canvas& c, float x, float y, float) {
        c.fill(roundRect(x, y + 10, 170, 110, 16), solid(hex(0x1d4a8c)));
        for (P p : {P{0, 0}, P{1, 0}, P{2, 0}, P{1, 1}}) {
            block(c, x + 34 + p.x * 34, y + 30 + p.y * 34, 34, hex(0x2fd8c4));
        }
        label(c, "TARGET", {x + 85, y + 136}, 20, 160, pal::frameDark, hex(0xffe36a));
        arrow(c, {x + 190, y + 65}, {x + 250, y + 65}, pal::frame);
        // The marked cells repeat the target on the left: three in a row with one under the
        // middle. Change both together.
        miniBoard(c, x + 270, y + 4, 34, {"0.13", "2***", "41*3", "0241"});
    });
    goal.text("Any four blocks in that shape count: colours do not matter!");
    goal.text("The shape may be turned any way round.");
    goal.diagram(130, [](Canvas& c, float x, float y, float) {
        // The same four-block shape in its four quarter turns, in cells from each turn's own
        // corner. At 140 apart the last one ends at x + 494, so it needs the full width.
        const std::vector<std::vector<P>> turns = {{{0, 0}, {1, 0}, {2, 0}, {1, 1}},
                                                   {{1, 0}, {0, 1}, {1, 1}, {2, 1}},
                                                   {{0, 0}, {0, 1}, {1, 1}, {0, 2}},
                                                   {{1, 0}, {0, 1}, {1, 1}, {1, 2}}};
        for (size_t i = 0; i < turns.size(); ++i) {
            for (P p : turns[i]) {
                block(c, x + 10 + i * 140 + p.x * 32, y + 10 + p.y * 32, 32, blockColor(static_cast<int>(i)));
            }
        }
    });
    out.image("help_1.png", goal.result());

    Page touch(notchRest, "TOUCH AND LIFT", 2);
    touch.text("Put a finger on a block. If it and three neighbours make the shape, they light up.");
    touch.diagram(170, [](Canvas& c, float x, float y, float) {
        miniBoard(c, x + 20, y + 6, 36, {"31.0", "***2", "4*13", "2014"});
        // The tip lies in the third cell of the second row, one of the marked ones.
        finger(c, {x + 110, y + 70}, 44);
        arrow(c, {x + 200, y + 80}, {x + 250, y + 80}, pal::frame);
        // The same board with the marked cells emptied. No row is left wholly empty, so nothing
        // drops yet; that is the next diagram's subject.
        miniBoard(c, x + 270, y + 6, 36, {"31.0", "...2", "4.13", "2014"});
    });
    touch.text("Lift the finger to destroy them for 20 points!", 25, pal::ink, true);
    touch.diagram(
        70,
        [](Canvas& c, float x, float y, float) {
            label(c, "+20", {x + 80, y + 34}, 54, 160, hex(0x7a1800), hex(0xffb020));
            iconStar(c, {x + 190, y + 32}, 26);
        },
        true);
    touch.text("A row that becomes empty closes up: everything above drops down one row.");
    touch.diagram(150, [](Canvas& c, float x, float y, float) {
        miniBoard(c, x + 20, y + 6, 34, {"1..3", "....", "2401"});
        arrow(c, {x + 180, y + 60}, {x + 240, y + 60}, pal::frame);
        // Starting 34 lower, one cell, puts the bottoms of both boards at y + 108, so the upper
        // row is seen to have dropped by one.
        miniBoard(c, x + 260, y + 40, 34, {"1..3", "2401"});
    });
    out.image("help_2.png", touch.result());

    Page rise(notchRest, "THE RISING BOARD", 3);
    rise.text("The board keeps rising. New rows enter at the bottom all the time.");
    rise.diagram(
        300,
        [](Canvas& c, float x, float y, float) {
            c.fill(segment({x + 10, y + 30}, {x + 260, y + 30}, 5), solid(pal::red));
            // The label may reach x + 370, the furthest right in this diagram and still within
            // 386, which is why it may stand beside the notch.
            label(c, "TOP LINE", {x + 300, y + 30}, 22, 140, hex(0x7a1800), hex(0xffb0a0));
            miniBoard(c, x + 40, y + 70, 40, {"1.2..", "30.41", "20134", "41023", "03241"});
            for (float ax : {x + 270.0f, x + 330.0f}) {
                arrow(c, {ax, y + 250}, {ax, y + 110}, pal::green);
            }
        },
        true);
    rise.text("When a block of the top row passes the top line, the level is over. Keep the board low!", 25, pal::ink,
              true);
    rise.text("Destroy shapes near the top first to make room.");
    out.image("help_3.png", rise.result());

    Page goals(notchRest, "LEVEL GOALS", 4);
    goals.text("Each level has one goal. The ready board tells you which:");
    iconRow(
        goals, [](Canvas& c, P p, float r) { iconClock(c, p, r); }, "SURVIVE", "Keep going until the time is up.");
    iconRow(
        goals, [](Canvas& c, P p, float r) { iconStar(c, p, r); }, "SCORE", "Reach the target score.");
    iconRow(
        goals,
        [](Canvas& c, P p, float r) {
            // Two icons share the place of one: both are shrunk and shifted apart, and the star is
            // drawn second so that it overlaps the clock.
            iconClock(c, {p.x - 8, p.y + 4}, r * 0.8f);
            iconStar(c, {p.x + 14, p.y - 10}, r * 0.55f);
        },
        "RACE", "Reach the score before the clock runs out.");
    goals.text("The clock and the score are shown on the top bar:");
    goals.diagram(90, [](Canvas& c, float x, float y, float) {
        // A small copy of the game's top bar with the colours repeated by hand, so a change in
        // topBar() does not show here. It is 440 wide and so must not stand beside the notch.
        Shape bar = roundRect(x, y, 440, 84, 22);
        c.fill(bar, solid(hex(0x173d7a)));
        c.fill(grow(bar, -3), linear({0, y}, {0, y + 84}, hex(0x4a8ee8), hex(0x2a62c0)));
        iconClock(c, {x + 50, y + 42}, 26);
        label(c, "1:15", {x + 130, y + 42}, 36, 110, hex(0x0f2a55));
        iconStar(c, {x + 250, y + 42}, 26);
        label(c, "240", {x + 330, y + 42}, 36, 110, hex(0x0f2a55));
    });
    out.image("help_4.png", goals.result());

    Page props(notchRest, "PROPS", 5);
    props.text("Tap a prop at the bottom, then touch a block.");
    // The rows follow the order of the ids in propIcon(), but call the icon functions directly; a
    // change to that switch has to be repeated here.
    iconRow(
        props, [](Canvas& c, P p, float r) { iconLightning(c, p, r); }, "LIGHTNING", "Clears the row you touch.");
    iconRow(
        props, [](Canvas& c, P p, float r) { iconHourglass(c, p, r); }, "HOURGLASS", "Adds 10 seconds.");
    iconRow(
        props, [](Canvas& c, P p, float r) { iconBomb(c, p, r); }, "BOMB", "Clears the 3 x 3 blocks around.");
    iconRow(
        props, [](Canvas& c, P p, float r) { iconBoardMove(c, p, r); }, "BOARD MOVE", "Drops blocks into the gaps.");
    props.text("Tap an armed prop again to put it away. Get more in the SHOP.");
    out.image("help_5.png", props.result());

    Page items(notchRest, "ITEMS", 6);
    items.text("Some blocks carry items. Destroy the block to collect them:");
    iconRow(
        items, [](Canvas& c, P p, float r) { iconLightning(c, p, r); }, "+1 LIGHTNING", "Flies to your props.");
    iconRow(
        items, [](Canvas& c, P p, float r) { iconBomb(c, p, r); }, "+1 BOMB", "Flies to your props.");
    iconRow(
        items, [](Canvas& c, P p, float r) { iconHourglass(c, p, r); }, "+1 HOURGLASS", "Flies to your props.");
    iconRow(
        items,
        [](Canvas& c, P p, float r) {
            iconStar(c, {p.x - 10, p.y}, r * 0.6f);
            iconGem(c, {p.x + 14, p.y + 4}, r * 0.55f);
        },
        "STARS AND GEMS", "Just for sparkle.");
    items.text("Have fun!", 34, pal::frameDark, true);
    out.image("help_6.png", items.result());
}

}  // namespace art
