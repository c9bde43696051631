// Shapes: the target shapes, written once, in kind order. Each kind has its
// cells as its picture shows them, and its match table: for each
// orientation the board accepts, four entries, one for each cell of the
// shape the touched block can be, each listing the other three cells as
// (dx, dy) from the touched one (dx to the right, dy up), in the order the
// group is taken. Also how often each kind is drawn at each level.
// Plain data, no engine: read by the board, the autoplay and the art
// generator. Every table sized by the number of kinds is checked to have
// that size when it compiles.
#pragma once

#include <cstddef>
#include <iterator>

// The target shape kind; the number names its picture "g_els_<kind>.png".
enum ELSTYPE : int {
    kShapeStraight = 0,
    kShapeSquare = 1,
    kShapeZ = 2,
    kShapeS = 3,
    kShapeJ = 4,
    kShapeL = 5,
    kShapeT = 6
};
inline constexpr int kShapeKinds = kShapeT + 1;

constexpr bool isShapeKind(int kind) { return kind >= 0 && kind < kShapeKinds; }

struct Shape {
    // A cell of the picture: column from the left, row from the top.
    struct PictureCell {
        int column;
        int row;
    };
    static constexpr int kMostOrientations = 4;
    static constexpr int kEntries = 4;

    const char* name;
    PictureCell picture[4];
    int orientations;
    // [orientation][entry]: dx1, dy1, dx2, dy2, dx3, dy3; past `orientations` unused.
    int match[kMostOrientations][kEntries][6];
};

inline constexpr Shape kShapes[] = {
    {"straight",
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
     2,
     {{{-3, 0, -2, 0, -1, 0}, {-2, 0, -1, 0, 1, 0}, {-1, 0, 1, 0, 2, 0}, {1, 0, 2, 0, 3, 0}},
      {{0, 3, 0, 2, 0, 1}, {0, 2, 0, 1, 0, -1}, {0, 1, 0, -1, 0, -2}, {0, -1, 0, -2, 0, -3}}}},
    {"square",
     {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
     1,
     {{{-1, 0, -1, 1, 0, 1}, {0, 1, 1, 1, 1, 0}, {1, 0, 1, -1, 0, -1}, {0, -1, -1, -1, -1, 0}}}},
    // Z: the upper pair to the left.
    {"Z",
     {{0, 0}, {1, 0}, {1, 1}, {2, 1}},
     2,
     {{{-1, 0, -1, 1, -2, 1}, {-1, 1, 0, 1, 1, 0}, {-1, 0, 0, -1, 1, -1}, {1, 0, 1, -1, 2, -1}},
      {{0, 1, 1, 1, 1, 2}, {0, -1, 1, 0, 1, 1}, {-1, -1, -1, 0, 0, 1}, {-1, -2, -1, -1, 0, -1}}}},
    // S: the upper pair to the right.
    {"S",
     {{1, 0}, {2, 0}, {0, 1}, {1, 1}},
     2,
     {{{1, 0, 1, 1, 2, 1}, {-1, 0, 0, 1, 1, 1}, {-1, -1, 0, -1, 1, 0}, {-2, -1, -1, -1, -1, 0}},
      {{0, 1, -1, 1, -1, 2}, {0, 1, 1, 0, 1, -1}, {0, -1, -1, 0, -1, 1}, {0, -1, 1, -1, 1, -2}}}},
    {"J",
     {{0, 0}, {0, 1}, {1, 1}, {2, 1}},
     4,
     {{{0, 1, -1, 1, -2, 1}, {0, -1, -1, 0, -2, 0}, {-1, 0, 1, 0, 1, -1}, {1, 0, 2, 0, 2, -1}},
      {{-1, 0, -2, 0, -2, 1}, {1, 0, -1, 0, -1, 1}, {0, 1, 1, 0, 2, 0}, {0, -1, 1, -1, 2, -1}},
      {{1, 2, 0, 1, 0, 2}, {1, 1, 0, 1, 0, -1}, {1, 0, 0, -1, 0, -2}, {-1, 0, -1, -1, -1, -2}},
      {{1, 0, 1, 1, 1, 2}, {-1, 0, 0, 1, 0, 2}, {-1, -1, 0, -1, 0, 1}, {0, -1, 0, -2, -1, -2}}}},
    {"L",
     {{2, 0}, {0, 1}, {1, 1}, {2, 1}},
     4,
     {{{0, 1, 1, 1, 2, 1}, {0, -1, 1, 0, 2, 0}, {-1, -1, -1, 0, 1, 0}, {-2, -1, -2, 0, -1, 0}},
      {{1, 0, 2, 0, 2, 1}, {-1, 0, 1, 0, 1, 1}, {-2, 0, -1, 0, 0, 1}, {-2, -1, -1, -1, 0, -1}},
      {{-1, 0, -1, 1, -1, 2}, {0, 1, 0, 2, 1, 0}, {0, -1, 0, 1, 1, -1}, {0, -1, 0, -2, 1, -2}},
      {{-1, 2, 0, 1, 0, 2}, {-1, 1, 0, 1, 0, -1}, {-1, 0, 0, -1, 0, -2}, {1, 0, 1, -1, 1, -2}}}},
    {"T",
     {{0, 0}, {1, 0}, {2, 0}, {1, 1}},
     4,
     {{{-1, 1, 0, 1, 1, 1}, {-1, 0, 1, 0, 0, -1}, {1, 0, 1, -1, 2, 0}, {-2, 0, -1, 0, -1, -1}},
      {{-1, -1, 0, -1, 1, -1}, {-1, 0, 1, 0, 0, 1}, {1, 0, 1, 1, 2, 0}, {-2, 0, -1, 0, -1, 1}},
      {{0, 1, 0, 2, 1, 1}, {-1, -1, -1, 0, -1, 1}, {0, -1, 0, 1, 1, 0}, {0, -2, 0, -1, 1, -1}},
      {{-1, 1, 0, 1, 0, 2}, {1, -1, 1, 0, 1, 1}, {-1, 0, 0, -1, 0, 1}, {-1, -1, 0, -1, 0, -2}}}},
};
static_assert(std::size(kShapes) == kShapeKinds, "one shape for each kind");

constexpr const Shape& shapeOf(ELSTYPE kind) { return kShapes[kind]; }

// The level index 6 and above share the last row of the draw's chances.
inline constexpr int kShapeLevelRows = 7;

// One level's chances of the kinds, cumulative percent in kind order.
struct ShapeChances {
    double cumulative[kShapeKinds];
};

// A row of chances with exactly one number for each kind.
template <std::size_t N>
constexpr ShapeChances chancesByKind(const double (&cumulative)[N]) {
    static_assert(N == kShapeKinds, "one chance for each shape kind");
    ShapeChances out{};
    for (std::size_t i = 0; i < N; ++i) out.cumulative[i] = cumulative[i];
    return out;
}

inline constexpr ShapeChances kShapeChances[] = {
    chancesByKind({40, 55, 60, 65, 70, 75, 100}), chancesByKind({35, 45, 65, 70, 75, 80, 100}),
    chancesByKind({30, 45, 55, 65, 75, 85, 100}), chancesByKind({25, 35, 45, 60, 70, 87, 100}),
    chancesByKind({20, 35, 45, 60, 75, 89, 100}), chancesByKind({15, 35, 50, 65, 80, 92, 100}),
    chancesByKind({10, 25, 40, 55, 75, 95, 100}),
};
static_assert(std::size(kShapeChances) == kShapeLevelRows, "one row of chances for each level row");
