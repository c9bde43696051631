// The level map: its layout file, the slow-scrolling meadow, the road
// through the levels with its scenery, and the level buttons.
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Generator.h"
#include "Kit.h"

namespace art {

namespace {

// Size of the road picture in pixels. The height is also used to flip y, in readMapLayout and
// again in road, so both must use the same value.
constexpr int kMapW = 1361, kMapH = 1829;

float dist(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A thick stroke along many points, one capsule per segment.
Mask strokeMask(const std::vector<P>& path, float width) {
    // Pieces are merged by taking the larger coverage, not by adding. Neighbouring capsules
    // overlap at each joint, and a sum would make the soft edges there too strong. Parts outside
    // the map are dropped, and a path of fewer than two points gives an empty mask.
    Mask m(kMapW, kMapH);
    for (size_t i = 1; i < path.size(); ++i) {
        Mask piece = shapeMask(segment(path[i - 1], path[i], width));
        for (int y = 0; y < piece.h; ++y) {
            for (int x = 0; x < piece.w; ++x) {
                int mx = x + piece.ox, my = y + piece.oy;
                if (mx >= 0 && my >= 0 && mx < m.w && my < m.h) {
                    m.at(mx, my) = std::max(m.at(mx, my), piece.at(x, y));
                }
            }
        }
    }
    return m;
}

// The foot is the point on the ground and the tree grows upwards from it. The leaf colour and the
// fruit use the shared random sequence, and a tree with fruit takes more values than one without,
// so each tree affects the look of those drawn after it.
void tree(Canvas& c, P foot, float size, Random& rnd) {
    c.fill(ellipse({foot.x, foot.y + 2}, size * 0.7f, size * 0.2f), solid(withAlpha(hex(0x1f5a14), 0.35f)));
    c.fill(roundRect(foot.x - size * 0.1f, foot.y - size * 0.7f, size * 0.2f, size * 0.7f, size * 0.06f),
           solid(hex(0x8a5428)));
    Color leaf = mix(hex(0x3fae35), hex(0x6ccf3f), rnd.next());
    Shape crown = unite(circle({foot.x, foot.y - size * 1.05f}, size * 0.5f),
                        unite(circle({foot.x - size * 0.35f, foot.y - size * 0.75f}, size * 0.36f),
                              circle({foot.x + size * 0.35f, foot.y - size * 0.75f}, size * 0.36f)));
    c.fill(grow(crown, 2), solid(darker(leaf, 0.45f)));
    c.fill(crown, radial({foot.x - size * 0.2f, foot.y - size * 1.25f}, size * 1.1f, lighter(leaf, 0.35f), leaf));
    if (rnd.next() < 0.4f) {
        for (int i = 0; i < 3; ++i) {
            c.fill(
                circle({foot.x + rnd.range(-0.4f, 0.4f) * size, foot.y - size * rnd.range(0.7f, 1.2f)}, size * 0.07f),
                solid(hex(0xf24b4b)));
        }
    }
}

void bush(Canvas& c, P foot, float size) {
    Shape b = unite(circle({foot.x - size * 0.35f, foot.y - size * 0.3f}, size * 0.35f),
                    unite(circle({foot.x + size * 0.3f, foot.y - size * 0.3f}, size * 0.38f),
                          circle({foot.x, foot.y - size * 0.5f}, size * 0.42f)));
    // Cuts the bush flat at the foot. Without it the right circle would reach 0.08 of the size
    // below the ground line.
    b = intersect(b, roundRect(foot.x - size, foot.y - size * 1.2f, size * 2, size * 1.2f, 0));
    c.fill(grow(b, 2), solid(hex(0x2a7a20)));
    c.fill(b, linear({0, foot.y - size}, {0, foot.y}, hex(0x7ad84a), hex(0x3e9e2a)));
}

// Here p is the middle of the rock, while tree and bush take the point on the ground.
void rock(Canvas& c, P p, float size) {
    Shape r = ellipse(p, size, size * 0.7f);
    c.fill(grow(r, 1.5f), solid(hex(0x5d6670)));
    c.fill(r, linear({0, p.y - size}, {0, p.y + size}, hex(0xd7dde3), hex(0x8e99a4)));
}

void flower(Canvas& c, P p, Color petal) {
    for (int i = 0; i < 5; ++i) {
        float a = i * 2 * kPi / 5;
        c.fill(circle({p.x + 4 * std::cos(a), p.y + 4 * std::sin(a)}, 3), solid(petal));
    }
    // Painted last to cover the place where the five petals meet around the centre.
    c.fill(circle(p, 2.5f), solid(hex(0xffb000)));
}

Canvas meadow() {
    Canvas c(1000, 1024);
    c.fill(roundRect(0, 0, 1000, 1024, 0), linear({0, 0}, {0, 1024}, hex(0x8fdc62), hex(0x5cbf40)));
    // One sequence feeds the patches, tufts and flowers in turn. Changing a count or adding a draw
    // in one loop moves everything that is placed later. The values inside braces are drawn from
    // left to right, so x comes before y.
    Random rnd(17);
    for (int i = 0; i < 26; ++i) {
        P p{rnd.range(0, 1000), rnd.range(0, 1024)};
        float r = rnd.range(60, 150);
        Color patch = rnd.next() < 0.5f ? withAlpha(hex(0xb4ec7a), 0.35f) : withAlpha(hex(0x3e9e2a), 0.25f);
        c.glow(ellipse(p, r, r * 0.6f), 30, patch);
    }
    for (int i = 0; i < 420; ++i) {
        P p{rnd.range(0, 1000), rnd.range(0, 1024)};
        Shape tuft = polygon({{p.x - 5, p.y},
                              {p.x - 2, p.y - 10},
                              {p.x, p.y - 3},
                              {p.x + 3, p.y - 12},
                              {p.x + 4, p.y - 2},
                              {p.x + 7, p.y - 8},
                              {p.x + 6, p.y}});
        c.fill(tuft, solid(withAlpha(hex(0x3a9a28), 0.55f)));
    }
    const Color petals[4] = {pal::white, pal::yellow, pal::pink, hex(0xa6d8ff)};
    for (int i = 0; i < 160; ++i) {
        flower(c, {rnd.range(0, 1000), rnd.range(0, 1024)}, petals[i % 4]);
    }
    return c;
}

Canvas road(const std::vector<P>& levels) {
    Canvas c(kMapW, kMapH);
    std::vector<P> points;
    for (P p : levels) {
        // Levels are stored with y growing upwards, so y is flipped here for the canvas. A layout
        // y of 100 is held as 1729 and becomes 100 again.
        points.push_back({p.x, kMapH - p.y});
    }
    std::vector<P> path = smoothPath(points, 14);
    // From bottom to top: a soft shadow 5 pixels lower, the wide brown stroke, then the narrower
    // sand stroke that leaves the brown visible as a border.
    c.fill(blurred(shiftedMask(strokeMask(path, 58), 0, 5), 5), solid({0, 0, 0, 0.2f}));
    c.fill(strokeMask(path, 56), solid(hex(0xa8743a)));
    c.fill(strokeMask(path, 46), solid(hex(0xf5d9a0)));
    // Dashes down the middle.
    float run = 0;
    // Collects path points for the current dash. The distance walked is divided into stretches of
    // 22: at 10 the number is 0 and the point is kept, at 30 it is 1 and the collected dash is
    // painted, at 50 it is 2 and a new dash begins. A dash with a single point has no length and
    // is dropped.
    std::vector<P> dash;
    for (size_t i = 1; i < path.size(); ++i) {
        run += dist(path[i - 1], path[i]);
        if (static_cast<int>(run / 22) % 2 == 0) {
            dash.push_back(path[i]);
        } else if (dash.size() > 1) {
            c.fill(polyline(dash, 5), solid(withAlpha(pal::white, 0.75f)));
            dash.clear();
        } else {
            dash.clear();
        }
    }
    // Scenery in the free space between the rows of the road.
    Random rnd(23);
    // Accepted spots, which clear reads by reference, so each new item also keeps 44 pixels away
    // from all earlier ones.
    std::vector<P> placed;
    auto clear = [&](P p, float room) {
        // Testing every second path point is enough for a rough distance and halves the work.
        for (size_t i = 0; i < path.size(); i += 2) {
            if (dist(p, path[i]) < room) {
                return false;
            }
        }
        for (P q : placed) {
            if (dist(p, q) < 44) {
                return false;
            }
        }
        return true;
    };
    struct Item {
        P at;
        int kind;
        float size;
    };
    std::vector<Item> items;
    // The limit on tries ends the loop even when the free space runs out before 170 items are
    // placed.
    for (int tries = 0; tries < 3000 && items.size() < 170; ++tries) {
        P p{rnd.range(30, kMapW - 30.0f), rnd.range(60, kMapH - 20.0f)};
        // Kinds 0 to 4 are trees, 5 to 7 bushes and the rest rocks. Trees are larger and need 62
        // pixels to the road instead of 44. Kind and size are drawn before the test, so a rejected
        // spot uses up its random values too.
        int kind = static_cast<int>(rnd.next() * 10);
        float size = kind < 5 ? rnd.range(34, 50) : rnd.range(14, 24);
        if (!clear(p, kind < 5 ? 62 : 44)) {
            continue;
        }
        placed.push_back(p);
        items.push_back({p, kind, size});
    }
    // Items lower on the picture are painted later and overlap those behind them. Trees draw their
    // random values in this order, so a change in sorting also changes their colours.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at.y < b.at.y; });
    for (const Item& it : items) {
        if (it.kind < 5) {
            tree(c, it.at, it.size, rnd);
        } else if (it.kind < 8) {
            bush(c, it.at, it.size);
        } else {
            rock(c, it.at, it.size * 0.6f);
        }
    }
    // A flag at the start and a trophy star at the end of the road.
    P start = points.front();
    c.fill(roundRect(start.x - 70, start.y - 70, 5, 62, 2), solid(hex(0x6e3a12)));
    c.fill(polygon({{start.x - 65, start.y - 70}, {start.x - 25, start.y - 58}, {start.x - 65, start.y - 46}}),
           solid(pal::red));
    P end = points.back();
    iconStar(c, {end.x + 10, end.y - 70}, 30);
    return c;
}

Canvas levelButton(Color base, bool locked) {
    Canvas c(72, 72);
    P centre{36, 35};
    dropShadow(c, circle({36, 38}, 32), 2, 3, 0.4f);
    // The white disc of radius 33 lies under a bevelled one of 29, which leaves a white ring 4
    // pixels wide. The shadow is cast from a circle 3 pixels lower.
    c.fill(circle(centre, 33), solid(pal::white));
    bevel(c, circle(centre, 29), base, 3, 0.5f);
    c.fill(ring(centre, 22, 2), solid(withAlpha(pal::white, 0.35f)));
    if (locked) {
        // A small lock at the lower right leaves the middle to the dimmed level number.
        c.fill(circle({55, 55}, 13), solid(withAlpha(hex(0x1c2026), 0.85f)));
        iconLock(c, {55, 54}, 10);
    }
    return c;
}

}  // namespace

std::vector<P> readMapLayout(const std::string& xmlPath) {
    std::vector<P> levels;
    TiXmlDocument doc;
    // A file that cannot be loaded or has no root element is reported on stderr and yields an
    // empty list, so the caller must check for that before drawing the road.
    if (!doc.LoadFile(xmlPath.c_str(), TIXML_ENCODING_UTF8) || !doc.RootElement()) {
        std::fprintf(stderr, "assetgen: cannot read the map layout %s\n", xmlPath.c_str());
        return levels;
    }
    // Each child element of the root counts as a level whatever its name, and the order in the
    // file is the order along the road. A missing attribute leaves its 0 in place, so an element
    // without x and y lands at (0, 1829).
    for (TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        int x = 0, y = 0;
        e->QueryIntAttribute("x", &x);
        e->QueryIntAttribute("y", &y);
        levels.push_back({static_cast<float>(x), static_cast<float>(kMapH - y)});
    }
    return levels;
}

// Only the road picture depends on the levels, and it needs at least one of them. The buttons
// differ in base colour alone, except the black one, which also carries the lock.
void makeMapImages(Output& out, const std::vector<P>& levels) {
    out.image("u_map_bg.png", meadow());
    out.image("u_map_rode.png", road(levels));
    out.image("u_map_blue.png", levelButton(pal::blue, false));
    out.image("u_map_gray.png", levelButton(hex(0x8c9aab), false));
    out.image("u_map_orange.png", levelButton(pal::orange, false));
    out.image("u_map_purple.png", levelButton(pal::purple, false));
    out.image("u_map_black.png", levelButton(hex(0x3a3f47), true));
}

}  // namespace art
